// Locate, the date filter, and the rates editor's delete-then-insert on a filtered view.
#include "DataFixture.h"

#include "db/DefaultRates.h"
#include "db/Statements.h"

using datatest::DataTest;

// Locate matches the whole value, case-sensitively, and treats * as a literal character. A failed
// locate leaves the current row where it was.
TEST_F(DataTest, LocateMatchesWholeValueWithCaseAndLiteralAsterisk)
{
    prepare("INSERT INTO PUNTO_VENTA (PTVT_ID, BODE_COD, PTVT_NOM) VALUES (91, '01', 'Caja A');"
            "INSERT INTO PUNTO_VENTA (PTVT_ID, BODE_COD, PTVT_NOM) VALUES (92, '01', 'caja a');"
            "INSERT INTO PUNTO_VENTA (PTVT_ID, BODE_COD, PTVT_NOM) VALUES (93, '01', 'Caja*');");
    auto& c = components();
    c.CPuntos.open();
    struct {
        const char* name;
        bool found;
        int idAfter;   // the current point afterwards
    } cases[] = {
        {"caja a", true, 92}, {"Caja A", true, 91}, {"Caja", false, 91}, {"CAJA A", false, 91},
        {"Caja*", true, 93},  {"Caja A ", false, 93}, {"*", false, 93},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(c.CPuntos.locate("PTVT_NOM", k.name), k.found);
        EXPECT_EQ(c.CPuntosPTVT_ID.asInteger(), k.idAfter);
    }
    // An integer column is located by its text.
    EXPECT_TRUE(c.CPuntos.locate("PTVT_ID", "92"));
    EXPECT_EQ(c.CPuntosPTVT_NOM.asString(), "caja a");
}

TEST_F(DataTest, DateFilterReadsTheConstantInTheShortDateFormat)
{
    auto& c = components();
    for (const char* format : {"dd/MM/yyyy", "yyyy-MM-dd", "M.d.yy"}) {
        SCOPED_TRACE(format);
        plat::text::setShortDateFormatOverride(QString::fromLatin1(format));
        c.CAjuste.close();
        // ratesOfDay writes its date constant in the current short date format, so each format
        // must still select the day's two rows.
        c.CAjuste.setFilter(pos::db::ratesOfDay(QDate(2003, 1, 20)));
        c.CAjuste.setFiltered(true);
        c.CAjuste.open();
        EXPECT_EQ(c.CAjuste.recordCount(), 2);
        EXPECT_EQ(c.CAjusteAJCI_FECINI.asDate(), QDate(2003, 1, 20));
        // Refiltering an open dataset moves to the first row of the new view.
        c.CAjuste.last();
        c.CAjuste.setFilter(pos::db::ratesOfDay(QDate(2026, 12, 12)));
        EXPECT_EQ(c.CAjuste.recordCount(), 3);
        EXPECT_EQ(c.CAjuste.currentRow(), 0);
        EXPECT_FALSE(c.CAjuste.eof());
        c.CAjuste.setFiltered(false);
        EXPECT_EQ(c.CAjuste.recordCount(), 5);
        c.CAjuste.setFiltered(true);
    }
}

TEST_F(DataTest, DateFormatThatDoesNotReadBackFailsAtOpenOrAtSettingTheFilter)
{
    auto& c = components();
    // This format writes the month as a word, which the filter cannot read back as a date.
    plat::text::setShortDateFormatOverride("dd MMMM yyyy");
    const plat::text::Cp1252 text = plat::text::dateToStr(QDate(2003, 1, 20));
    const plat::text::Cp1252 expected = "'" + text + "' is not a valid date";

    // While closed, the filter is only stored, so the error surfaces at open and the dataset stays
    // inactive.
    c.CAjuste.setFilter(pos::db::ratesOfDay(QDate(2003, 1, 20)));   // closed: only stored
    c.CAjuste.setFiltered(true);
    EXPECT_EQ(errorOf([&] { c.CAjuste.open(); }), expected);
    EXPECT_FALSE(c.CAjuste.active());

    c.CAjuste.setFilter("");
    c.CAjuste.open();
    // While open, the filter is parsed at once, so the same error comes from setFilter.
    EXPECT_EQ(errorOf([&] { c.CAjuste.setFilter(pos::db::ratesOfDay(QDate(2003, 1, 20))); }), expected);
    EXPECT_THROW(c.CAjuste.setFilter("AJCI_FECINI > '1'"), plat::data::DatabaseError);
}

// What the rates editor does at F5: delete the day's rows shown, insert three, save.
TEST_F(DataTest, DeleteThenInsertInFilteredViewAndApply)
{
    plat::text::setShortDateFormatOverride("dd/MM/yyyy");
    auto& c = components();
    const QDate day(2026, 12, 12);
    c.CAjuste.setFilter(pos::db::ratesOfDay(day));
    c.CAjuste.setFiltered(true);
    c.CAjuste.open();
    // The call returns the three rows it inserted. The change count of 6 is three deletions plus
    // three insertions.
    EXPECT_EQ(pos::db::replaceWithDefaultRates(c, day), 3);
    ASSERT_EQ(c.CAjuste.recordCount(), 3);
    EXPECT_EQ(c.CAjuste.currentRow(), 0);
    // The inserted rows show in reverse order of insertion, and the last one inserted is current
    // at row 0.
    EXPECT_EQ(c.CAjusteAJCI_PORC.asString(), "5");   // reverse order of insertion, last one current
    EXPECT_EQ(c.CAjuste.textAt(1, c.CAjusteAJCI_PORC.index()), "19");
    EXPECT_EQ(c.CAjuste.textAt(2, c.CAjusteAJCI_FACTOR.index()), "0.8");
    EXPECT_EQ(c.CAjuste.changeCount(), 6);

    // Deleting a pending insertion drops it; deleting the last row shown sets Eof.
    c.CAjuste.last();
    // A pending insertion is dropped from the log rather than logged as a deletion, so the count
    // goes from 6 to 5.
    c.CAjuste.deleteRecord();
    EXPECT_TRUE(c.CAjuste.eof());
    EXPECT_EQ(c.CAjuste.changeCount(), 5);

    EXPECT_EQ(c.CAjuste.applyUpdates(0).refused.size(), 0u);
    EXPECT_EQ(c.CAjuste.changeCount(), 0);
    EXPECT_EQ(c.CAjuste.recordCount(), 2);
    EXPECT_EQ(count("where AJCI_FECINI = '2026-12-12'"), 2);
    EXPECT_EQ(count("where AJCI_FECINI = '2026-12-12' and AJCI_FACTOR = 0.8 and AJCI_PORC in (5, 19)"), 2);
    EXPECT_EQ(count("where AJCI_FECINI = '2003-01-20'"), 2);   // other dates untouched
    // With an empty log the save does nothing and refuses nothing.
    EXPECT_EQ(c.CAjuste.applyUpdates(0).refused.size(), 0u);                   // empty log: nothing at all
}

TEST_F(DataTest, RequiredFieldKeepsTheRowUnposted)
{
    auto& c = components();
    c.CAjuste.open();
    c.CAjuste.insert();
    // An insertion with no field set is dropped instead of posted.
    c.CAjuste.checkBrowseMode();   // untouched: dropped
    EXPECT_EQ(c.CAjuste.recordCount(), 5);

    c.CAjuste.append();
    // The comma is read as the decimal separator: 19,5 gives 19.5, held as 195000 at four places.
    c.CAjusteAJCI_PORC.setAsString("19,5");
    EXPECT_EQ(c.CAjusteAJCI_PORC.asCurrency(), 195000);
    EXPECT_EQ(errorOf([&] { c.CAjuste.post(); }), "Field 'AJCI_ID' must have a value");
    EXPECT_EQ(c.CAjuste.state(), plat::data::DataSetState::Insert);
    // applyUpdates posts the pending row first. That fails on the required field, so nothing is
    // sent and the row stays in Insert.
    EXPECT_THROW(c.CAjuste.applyUpdates(-1), plat::data::DatabaseError);   // the save finishes the row first
    EXPECT_EQ(c.CAjuste.state(), plat::data::DataSetState::Insert);
    c.CAjuste.cancel();
    EXPECT_EQ(c.CAjuste.recordCount(), 5);
    EXPECT_EQ(c.CAjuste.changeCount(), 0);
}
