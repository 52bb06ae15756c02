// The closing-adjustment rates editor through the real window: F5 opens and saves, F2
// saves before a run, and a save that the database does not take whole says so.
#include "posting/WindowFixture.h"

#include "posting/PostingTexts.h"

#include <QKeyEvent>

#include "platform/ui/DataGrid.h"

using namespace postest;
namespace texts = pos::posting::texts;

namespace {

using postest::Rows;

// AJCI_ID, AJCI_FECFIN, AJCI_PORC, AJCI_FACTOR (ten-thousandths) of one day's rows.
Rows storedRates(plat::sql::SqlConnection& c, const plat::text::Cp1252& isoDay)
{
    return rowsOf(c, "select AJCI_ID, AJCI_FECFIN - date '" + isoDay + "', AJCI_PORC, AJCI_FACTOR "
                     "from AJUSTE_CIERRE where AJCI_FECINI = date '" + isoDay +
                     "' order by AJCI_PORC, AJCI_FACTOR");
}
const Rows kDefaults = {{"0", "0", "0", "8000"}, {"0", "0", "50000", "8000"}, {"0", "0", "190000", "8000"}};
const Rows kDemo2003 = {{"0", "0", "50000", "9000"}, {"0", "0", "190000", "7500"}};

// The rates the editor shows, top to bottom, in ten-thousandths.
std::vector<std::int64_t> shownRates(pos::posting::Tfquellar& w)
{
    std::vector<std::int64_t> out;
    for (int r = 0; r < w.data().CAjuste.recordCount(); ++r)
        out.push_back(w.data().CAjuste.valueAt(r, w.data().CAjusteAJCI_PORC.index()).number);
    return out;
}

bool editorShown(Window& w) { return w.ui.AdvPanel1->isVisibleTo(w.w.get()); }

class RatesEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.connect(db);
        check = openDirect(db);
        ASSERT_TRUE(w.boxes.empty()) << w.boxes.lastText();
    }
    CompanyDb db;
    Window w;
    std::unique_ptr<plat::sql::SqlConnection> check;
};

TEST_F(RatesEditor, F5ReplacesTheDaysRatesByTheDefaultsAndF5SavesThem)
{
    const Rows other = storedRates(*check, "2026-12-12");
    ASSERT_EQ(storedRates(*check, "2003-01-20"), kDemo2003);

    w.setDate(2003, 1, 20);
    w.press(Qt::Key_F5);
    EXPECT_TRUE(editorShown(w));
    EXPECT_EQ(shownRates(*w), (std::vector<std::int64_t>{50000, 190000, 0}));
    EXPECT_EQ(w->data().CAjusteAJCI_PORC.asCurrency(), 50000);
    EXPECT_EQ(w->data().CAjusteAJCI_FACTOR.asCurrency(), 8000);
    EXPECT_EQ(w->data().CAjusteAJCI_FECINI.asDate(), QDate(2003, 1, 20));
    EXPECT_EQ(storedRates(*check, "2003-01-20"), kDemo2003) << "nothing is sent before the save";

    w.press(Qt::Key_F5);
    EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
    EXPECT_FALSE(editorShown(w));
    EXPECT_FALSE(w->data().CAjuste.active());
    EXPECT_EQ(storedRates(*check, "2003-01-20"), kDefaults);
    EXPECT_EQ(storedRates(*check, "2026-12-12"), other);

    // Again: still exactly the three defaults of the day.
    w.press(Qt::Key_F5);
    w.press(Qt::Key_F5);
    EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
    EXPECT_EQ(storedRates(*check, "2003-01-20"), kDefaults);
    EXPECT_EQ(storedRates(*check, "2026-12-12"), other);

    // A day with nothing stored gets the three defaults too.
    w.setDate(2025, 5, 5);
    w.press(Qt::Key_F5);
    EXPECT_EQ(shownRates(*w), (std::vector<std::int64_t>{50000, 190000, 0}));
    w.press(Qt::Key_F5);
    EXPECT_EQ(storedRates(*check, "2025-05-05"), kDefaults);
}

TEST_F(RatesEditor, AnEditedRateIsSavedAsEdited)
{
    w.setDate(2003, 1, 20);
    w.press(Qt::Key_F5);
    // The current row is the rate-5 one; the edit is still pending when F5 saves.
    w->data().CAjuste.edit();
    w->data().CAjusteAJCI_PORC.setAsCurrency(75000);
    w.press(Qt::Key_F5);

    EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
    EXPECT_EQ(storedRates(*check, "2003-01-20"),
              (Rows{{"0", "0", "0", "8000"}, {"0", "0", "75000", "8000"}, {"0", "0", "190000", "8000"}}));
}

// Another workstation changes one of the day's stored rows between opening and saving,
// so the save cannot delete it.
void changeBehindTheEditor(plat::sql::SqlConnection& c)
{
    ASSERT_EQ(c.execute("update AJUSTE_CIERRE set AJCI_FACTOR = 0.7 "
                        "where AJCI_FECINI = date '2003-01-20' and AJCI_PORC = 19"),
              1);
}
const Rows kChanged2003 = {{"0", "0", "50000", "9000"}, {"0", "0", "190000", "7000"}};

TEST_F(RatesEditor, ARefusedRowUnderF2CommitsTheRestSaysWhichAndIsNeverSentAgain)
{
    w.setDate(2003, 1, 20);
    w.choosePoint("1");
    w.press(Qt::Key_F5);
    changeBehindTheEditor(*check);
    w.press(Qt::Key_F2);

    ASSERT_EQ(w.boxes.texts().size(), 1u) << "no posting run after the error";
    EXPECT_EQ(w.boxes.errors().at(0), texts::ratesPartlySaved(u"20.01.2003"_qs, 1, 5) +
                                          u"\rborrar Porc 19, Factor 0.75: "_qs + texts::kRowChangedByAnother + u'.');
    EXPECT_FALSE(editorShown(w));
    EXPECT_FALSE(w->data().CAjuste.active()) << "the refused change goes with the dataset";
    EXPECT_FALSE(w.ui.Panel5->isVisibleTo(w.w.get()));
    EXPECT_EQ(countOf(*check, "select count(*) from COMPROBANTES where COMP_FECHA = '2003-01-20'"), 0);
    EXPECT_EQ(storedRates(*check, "2003-01-20"),
              (Rows{{"0", "0", "0", "8000"}, {"0", "0", "50000", "8000"}, {"0", "0", "190000", "7000"},
                    {"0", "0", "190000", "8000"}}));

    // The other workstation puts the row back as it was read. The refused deletion, were
    // it still pending, would now remove it with a save of another day, unseen.
    ASSERT_EQ(check->execute("update AJUSTE_CIERRE set AJCI_FACTOR = 0.75 where AJCI_FACTOR = 0.7"), 1);
    w.boxes.clear();
    w.setDate(2026, 12, 12);
    w.press(Qt::Key_F5);
    w.press(Qt::Key_F5);
    EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
    EXPECT_EQ(storedRates(*check, "2026-12-12"), kDefaults);
    EXPECT_EQ(storedRates(*check, "2003-01-20"),
              (Rows{{"0", "0", "0", "8000"}, {"0", "0", "50000", "8000"}, {"0", "0", "190000", "7500"},
                    {"0", "0", "190000", "8000"}}));
}

TEST_F(RatesEditor, EachRefusedChangeIsNamed)
{
    w.setDate(2003, 1, 20);
    w.choosePoint("1");
    w.press(Qt::Key_F5);
    ASSERT_EQ(check->execute("update AJUSTE_CIERRE set AJCI_FACTOR = AJCI_FACTOR - 0.05 "
                             "where AJCI_FECINI = date '2003-01-20'"),
              2);
    w.press(Qt::Key_F2);

    ASSERT_EQ(w.boxes.errors().size(), 1u) << w.boxes.lastText();
    const QString text = w.boxes.errors().at(0);
    EXPECT_TRUE(text.startsWith(texts::ratesPartlySaved(u"20.01.2003"_qs, 2, 5))) << text;
    for (const QString& refused : {u"\rborrar Porc 5, Factor 0.9: "_qs, u"\rborrar Porc 19, Factor 0.75: "_qs})
        EXPECT_TRUE(text.contains(refused + texts::kRowChangedByAnother)) << text;
}

// Types into the Porc (2) or Factor (3) cell of the editor's top row, as the operator
// would: the first key opens the cell's editor, the rest go to it.
void typeIntoCell(Window& w, int column, const std::string& text)
{
    plat::ui::DataGrid* grid = w.ui.DBGridEh2;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, column));
    QApplication::processEvents();
    for (char ch : text) {
        QTest::keyClicks(QApplication::focusWidget(), QString(QLatin1Char(ch)));
        QApplication::processEvents();
    }
}

TEST_F(RatesEditor, ATypedRateIsStoredAsTypedOrRefused)
{
    constexpr int kPorc = 2, kFactor = 3;
    constexpr const char* kRefused = nullptr;
    const struct {
        const char* typed;
        int column;
        const char* stored;   // ten-thousandths; kRefused: the field's error, the default stays
        Qt::Key leaveBy;      // Tab leaves the cell; F5 saves with the cell still being edited
    } cases[] = {
        {"19,5", kPorc, "195000", Qt::Key_Tab},
        {"12345678901", kPorc, "123456789010000", Qt::Key_F5},   // eleven digits before the point: the most
        {"-0.1234", kFactor, "-1234", Qt::Key_Tab},
        {"1.50000", kFactor, "15000", Qt::Key_Tab},              // zeros past the fourth decimal lose nothing
        {"000000000000007", kPorc, "70000", Qt::Key_Tab},
        {"123456789012", kPorc, kRefused, Qt::Key_Tab},
        {"99999999999999999999", kPorc, kRefused, Qt::Key_F5},
        {"1844674407370955", kFactor, kRefused, Qt::Key_Tab},
        {"0.12345", kFactor, kRefused, Qt::Key_F5},              // refused, not cut or rounded
        {"abc", kPorc, kRefused, Qt::Key_Tab},
        {"1e5", kPorc, kRefused, Qt::Key_F5},
        {"1.2.3", kFactor, kRefused, Qt::Key_Tab},
        {"-", kPorc, kRefused, Qt::Key_Tab},
    };
    w.setDate(2003, 1, 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w.boxes.clear();
        const Rows before = storedRates(*check, "2003-01-20");
        w.press(Qt::Key_F5);
        ASSERT_TRUE(editorShown(w));
        typeIntoCell(w, c.column, c.typed);
        w.press(c.leaveBy);
        if (c.leaveBy == Qt::Key_Tab)
            w.press(Qt::Key_F5);

        // The top row is the rate-5 one: (5, 0.8) unless the typed value took its place.
        plat::text::Cp1252 rate = "50000", factor = "8000";
        if (c.stored)
            (c.column == kPorc ? rate : factor) = c.stored;
        Rows expected = {{"0", "0", "0", "8000"}, {"0", "0", rate, factor}, {"0", "0", "190000", "8000"}};
        std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
            return std::make_pair(std::stoll(a[2].bytes()), std::stoll(a[3].bytes())) <
                   std::make_pair(std::stoll(b[2].bytes()), std::stoll(b[3].bytes()));
        });
        if (c.stored) {
            EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
        } else {
            EXPECT_EQ(w.boxes.errors(), QStringList{u'\'' + QString::fromLatin1(c.typed) + u"' is not a valid BCD value."_qs});
            if (c.leaveBy == Qt::Key_F5) {
                // The save stopped at the refused text; the cell shows the rate it holds,
                // and the next F5 saves.
                EXPECT_TRUE(editorShown(w));
                EXPECT_EQ(storedRates(*check, "2003-01-20"), before);
                EXPECT_EQ(w.ui.DBGridEh2->model()->index(0, c.column).data().toString().toStdString(),
                          std::string(c.column == kPorc ? "5" : "0.8"));
                w.press(Qt::Key_F5);
                EXPECT_EQ(w.boxes.size(), 1u) << w.boxes.lastText();
            }
        }
        EXPECT_FALSE(editorShown(w));
        EXPECT_EQ(storedRates(*check, "2003-01-20"), expected);
    }
}

TEST_F(RatesEditor, F2SavesAndRunsThenF5OpensWithoutARead)
{
    w.setDate(2003, 1, 20);
    w.choosePoint("1");
    w.press(Qt::Key_F5);
    w.press(Qt::Key_F2);
    EXPECT_EQ(w.boxes.texts(), QStringList{texts::kVoucherGenerated});
    EXPECT_FALSE(editorShown(w));
    EXPECT_TRUE(w->data().CAjuste.active());
    EXPECT_EQ(storedRates(*check, "2003-01-20"), kDefaults);

    // A row stored meanwhile by someone else is not read: the dataset was left open.
    check->execute("insert into AJUSTE_CIERRE values (0, '2003-01-20', '2003-01-20', 10, 1)");
    w.boxes.clear();
    w.press(Qt::Key_F5);
    EXPECT_TRUE(editorShown(w));
    EXPECT_EQ(shownRates(*w), (std::vector<std::int64_t>{50000, 190000, 0}));
    w.press(Qt::Key_F5);
    EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
    EXPECT_EQ(storedRates(*check, "2003-01-20"),
              (Rows{{"0", "0", "0", "8000"}, {"0", "0", "50000", "8000"}, {"0", "0", "100000", "10000"},
                    {"0", "0", "190000", "8000"}}));
}

TEST_F(RatesEditor, EscWithPendingRowsWritesNothing)
{
    w.setDate(2003, 1, 20);
    w.press(Qt::Key_F5);
    w.press(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
    EXPECT_FALSE(w->data().CPuntos.active());
    w.w.reset();   // the window and what it holds go
    EXPECT_EQ(storedRates(*check, "2003-01-20"), kDemo2003);
}

TEST_F(RatesEditor, ARowWithoutAStartDayIsNeverShownSoNeverDeleted)
{
    check->execute("insert into AJUSTE_CIERRE values (0, NULL, '2003-01-20', 7, 1)");
    w.setDate(2003, 1, 20);
    w.press(Qt::Key_F5);
    EXPECT_EQ(shownRates(*w), (std::vector<std::int64_t>{50000, 190000, 0}));
    w.press(Qt::Key_F5);

    EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
    EXPECT_EQ(storedRates(*check, "2003-01-20"), kDefaults);
    EXPECT_EQ(countOf(*check, "select count(*) from AJUSTE_CIERRE where AJCI_FECINI is null"), 1);
}

TEST_F(RatesEditor, DeletingTheLastRowShownStandsOnTheOneBefore)
{
    using N = plat::ui::DbNavigator;
    w.setDate(2003, 1, 20);
    w.press(Qt::Key_F5);
    w.ui.DBNavigator1->button(N::nbLast)->click();
    ASSERT_EQ(w->data().CAjusteAJCI_PORC.asCurrency(), 0);
    w.boxes.answerNext(true);
    w.ui.DBNavigator1->button(N::nbDelete)->click();

    EXPECT_EQ(shownRates(*w), (std::vector<std::int64_t>{50000, 190000}));
    EXPECT_EQ(w->data().CAjusteAJCI_PORC.asCurrency(), 190000);
    EXPECT_EQ(w->data().CAjuste.currentRow(), 1);
    EXPECT_EQ(w.ui.DBGridEh2->currentIndex().row(), 1);
    w.press(Qt::Key_F5);
    EXPECT_EQ(w.boxes.errors().size(), 0u) << w.boxes.lastText();
    EXPECT_EQ(storedRates(*check, "2003-01-20"), (Rows{{"0", "0", "50000", "8000"}, {"0", "0", "190000", "8000"}}));
}

TEST(KeyCommands, ModifiersStopEveryCommandAndTheControlStillGetsTheKey)
{
    Window w;
    // Counts the presses of F2, F5 and Esc that reach the focused edit (the modifier
    // keys' own presses left out).
    struct Counter : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress) {
                const int k = static_cast<QKeyEvent*>(e)->key();
                presses += k == Qt::Key_F2 || k == Qt::Key_F5 || k == Qt::Key_Escape;
            }
            return false;
        }
    } counter;
    w.ui.Tusua->setFocus();
    w.ui.Tusua->installEventFilter(&counter);

    int expected = 0;
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F5, Qt::Key_Escape})
        for (Qt::KeyboardModifier mod : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
            w.press(key, mod);
            ++expected;
            SCOPED_TRACE(std::to_string(key) + " with " + std::to_string(mod));
            EXPECT_EQ(counter.presses, expected);
            EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
            EXPECT_TRUE(w->isVisible());
            EXPECT_FALSE(w.ui.AdvPanel1->isVisibleTo(w.w.get()));
            EXPECT_FALSE(w.ui.Panel5->isVisibleTo(w.w.get()));
        }
}

} // namespace
