// A connection step after an earlier one, with the rates editor open on unsaved rows:
// the same database keeps the list of points and the rows; another database (another
// server or company, or one that cannot be opened) never gets a row read from the first.
#include "posting/WindowFixture.h"

#include "posting/PostingTexts.h"

using namespace postest;
namespace texts = pos::posting::texts;

namespace {

using postest::Rows;


std::int64_t vouchers2003(plat::sql::SqlConnection& c)
{
    return countOf(c, "select count(*) from COMPROBANTES where COMP_FECHA = '2003-01-20' and PREF_PRE = 'PV01'");
}

TEST(Reconnection, OnlyTheSameDatabaseKeepsWhatWasReadFromIt)
{
    enum class Target { Same, SameAfterTrimming, OtherCompany, Unreachable };
    const struct {
        const char* name;
        Target target;
    } cases[] = {
        {"the same entry again", Target::Same},
        // The driver receives the path without the blanks and control characters at its
        // ends, so this is the same database.
        {"the same entry after blanks and a tab", Target::SameAfterTrimming},
        {"another company on another server entry", Target::OtherCompany},
        {"a database that cannot be opened", Target::Unreachable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CompanyDb first;
        Window w;
        w.connect(first);
        ASSERT_TRUE(w.boxes.empty()) << w.boxes.lastText();
        const plat::text::Cp1252 firstDatabase = w->data().Tarnix->database();
        w.setDate(2003, 1, 20);
        w.choosePoint("3");
        w.press(Qt::Key_F5);   // five unsaved changes: the day's two rows out, three defaults in
        ASSERT_EQ(w->data().CAjuste.changeCount(), 5);
        auto checkFirst = openDirect(first);
        checkFirst->execute("INSERT INTO PUNTO_VENTA (PTVT_ID, BODE_COD, PTVT_NOM, PREF_PRE) "
                            "VALUES (9, '09', 'Nueva', 'PV09')");

        const QString user = first.user().toQString(), password = first.password().toQString();
        std::unique_ptr<CompanyDb> other;
        std::unique_ptr<plat::sql::SqlConnection> checkOther;
        switch (c.target) {
        case Target::Same: w.connect(first); break;
        case Target::SameAfterTrimming:
            w.fillAndLeaveCia(" \t" + first.serverEntry(), user, password);
            break;
        case Target::OtherCompany:
            // The same points under other names, and one more rate on the day.
            other = std::make_unique<CompanyDb>(CompanyDb::Options{.company = "02"});
            other->runIsql("UPDATE PUNTO_VENTA SET PTVT_NOM = PTVT_NOM || ' (02)';\n"
                           "INSERT INTO AJUSTE_CIERRE VALUES (0, '2003-01-20', '2003-01-20', 10, 1);\n");
            w.fillAndLeaveCia(other->serverEntry(), other->user().toQString(),
                              other->password().toQString(), QStringLiteral("02"));
            checkOther = openDirect(*other);
            break;
        case Target::Unreachable:
            w.fillAndLeaveCia(first.root() + "/nada", user, password);
            break;
        }

        if (c.target == Target::Same || c.target == Target::SameAfterTrimming) {
            EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
            EXPECT_EQ(w->data().CPuntos.recordCount(), 3) << "the list is not read again";
            EXPECT_EQ(w.ui.Pto->text(), "Almac\xE9n Sur");
            EXPECT_TRUE(w.ui.AdvPanel1->isVisibleTo(w.w.get()));
            EXPECT_EQ(w->data().CAjuste.changeCount(), 5);
            // The rows read before go on to the same database.
            w.press(Qt::Key_F5);
            EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
            EXPECT_EQ(storedRates2003(*checkFirst), kDefaultRates2003);
            continue;
        }

        // The rates are dropped, and said so, before the new connection is tried.
        ASSERT_FALSE(w.boxes.empty());
        EXPECT_EQ(w.boxes.boxes()[0].kind, postest::RecordingMessageBoxes::Kind::Message);
        EXPECT_EQ(w.boxes.boxes()[0].text, texts::ratesOfOtherDatabaseDropped(firstDatabase.toQString()));
        EXPECT_FALSE(w.ui.AdvPanel1->isVisibleTo(w.w.get()));
        EXPECT_FALSE(w->data().CAjuste.active());

        if (c.target == Target::OtherCompany) {
            EXPECT_EQ(w.boxes.size(), 1u) << w.boxes.lastText();
            // The picker shows the other company's points, none chosen, and the run posts
            // the first of them against the other company.
            ASSERT_EQ(w->data().CPuntos.recordCount(), 3);
            EXPECT_EQ(w.ui.Pto->count(), 3);
            EXPECT_EQ(w.ui.Pto->itemText(0).toStdString(), "Caja Principal Centro (02)");
            EXPECT_EQ(w.ui.Pto->text(), "");
            w.boxes.clear();
            w.setDate(2003, 1, 20);
            w.press(Qt::Key_F2);
            EXPECT_EQ(w.boxes.texts(), QStringList{texts::kVoucherGenerated});
            EXPECT_EQ(vouchers2003(*checkOther), 1);
            // Neither company got the dropped rows; the next F5 reads the other company's day.
            EXPECT_EQ(storedRates2003(*checkOther), (Rows{{"50000", "9000"}, {"100000", "10000"}, {"190000", "7500"}}));
            w.press(Qt::Key_F5);
            w.press(Qt::Key_F5);
            EXPECT_EQ(storedRates2003(*checkOther), kDefaultRates2003);
        } else {
            ASSERT_EQ(w.boxes.size(), 2u);
            EXPECT_EQ(w.boxes.boxes()[1].kind, postest::RecordingMessageBoxes::Kind::Error);
            // The list of the first database is gone with it: a run cannot post its points
            // through the parameters of the failed step.
            EXPECT_FALSE(w->data().CPuntos.active());
            EXPECT_EQ(w.ui.Pto->count(), 0);
            w.boxes.clear();
            w.press(Qt::Key_F2);
            EXPECT_EQ(w.boxes.errors(),
                      QStringList{"CPuntos: Cannot perform this operation on a closed dataset."});
        }
        EXPECT_EQ(storedRates2003(*checkFirst), kDemoRates2003);
        EXPECT_EQ(vouchers2003(*checkFirst), 0);
    }
}

// A rate typed into a row that is not posted yet is unsaved too, even with nothing else
// pending: here the day's three default rows were deleted and a row of the operator's own
// is being filled in.
TEST(Reconnection, ARateStillBeingTypedIsUnsaved)
{
    CompanyDb first, other({.company = "02"});
    Window w;
    w.connect(first);
    const plat::text::Cp1252 firstDatabase = w->data().Tarnix->database();
    w.setDate(2025, 5, 5);   // nothing stored: the opening only inserts
    w.press(Qt::Key_F5);
    for (int i = 0; i < 3; ++i)
        w.ui.DBNavigator1->button(plat::ui::DbNavigator::nbDelete)->click();
    ASSERT_EQ(w->data().CAjuste.changeCount(), 0);
    plat::ui::DataGrid* grid = w.ui.DBGridEh2;
    grid->setFocus();
    w.press(Qt::Key_Insert);
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QTest::keyClicks(grid, QStringLiteral("7"));
    w.boxes.clear();

    w.fillAndLeaveCia(other.serverEntry(), other.user().toQString(), other.password().toQString(),
                      QStringLiteral("02"));
    EXPECT_EQ(w.boxes.messages(), QStringList{texts::ratesOfOtherDatabaseDropped(firstDatabase.toQString())});
    EXPECT_FALSE(w->data().CAjuste.active());
}

} // namespace
