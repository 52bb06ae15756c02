// A value that the rates grid refuses, typed into each editable column and left every way
// an operator can leave a cell, with real key and mouse events and boxes that run their
// own event loop as the real ones do: the box comes up once, the program goes on, the cell
// shows its earlier value, and nothing refused reaches the database.
#include "posting/RatesEditorOpen.h"

#include "posting/PostingTexts.h"

using namespace postest;
namespace texts = pos::posting::texts;

namespace {

enum class Way { Enter, Tab, ShiftTab, ClickOnAnotherRow, Navigator, F5, F2, Esc };

struct Column {
    int index;
    const char* name;
    const char* refused;   // what the operator types
    const char* shown;     // what the top row's cell shows before and after
};
const Column kColumns[] = {
    {0, "FDesde", "31022026", "20.01.2003"},
    {1, "FHasta", "31.02.2026", "20.01.2003"},
    {2, "Porc", "abc", "5"},
    {3, "Factor", "1.00001", "0.8"},
};

QString refusal(const Column& c)
{
    const QString typed = QString::fromLatin1(c.refused);
    return c.index < 2 ? u'\'' + typed + u"' is not a valid date."_qs : u'\'' + typed + u"' is not a valid BCD value."_qs;
}

class RefusedCell : public RatesEditorOpen, public ::testing::WithParamInterface<std::tuple<Column, Way>> {
protected:
    void click(QWidget* target, QPoint at = {})
    {
        QTest::mouseClick(target, Qt::LeftButton, {}, at.isNull() ? target->rect().center() : at);
        QApplication::processEvents();
    }
    // Into the top row's cell, as the operator does it: a click on the cell, then the
    // keys, the first of which opens the cell's editor.
    void typeIntoTopRow(const Column& c)
    {
        plat::ui::DataGrid* grid = w.ui.DBGridEh2;
        click(grid->viewport(), grid->visualRect(cell(0, c.index)).center());
        for (const char* ch = c.refused; *ch; ++ch) {
            QTest::keyClicks(QApplication::focusWidget(), QString(QLatin1Char(*ch)));
            QApplication::processEvents();
        }
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<QLineEdit*>(editor) && grid->isAncestorOf(editor)) << "no cell editor open";
    }
    void leave(Way way, const Column& c)
    {
        switch (way) {
        case Way::Enter: return w.press(Qt::Key_Return);
        case Way::Tab: return w.press(Qt::Key_Tab);
        case Way::ShiftTab: return w.press(Qt::Key_Backtab, Qt::ShiftModifier);
        case Way::ClickOnAnotherRow:
            return click(w.ui.DBGridEh2->viewport(), w.ui.DBGridEh2->visualRect(cell(1, c.index)).center());
        case Way::Navigator: return click(w.ui.DBNavigator1->button(plat::ui::DbNavigator::nbNext));
        case Way::F5: return w.press(Qt::Key_F5);
        case Way::F2: return w.press(Qt::Key_F2);
        case Way::Esc: return w.press(Qt::Key_Escape);
        }
    }
};

TEST_P(RefusedCell, IsSaidOnceAndNeverStored)
{
    const auto& [column, way] = GetParam();
    typeIntoTopRow(column);
    leave(way, column);

    if (way == Way::Esc) {
        // The window closes: the typed text and the pending rates go, and nothing is written.
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(boxes.empty()) << boxes.lastText();
        w.w.reset();
        EXPECT_EQ(stored(), kDemoRates2003);
        return;
    }
    EXPECT_EQ(boxes.texts(), QStringList{refusal(column)});
    EXPECT_TRUE(editorShown()) << "the save, if any, stopped at the refused text";
    EXPECT_EQ(cell(0, column.index).data().toString(), QString::fromLatin1(column.shown));
    if (way == Way::Enter || way == Way::Tab || way == Way::ShiftTab) {
        EXPECT_EQ(w.ui.DBGridEh2->currentIndex(), cell(0, column.index)) << "the cell to type again stays current";
    }
    EXPECT_EQ(stored(), kDemoRates2003);

    // The same key again saves what the editor holds: the defaults, nothing refused.
    boxes.clear();
    w.press(way == Way::F2 ? Qt::Key_F2 : Qt::Key_F5);
    EXPECT_EQ(boxes.texts(), way == Way::F2 ? QStringList{texts::kVoucherGenerated} : QStringList{});
    EXPECT_FALSE(editorShown());
    EXPECT_EQ(stored(), kDefaultRates2003);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Column, Way>>& info)
{
    static const char* const ways[] = {"Enter", "Tab", "ShiftTab", "ClickOnAnotherRow", "Navigator", "F5", "F2", "Esc"};
    return std::string(std::get<0>(info.param).name) + "_" + ways[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, RefusedCell,
                         ::testing::Combine(::testing::ValuesIn(kColumns),
                                            ::testing::Values(Way::Enter, Way::Tab, Way::ShiftTab,
                                                              Way::ClickOnAnotherRow, Way::Navigator, Way::F5,
                                                              Way::F2, Way::Esc)),
                         caseName);

} // namespace
