// Finding a row in the rates grid: the incremental search of a column (Ctrl+I) and the
// find box (Ctrl+F), over the five rows of the whole adjustment table:
//   row 0  12/12/2026  12/12/2026   0  0.8
//   row 1  12/12/2026  12/12/2026  19  0.8
//   row 2  12/12/2026  12/12/2026   5  0.8
//   row 3  20/01/2003  20/01/2003  19  0.75
//   row 4  20/01/2003  20/01/2003   5  0.9
#include "UiFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <utility>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/GridFindBar.h"

namespace {

using plat::data::DataSetState;
using plat::ui::GridFindBar;
using uitest::RatesGridTest;

// Rates grid fixture with both search features on; each test drives them only through keys and
// clicks, then uses expectNothingEdited to check that search keystrokes never reached a cell or
// the dataset.
class GridSearch : public RatesGridTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that the grid exists before its features are switched on.
        RatesGridTest::SetUp();
        grid->setIncrementalSearch(true);
        // The tests rely on this for Ctrl+F to show the find box returned by findBar().
        grid->setFindDialog(true);
    }

    QModelIndex at(int row, int column) const { return grid->model()->index(row, column); }
    // '\b' stands for Backspace.
    void typeKeys(const char* keys)
    {
        // Each character goes through type() on its own, so the search is extended one key at a
        // time, as an operator would type it.
        for (const char* k = keys; *k; ++k) {
            if (*k == '\b')
                press(Qt::Key_Backspace);
            else
                type(std::string(1, *k).c_str());
        }
    }
    // Nothing typed reached a cell: no editor, no row edited, nothing pending.
    void expectNothingEdited()
    {
        // An index widget on the current cell is an open cell editor; the tests below check the
        // same thing to see that typing opens one again.
        EXPECT_EQ(grid->indexWidget(grid->currentIndex()), nullptr) << "a cell editor is open";
        EXPECT_EQ(dc->CAjuste.state(), DataSetState::Browse);
        // Zero changes means no row was posted, even one edited and then left.
        EXPECT_EQ(dc->CAjuste.changeCount(), 0);
        EXPECT_TRUE(boxes.empty()) << boxes.lastText();
    }
};

TEST_F(GridSearch, TypingMovesToTheFirstRowThatBeginsSoInTheColumn)
{
    const struct {
        const char* what;
        int start, column;
        const char* typed;
        // Row current afterwards: where the text was last found, or the start row if it never was.
        int row;   // current afterwards
        bool found;
    } cases[] = {
        {"a date as shown", 4, 0, "12/12", 0, true},
        {"a date further down", 0, 1, "20/", 3, true},
        {"a rate", 4, 2, "19", 1, true},
        {"the first of two equal rates", 4, 2, "5", 2, true},
        {"a factor by its beginning", 0, 3, "0.7", 3, true},
        {"nothing begins so: the row stays", 4, 2, "7", 4, false},
        {"no longer found: the row stays where the text was last found", 0, 0, "20/02", 3, false},
        {"Backspace takes a character back", 4, 2, "190\b", 1, true},
    };
    // Each case sets its own start cell and ends with Esc, so no search carries over into the next
    // case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid->setCurrentIndex(at(c.start, c.column));
        press(Qt::Key_I, Qt::ControlModifier);
        ASSERT_TRUE(grid->searching());
        typeKeys(c.typed);

        EXPECT_EQ(grid->currentIndex(), at(c.row, c.column));
        EXPECT_EQ(dc->CAjuste.currentRow(), c.row);
        QString shown = QString::fromLatin1(c.typed);
        // Only one Backspace is undone here: for "190\b" the Backspace sits at index 3, so indexes
        // 2 and 3 go and the caption shows "19".
        if (const auto back = shown.indexOf(u'\b'); back > 0)
            shown.remove(back - 1, 2);
        const QString title = grid->model()->headerData(c.column, Qt::Horizontal, Qt::DisplayRole).toString();
        // A failed search adds "  - not found" to the caption. For "20/02" from row 0, "20/"
        // already reached row 3, and the grid stays there when "20/02" matches nothing.
        EXPECT_EQ(grid->searchCaption(),
                  "Search in " + title + ": " + shown + (c.found ? QString() : QStringLiteral("  - not found")));
        expectNothingEdited();
        press(Qt::Key_Escape);
        EXPECT_FALSE(grid->searching());
    }
}

// However the search ends, the grid is as before it: typing edits the cell again.
TEST_F(GridSearch, EndsWithEscEnterAnotherKeyAClickOrTheFocusLeaving)
{
    // A second control in the window, so that focus can leave the grid and come back.
    auto* other = new QLineEdit(window.get());
    window->layout()->addWidget(other);
    const struct {
        const char* way;
        std::function<void()> end;
        std::pair<int, int> current;   // row, column afterwards
    } ways[] = {
        {"Esc", [] { press(Qt::Key_Escape); }, {1, 2}},
        {"Enter, which moves nowhere", [] { press(Qt::Key_Return); }, {1, 2}},
        {"Down, which moves down", [] { press(Qt::Key_Down); }, {2, 2}},
        {"Tab, which moves on", [] { press(Qt::Key_Tab); }, {1, 3}},
        {"a click on another row",
         [this] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at(3, 0)).center()); },
         {3, 0}},
        {"the focus moving to another control",
         [&] {
             // The search ends when focus leaves the grid; giving focus back shows that the
             // current cell stayed at the found one.
             other->setFocus(Qt::TabFocusReason);
             grid->setFocus(Qt::TabFocusReason);
         },
         {1, 2}},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // From row 4, "19" finds row 1, the first row whose rate begins with it, so every way
        // starts from the same found cell.
        grid->setCurrentIndex(at(4, 2));
        press(Qt::Key_I, Qt::ControlModifier);
        type("19");
        ASSERT_EQ(grid->currentIndex(), at(1, 2));
        // Measured while the search strip is shown, to check below that closing it makes the rows
        // area taller again.
        const int rowsHeight = grid->viewport()->height();

        w.end();
        EXPECT_FALSE(grid->searching());
        EXPECT_EQ(grid->currentIndex(), at(w.current.first, w.current.second));
        EXPECT_GT(grid->viewport()->height(), rowsHeight) << "the strip gives its room back to the rows";
        expectNothingEdited();

        // After the search, typing must open a cell editor and put the row in edit again.
        type("7");
        EXPECT_NE(grid->indexWidget(grid->currentIndex()), nullptr) << "typing opens the cell editor";
        EXPECT_EQ(dc->CAjuste.state(), DataSetState::Edit);
        press(Qt::Key_Escape);   // the editor closes without writing
        // Esc is pressed twice: the first closes the editor, the second cancels the row's edit.
        press(Qt::Key_Escape);   // and the row's edit is dropped
        ASSERT_EQ(dc->CAjuste.state(), DataSetState::Browse);
    }
}

TEST_F(GridSearch, FindBoxFindsFromTheCurrentRowOnAndSaysWhenNothingIsFound)
{
    // Sentinel for an Enter that finds nothing: the current cell stays where it was and the
    // not-found label shows.
    constexpr std::pair<int, int> kNotFound{-1, -1};
    const struct {
        const char* what;
        std::pair<int, int> start;
        // The column list holds an entry in front of the columns, so a column's entry is its
        // number plus one and -1 selects entry 0.
        int column;   // -1: every column
        const char* text;
        std::vector<std::pair<int, int>> finds;   // the current cell after each Enter
    } cases[] = {
        {"a rate, again, then nothing more", {0, 2}, 2, "19", {{1, 2}, {3, 2}, kNotFound, kNotFound}},
        {"every column, dates as shown, cell by cell", {0, 0}, -1, "2003", {{3, 0}, {3, 1}, {4, 0}, {4, 1}, kNotFound}},
        {"the current row first, never the rows above it", {2, 3}, 3, "0.8", {{2, 3}, kNotFound}},
        {"a text in no cell", {1, 1}, -1, "zzz", {kNotFound}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid->setCurrentIndex(at(c.start.first, c.start.second));
        press(Qt::Key_F, Qt::ControlModifier);
        GridFindBar* bar = grid->findBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), bar->textEdit());
        // Entry start column + 1, because entry 0 is the every-columns entry.
        EXPECT_EQ(bar->columnList()->currentText(), bar->columnList()->itemText(c.start.second + 1))
            << "the current column is chosen";
        bar->columnList()->setCurrentIndex(c.column + 1);
        type(c.text);

        // Holds the last cell found; a failed Enter leaves it unchanged. For "2003" from (0,0) the
        // search goes cell by cell along a row and then down: (3,0), (3,1), (4,0), (4,1).
        std::pair<int, int> current = c.start;
        for (const auto& expected : c.finds) {
            press(Qt::Key_Return);
            const bool found = expected != kNotFound;
            if (found)
                current = expected;
            EXPECT_EQ(grid->currentIndex(), at(current.first, current.second));
            EXPECT_EQ(dc->CAjuste.currentRow(), current.first);
            EXPECT_EQ(bar->notFoundLabel()->isVisible(), !found);
        }
        expectNothingEdited();
        // Focus stays in the text box, so each further Enter searches again from the cell found
        // last.
        EXPECT_EQ(QApplication::focusWidget(), bar->textEdit()) << "Enter finds again";

        press(Qt::Key_Escape);
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), grid);
        expectNothingEdited();
    }
}

// Like a dropped-down list, the box lasts while it has the keys: the operator clicking the
// grid closes it; a list of its own dropped down keeps it.
TEST_F(GridSearch, FindBoxLastsWhileItHasTheKeys)
{
    press(Qt::Key_F, Qt::ControlModifier);
    GridFindBar* bar = grid->findBar();
    ASSERT_NE(bar, nullptr);
    // Taken with the box shown; after the click below, the rows area must be taller again.
    const int rowsHeight = grid->viewport()->height();
    // Tab moves between the box's two controls and does not go back to the grid.
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), bar->columnList()) << "Tab stays in the box";
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), bar->textEdit());

    // A click on the grid closes the box, and the clicked cell becomes current.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at(3, 1)).center());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->currentIndex(), at(3, 1));
    EXPECT_GT(grid->viewport()->height(), rowsHeight);

    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar->isVisible());
    // The column list's own popup takes the keys, yet the box stays shown.
    bar->columnList()->showPopup();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(bar->isVisible());
    // Esc closes only the popup, not the box.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(bar->isVisible());
    expectNothingEdited();
}

} // namespace
