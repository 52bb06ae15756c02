// The rates grid's search (Ctrl+I) and find box (Ctrl+F) in the window, with real keys and
// boxes that run their own event loop: Esc closes them before it closes the window, F2
// and F5 work while they are open, and started from a cell being typed they first write
// the cell, or say once that it was refused and start nothing.
#include "posting/RatesEditorOpen.h"

#include "platform/ui/GridFindBar.h"
#include "posting/PostingTexts.h"

using namespace postest;
namespace texts = pos::posting::texts;

namespace {

enum class Opener { Search, FindBox };
enum class Key { Esc, F5, F2 };

// The rate column of DBGridEh2, where the setup puts the current cell and where the typing goes.
constexpr int kPorc = 2;

class FindRowsInTheWindow : public RatesEditorOpen {
protected:
    void SetUp() override
    {
        RatesEditorOpen::SetUp();
        // The top row's rate, as the operator picks it.
        plat::ui::DataGrid* grid = w.ui.DBGridEh2;
        // A real click at the cell's centre, so the grid makes that cell current itself;
        // processEvents lets the click land before the check.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell(0, kPorc)).center());
        QApplication::processEvents();
        ASSERT_EQ(grid->currentIndex(), cell(0, kPorc));
    }

    void open(Opener o) { w.press(o == Opener::Search ? Qt::Key_I : Qt::Key_F, Qt::ControlModifier); }
    bool isOpen(Opener o)
    {
        plat::ui::DataGrid* grid = w.ui.DBGridEh2;
        // Search is a state of the grid itself; the find box is a widget that may not exist yet,
        // so a null bar counts as closed.
        return o == Opener::Search ? grid->searching() : grid->findBar() && grid->findBar()->isVisibleTo(w.w.get());
    }
};

// Every opener with every key: 2 × 3 = 6 cases.
class WhileOpen : public FindRowsInTheWindow, public ::testing::WithParamInterface<std::tuple<Opener, Key>> {};

TEST_P(WhileOpen, EscClosesItFirstAndF2AndF5Work)
{
    const auto [opener, key] = GetParam();
    open(opener);
    ASSERT_TRUE(isOpen(opener));

    switch (key) {
    // Esc returns early because the window ends up closed, while the checks after the switch need
    // it visible.
    case Key::Esc:
        w.press(Qt::Key_Escape);
        EXPECT_FALSE(isOpen(opener));
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(editorShown());
        EXPECT_EQ(QApplication::focusWidget(), w.ui.DBGridEh2);
        // The next Esc is the window's: it closes, and nothing is written.
        w.press(Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(boxes.empty()) << boxes.lastText();
        // The window is destroyed before the table is read.
        w.w.reset();
        // Closing with Esc wrote nothing: the table still holds kDemoRates2003, not the
        // kDefaultRates2003 that an F5 save leaves.
        EXPECT_EQ(stored(), kDemoRates2003);
        return;
    case Key::F5:
        w.press(Qt::Key_F5);
        // F5 saves and closes the editor even with the search or the find box open.
        EXPECT_TRUE(boxes.empty()) << boxes.lastText();
        EXPECT_FALSE(editorShown());
        EXPECT_EQ(stored(), kDefaultRates2003);
        // The editor opens again without it.
        w.press(Qt::Key_F5);
        ASSERT_TRUE(editorShown());
        EXPECT_FALSE(isOpen(opener));
        break;
    case Key::F2:
        // F2 runs the posting while it is open; the only box is the voucher message.
        w.press(Qt::Key_F2);
        EXPECT_EQ(boxes.texts(), QStringList{texts::kVoucherGenerated});
        EXPECT_FALSE(editorShown());
        EXPECT_EQ(stored(), kDefaultRates2003);
        break;
    }
    EXPECT_FALSE(isOpen(opener));
    EXPECT_TRUE(w->isVisible());
}

std::string whileOpenName(const ::testing::TestParamInfo<std::tuple<Opener, Key>>& info)
{
    // Indexed by Key's value, so its order must follow Key's enumerators.
    static const char* const keys[] = {"Esc", "F5", "F2"};
    // Names such as Search_Esc or FindBox_F2.
    return std::string(std::get<0>(info.param) == Opener::Search ? "Search" : "FindBox") + "_" +
           keys[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Keys, WhileOpen,
                         ::testing::Combine(::testing::Values(Opener::Search, Opener::FindBox),
                                            ::testing::Values(Key::Esc, Key::F5, Key::F2)),
                         whileOpenName);

class FromACellBeingTyped : public FindRowsInTheWindow,
                            public ::testing::WithParamInterface<std::tuple<Opener, bool>> {};

TEST_P(FromACellBeingTyped, WritesTheCellFirstOrSaysOnceItWasRefused)
{
    const auto [opener, valid] = GetParam();
    // '7' is a value the cell accepts; 'abc' is refused with the BCD error.
    const char* typed = valid ? "7" : "abc";
    for (const char* ch = typed; *ch; ++ch) {
        // One character at a time to the focus of the moment: the first opens a cell editor and
        // the rest must go to it.
        QTest::keyClicks(QApplication::focusWidget(), QString(QLatin1Char(*ch)));
        QApplication::processEvents();
    }
    // Precondition: the cell is still being typed when the opener is pressed.
    ASSERT_NE(w.ui.DBGridEh2->indexWidget(cell(0, kPorc)), nullptr) << "no cell editor open";
    open(opener);

    // Either way, opening ends the cell editor.
    EXPECT_EQ(w.ui.DBGridEh2->indexWidget(cell(0, kPorc)), nullptr) << "the cell editor is still open";
    EXPECT_EQ(w.ui.DBGridEh2->currentIndex(), cell(0, kPorc));
    if (valid) {
        EXPECT_TRUE(boxes.empty()) << boxes.lastText();
        // The typed value was written to the cell before the opener started.
        EXPECT_EQ(cell(0, kPorc).data().toString(), QStringLiteral("7"));
        ASSERT_TRUE(isOpen(opener));
        // The keys go to what was opened.
        plat::ui::DataGrid* grid = w.ui.DBGridEh2;
        EXPECT_EQ(QApplication::focusWidget(),
                  opener == Opener::Search ? static_cast<QWidget*>(grid) : grid->findBar()->textEdit());
    } else {
        // The refusal is said once, the cell keeps its earlier 5, and nothing is opened.
        EXPECT_EQ(boxes.texts(), QStringList{"'abc' is not a valid BCD value."});
        EXPECT_EQ(cell(0, kPorc).data().toString(), QStringLiteral("5"));
        EXPECT_FALSE(isOpen(opener));
    }

    boxes.clear();
    w.press(Qt::Key_F5);
    EXPECT_TRUE(boxes.empty()) << boxes.lastText();
    // After F5 the typed 7 is stored as 70000 beside the day's other rows; the refused case saves
    // the defaults.
    EXPECT_EQ(stored(), valid ? (Rows{{"0", "8000"}, {"70000", "8000"}, {"190000", "8000"}}) : kDefaultRates2003);
}

std::string fromACellName(const ::testing::TestParamInfo<std::tuple<Opener, bool>>& info)
{
    // Names such as Search_Valid or FindBox_Refused.
    return std::string(std::get<0>(info.param) == Opener::Search ? "Search" : "FindBox") +
           (std::get<1>(info.param) ? "_Valid" : "_Refused");
}

INSTANTIATE_TEST_SUITE_P(Values, FromACellBeingTyped,
                         ::testing::Combine(::testing::Values(Opener::Search, Opener::FindBox), ::testing::Bool()),
                         fromACellName);

} // namespace
