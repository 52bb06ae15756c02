// Applying the change log: where-all statements, refusals and the maximum error count.
#include "DataFixture.h"

using datatest::DataTest;

namespace {
bool locateRate(plat::data::ClientDataSet& ds, const char* rate) { return ds.locate("AJCI_PORC", rate); }
}

TEST_F(DataTest, RowChangedByAnotherConnectionIsRefused)
{
    auto& c = components();
    c.CAjuste.open();
    // This row, with rate 0, is deleted without conflict, so it shows whether a rollback undoes
    // successful changes.
    ASSERT_TRUE(locateRate(c.CAjuste, "0"));        // 2026-12-12, rate 0
    c.CAjuste.deleteRecord();
    // The other connection changes this row's factor before the save, so its where-all delete
    // matches no row.
    ASSERT_TRUE(c.CAjuste.locate("AJCI_FACTOR", "0.75"));   // 2003-01-20, rate 19: will be changed meanwhile
    c.CAjuste.deleteRecord();
    ASSERT_TRUE(c.CAjuste.locate("AJCI_FACTOR", "0.9"));    // edit of a stored row
    c.CAjuste.edit();
    // The currency is held at four decimal places: 160000 / 10000 = 16, which the later count of
    // AJCI_PORC = 16 finds.
    c.CAjusteAJCI_PORC.setAsCurrency(160000);
    c.CAjuste.post();
    c.CAjuste.append();
    c.CAjusteAJCI_ID.setAsInteger(7);
    c.CAjusteAJCI_FECINI.setAsDate(QDate(2024, 5, 1));
    c.CAjuste.post();
    // Two deletions, one edit and one insertion make four logged changes.
    ASSERT_EQ(c.CAjuste.changeCount(), 4);

    auto other = otherConnection();
    other->execute("update AJUSTE_CIERRE set AJCI_FACTOR = 0.7 where AJCI_FACTOR = 0.75");

    // All or nothing: the refusal rolls everything back and the log stays as it was.
    using Refusal = plat::data::ClientDataSet::Refusal;
    // A maximum error count of 0 turns the single refusal into a full rollback. The table keeps
    // its 5 rows, including the rate 0 row, and no row with id 7 is added.
    const auto whole = c.CAjuste.applyUpdates(0);
    EXPECT_EQ(whole.changes, 4);
    ASSERT_EQ(whole.refused.size(), 1u);
    EXPECT_EQ(whole.refused[0].change, Refusal::Change::Deletion);
    EXPECT_EQ(whole.refused[0].why, Refusal::Why::RowChanged);
    EXPECT_TRUE(whole.rolledBack);
    EXPECT_EQ(whole.saved(), 0);
    EXPECT_EQ(c.CAjuste.changeCount(), 4);
    EXPECT_EQ(count(""), 5);
    EXPECT_EQ(count("where AJCI_PORC = 0"), 1);
    EXPECT_EQ(count("where AJCI_ID = 7"), 0);

    // No limit: the others are committed, the refused deletion stays pending.
    const auto some = c.CAjuste.applyUpdates(-1);
    ASSERT_EQ(some.refused.size(), 1u);
    EXPECT_EQ(some.refused[0].why, Refusal::Why::RowChanged);
    EXPECT_FALSE(some.rolledBack);
    EXPECT_EQ(some.saved(), 3);
    EXPECT_EQ(c.CAjuste.changeCount(), 1);
    EXPECT_EQ(count(""), 5);   // 5 - 1 deleted + 1 inserted
    EXPECT_EQ(count("where AJCI_PORC = 0"), 0);
    EXPECT_EQ(count("where AJCI_ID = 7 and AJCI_FECINI = '2024-05-01' and AJCI_PORC is null"), 1);
    EXPECT_EQ(count("where AJCI_PORC = 16 and AJCI_FACTOR = 0.9"), 1);
    EXPECT_EQ(count("where AJCI_FACTOR = 0.7"), 1);
    // The dataset shows 5 - 2 deleted + 1 inserted = 4 rows, and the refused deletion stays
    // hidden.
    EXPECT_EQ(c.CAjuste.recordCount(), 4);
}

// A where-all delete cannot tell identical rows apart. It matches both, so the deletion is refused
// and both rows stay.
TEST_F(DataTest, DeleteOfOneOfTwoIdenticalRowsIsRefused)
{
    prepare("INSERT INTO AJUSTE_CIERRE VALUES (3, '2020-02-02', '2020-02-02', 1, 1);"
            "INSERT INTO AJUSTE_CIERRE VALUES (3, '2020-02-02', '2020-02-02', 1, 1);");
    auto& c = components();
    c.CAjuste.open();
    ASSERT_TRUE(c.CAjuste.locate("AJCI_ID", "3"));
    c.CAjuste.deleteRecord();
    const auto outcome = c.CAjuste.applyUpdates(-1);
    ASSERT_EQ(outcome.refused.size(), 1u);
    EXPECT_EQ(outcome.refused[0].why, plat::data::ClientDataSet::Refusal::Why::SeveralRows);
    EXPECT_EQ(outcome.refused[0].rowsMatched, 2);
    EXPECT_EQ(count("where AJCI_ID = 3"), 2);
    EXPECT_EQ(c.CAjuste.changeCount(), 1);
}

// The delete must compare null columns with is null. Otherwise the row with nulls would match
// nothing, or be confused with the row of zeros, which has to survive.
TEST_F(DataTest, WhereAllDeleteMatchesNullColumns)
{
    prepare("INSERT INTO AJUSTE_CIERRE (AJCI_ID, AJCI_FECINI) VALUES (4, '2021-03-03');"
            "INSERT INTO AJUSTE_CIERRE (AJCI_ID, AJCI_FECINI, AJCI_FECFIN, AJCI_PORC, AJCI_FACTOR)"
            " VALUES (4, '2021-03-03', '2021-03-03', 0, 0);");
    auto& c = components();
    c.CAjuste.open();
    ASSERT_TRUE(c.CAjuste.locate("AJCI_ID", "4"));
    ASSERT_TRUE(c.CAjusteAJCI_PORC.isNull());
    c.CAjuste.deleteRecord();
    EXPECT_EQ(c.CAjuste.applyUpdates(0).refused.size(), 0u);
    EXPECT_EQ(count("where AJCI_ID = 4"), 1);
    EXPECT_EQ(count("where AJCI_ID = 4 and AJCI_PORC = 0"), 1);
}

// Rows that leave (a save's deletions, a cancelled insertion) make room for the next
// rows added, which start empty all the same; a stored row edited and then deleted is
// deleted as it was read.
TEST_F(DataTest, RowsAddedAfterOthersLeftStartEmpty)
{
    auto& c = components();
    c.CAjuste.open();   // the demo's five rows
    ASSERT_TRUE(c.CAjuste.locate("AJCI_FACTOR", "0.75"));
    c.CAjuste.edit();
    c.CAjusteAJCI_PORC.setAsCurrency(10000);
    c.CAjuste.post();
    // The row was edited and then deleted, and the delete uses the values as read, so its
    // where-all still matches the stored row.
    c.CAjuste.deleteRecord();
    ASSERT_TRUE(c.CAjuste.locate("AJCI_FACTOR", "0.9"));
    c.CAjuste.deleteRecord();
    c.CAjuste.append();
    c.CAjusteAJCI_ID.setAsInteger(8);
    c.CAjusteAJCI_FECINI.setAsDate(QDate(2024, 5, 1));
    c.CAjusteAJCI_PORC.setAsString("3");
    // The cancelled insertion is never logged, so the apply carries only the two deletions.
    c.CAjuste.cancel();
    EXPECT_EQ(c.CAjuste.applyUpdates(0).refused.size(), 0u);
    EXPECT_EQ(count("where AJCI_FECINI = '2003-01-20'"), 0);
    EXPECT_EQ(c.CAjuste.recordCount(), 3);

    for (int id : {9, 10, 11, 12}) {
        SCOPED_TRACE(id);
        c.CAjuste.append();
        // Every field of each new row starts null, even after earlier rows were deleted or
        // cancelled.
        for (int f = 0; f < c.CAjuste.fieldCount(); ++f)
            EXPECT_TRUE(c.CAjuste.field(f).isNull()) << c.CAjuste.field(f).fieldName;
        c.CAjusteAJCI_ID.setAsInteger(id);
        c.CAjuste.post();
    }
    EXPECT_EQ(c.CAjuste.applyUpdates(0).refused.size(), 0u);
    EXPECT_EQ(count("where AJCI_ID between 9 and 12 and AJCI_FECINI is null and AJCI_FECFIN is null"
                    " and AJCI_PORC is null and AJCI_FACTOR is null"),
              4);
    EXPECT_EQ(count(""), 7);
    EXPECT_EQ(c.CAjuste.recordCount(), 7);
    // A save with no refusals empties the change log.
    EXPECT_EQ(c.CAjuste.changeCount(), 0);
}
