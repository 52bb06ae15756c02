// The data-aware widgets over the window's real data components and a company database:
// the rates grid, the error grid, the navigator and the point-of-sale picker.
#include "UiFixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/CaptionPanel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/LookupComboBox.h"

postest::CompanyDb* uitest::DataWidgetTest::db_ = nullptr;

namespace {

using plat::data::DataSetState;
using plat::ui::DataGrid;
using plat::ui::DbNavigator;
using plat::ui::GridColumn;
using plat::ui::LookupComboBox;
using uitest::DataWidgetTest;
using uitest::RatesGridTest;

TEST_F(RatesGridTest, ShowsTheRowsWithTitlesAndWidthsAndFollowsTheCursorBothWays)
{
    auto& ds = dc->CAjuste;
    ASSERT_EQ(rows(), 5);
    QStringList titles;
    for (int c = 0; c < 4; ++c)
        titles << grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles, (QStringList{"F.Desde", "F.Hasta", "Porc", "Factor"}));
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(2), 59);
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(3), 63);
    // A date column takes its field's width, or its title's when that is wider.
    const int title = grid->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("F.Desde")) + 4;
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(0),
              std::max(grid->defaultColumnWidth(dc->CAjusteAJCI_FECINI), title));
    EXPECT_EQ(cell(0, 0), QStringLiteral("12/12/2026"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("19"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("0.8"));

    // The dataset moves: the grid follows, and the indicator marks the row.
    ds.last();
    EXPECT_EQ(grid->currentIndex().row(), 4);
    EXPECT_EQ(grid->indicatorText(4), QString(QChar(0x25B6)));
    EXPECT_EQ(grid->indicatorText(0), QString());
    // The operator clicks a row: the dataset moves.
    const QRect r = grid->visualRect(grid->model()->index(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(ds.currentRow(), 2);
    EXPECT_EQ(dc->CAjusteAJCI_PORC.asString(), "5");

    // A width the operator dragged survives the row resets that editing brings.
    grid->horizontalHeader()->resizeSection(2, 80);
    ds.insert();
    ds.cancel();
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(2), 80);
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(3), 63);
}

TEST_F(RatesGridTest, TypingEditsTheRowAndLeavingItPostsIt)
{
    auto& ds = dc->CAjuste;
    grid->setCurrentIndex(grid->model()->index(1, 2));
    ASSERT_EQ(ds.currentRow(), 1);
    type("7");
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    EXPECT_EQ(grid->indicatorText(1), QString(QChar(0x270E)));
    press(Qt::Key_Return);   // Enter acts as Tab: the cell is written, the next one current
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 3));
    EXPECT_EQ(dc->CAjusteAJCI_PORC.asCurrency(), 70000);
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    press(Qt::Key_Tab);      // past the last column: next row, first column
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(2, 0));
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.changeCount(), 1);
    EXPECT_EQ(cell(1, 2), QStringLiteral("7"));

    // A cell still being edited is written when the row is posted from elsewhere (a save).
    grid->setCurrentIndex(grid->model()->index(2, 2));
    type("3");
    ds.checkBrowseMode();
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(cell(2, 2), QStringLiteral("3"));
    EXPECT_EQ(ds.changeCount(), 2);

    // Clicking another row while a cell is being edited writes the cell and posts the row.
    grid->setCurrentIndex(grid->model()->index(0, 2));
    type("11");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(4, 1)).center());
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.currentRow(), 4);
    EXPECT_EQ(grid->currentIndex().row(), 4);
    EXPECT_EQ(cell(0, 2), QStringLiteral("11"));

    // A text that is no date is refused in the default error box; the row stays in edit.
    grid->setCurrentIndex(grid->model()->index(3, 0));
    type("x");
    press(Qt::Key_Return);
    EXPECT_EQ(boxes.errors(), QStringList{"'x' is not a valid date."});
    EXPECT_EQ(cell(3, 0), QStringLiteral("20/01/2003"));
}

// A refusal quotes the text as it was given, whole: a NUL in it is shown as the symbol
// for one instead of ending the message there. A day that the short date format would
// show as another one is refused where it is typed.
TEST_F(RatesGridTest, ARefusedTextIsQuotedWholeInItsBox)
{
    const struct {
        const char* format;
        int column;
        QString text;
        QString box;
    } cases[] = {
        {"dd/MM/yyyy", 0, QStringLiteral("20/01") + QChar(0) + QStringLiteral("/2003"),
         QStringLiteral("'20/01\u2400/2003' is not a valid date.")},
        {"dd/MM/yyyy", 2, QStringLiteral("1") + QChar(0) + QStringLiteral("5"),
         QStringLiteral("'1\u24005' is not a valid BCD value.")},
        {"dd/MM/yy", 1, QStringLiteral("6/2/1226"), QStringLiteral("'6/2/1226' is not a valid date.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        plat::text::setShortDateFormatOverride(QString::fromLatin1(c.format));
        boxes.clear();
        const QModelIndex cellIndex = grid->model()->index(3, c.column);
        const QString before = cell(3, c.column);
        // The text put into the cell's editor whole (a NUL cannot be typed), then Enter.
        grid->setCurrentIndex(cellIndex);
        static_cast<QAbstractItemView*>(grid)->edit(cellIndex);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(c.text);
        press(Qt::Key_Return);
        EXPECT_EQ(boxes.errors(), QStringList{c.box});
        EXPECT_EQ(cell(3, c.column), before);
        dc->CAjuste.cancel();
    }
    plat::text::setShortDateFormatOverride({});
}

TEST_F(RatesGridTest, ARowAddedByTheOperatorCannotBePostedAndStaysInInsertState)
{
    auto& ds = dc->CAjuste;
    grid->setCurrentIndex(grid->model()->index(2, 2));
    press(Qt::Key_Insert);
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    EXPECT_EQ(rows(), 6);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(grid->indicatorText(2), QStringLiteral("I"));
    type("4");
    press(Qt::Key_Return);
    press(Qt::Key_Up);   // leaving the row posts it, which fails on the key with no column
    EXPECT_EQ(boxes.errors(), QStringList{"Field 'AJCI_ID' must have a value."});
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    EXPECT_EQ(ds.currentRow(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 2);

    // Esc (with no cell editor open) drops the new row.
    press(Qt::Key_Escape);
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(ds.changeCount(), 0);

    // Down on the last row appends; an untouched new row is dropped on leaving it.
    ds.last();
    press(Qt::Key_Down);
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    EXPECT_EQ(rows(), 6);
    EXPECT_EQ(grid->currentIndex().row(), 5);
    press(Qt::Key_Down);   // from an untouched new row: nothing more
    EXPECT_EQ(rows(), 6);
    press(Qt::Key_Up);
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(grid->currentIndex().row(), 4);
}

TEST_F(RatesGridTest, CtrlDeleteAsksFirst)
{
    auto& ds = dc->CAjuste;
    boxes.answerNext(false);
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(rows(), 5);
    boxes.answerNext(true);
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(ds.changeCount(), 1);
    EXPECT_EQ(boxes.confirmations(), (QStringList{"Delete record?", "Delete record?"}));
}

TEST_F(RatesGridTest, ReadOnlyGridChangesNothing)
{
    auto& ds = dc->CAjuste;
    grid->setReadOnly(true);
    grid->setCurrentIndex(grid->model()->index(4, 2));
    type("9");
    press(Qt::Key_Insert);
    press(Qt::Key_Down);
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RatesGridTest, AutoFitFillsTheWidthAlsoAfterResizing)
{
    grid->setAutoFitColumns(true);
    for (int width : {300, 520}) {
        window->resize(width, 300);
        QApplication::processEvents();
        int total = 0;
        for (int c = 0; c < 4; ++c)
            total += grid->horizontalHeader()->sectionSize(c);
        EXPECT_EQ(total, grid->viewport()->width()) << width;
        // Proportions follow the starting widths: Factor (63) is wider than Porc (59).
        EXPECT_GE(grid->horizontalHeader()->sectionSize(3), grid->horizontalHeader()->sectionSize(2));
    }
}

TEST_F(DataWidgetTest, NavigatorShowsSevenButtonsEnabledByStateAndAsksBeforeDeleting)
{
    auto* nav = new DbNavigator(window.get());
    nav->setDataSource(&dc->DAjuste);
    showWindow();
    using B = DbNavigator;
    const B::Button order[] = {B::nbFirst, B::nbPrior, B::nbNext, B::nbLast, B::nbInsert, B::nbDelete, B::nbCancel};
    std::vector<QToolButton*> visible;
    for (auto* b : nav->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (b->isVisible())
            visible.push_back(b);
    ASSERT_EQ(visible.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(visible[i], nav->button(order[i])) << i;
        EXPECT_EQ(visible[i]->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(nav->height(), 18);
    EXPECT_EQ(nav->focusPolicy(), Qt::NoFocus);

    // Closed: nothing to do.
    for (auto b : order)
        EXPECT_FALSE(nav->button(b)->isEnabled()) << b;

    auto& ds = dc->CAjuste;
    ds.open();
    EXPECT_FALSE(nav->button(B::nbFirst)->isEnabled());   // at the first row
    EXPECT_TRUE(nav->button(B::nbNext)->isEnabled());
    EXPECT_TRUE(nav->button(B::nbDelete)->isEnabled());
    EXPECT_FALSE(nav->button(B::nbCancel)->isEnabled());
    QTest::mouseClick(nav->button(B::nbLast), Qt::LeftButton);
    EXPECT_EQ(ds.currentRow(), 4);
    EXPECT_FALSE(nav->button(B::nbNext)->isEnabled());
    EXPECT_TRUE(nav->button(B::nbPrior)->isEnabled());

    // Delete: Cancel keeps the row, OK deletes it.
    boxes.answerNext(false);
    QTest::mouseClick(nav->button(B::nbDelete), Qt::LeftButton);
    EXPECT_EQ(ds.recordCount(), 5);
    boxes.answerNext(true);
    QTest::mouseClick(nav->button(B::nbDelete), Qt::LeftButton);
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(boxes.confirmations(), (QStringList{"Delete record?", "Delete record?"}));

    // Insert, then cancel: the new row goes.
    QTest::mouseClick(nav->button(B::nbInsert), Qt::LeftButton);
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    EXPECT_TRUE(nav->button(B::nbCancel)->isEnabled());
    dc->CAjusteAJCI_PORC.setAsString("3");
    // Moving off a new row that cannot be posted reports it and stays.
    QTest::mouseClick(nav->button(B::nbFirst), Qt::LeftButton);
    EXPECT_EQ(boxes.errors(), QStringList{"Field 'AJCI_ID' must have a value."});
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    QTest::mouseClick(nav->button(B::nbCancel), Qt::LeftButton);
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.recordCount(), 4);

    // The set of buttons is configurable.
    nav->setVisibleButtons((1u << B::nbPost) | (1u << B::nbEdit));
    EXPECT_TRUE(nav->button(B::nbPost)->isVisible());
    EXPECT_FALSE(nav->button(B::nbFirst)->isVisible());
}

TEST_F(DataWidgetTest, LookupPickerListsTheRowsAndChoosingOneMovesTheDataset)
{
    auto* pto = new LookupComboBox(window.get());
    pto->setListSource(&dc->DPuntos);
    pto->setKeyField("PTVT_ID");
    pto->setListField("PTVT_NOM");
    showWindow();
    EXPECT_EQ(pto->count(), 0);   // closed: empty list
    EXPECT_EQ(pto->text(), "");

    auto& ds = dc->CPuntos;
    ds.open();
    ASSERT_EQ(pto->count(), 3);
    EXPECT_EQ(pto->itemText(2), QString::fromUtf8("Almac\u00e9n Sur"));
    EXPECT_EQ(pto->text(), "");           // opening the list chooses nothing
    EXPECT_EQ(ds.currentRow(), 0);        // and reading it leaves the cursor alone

    pto->setFocus();
    QTest::keyClick(pto, Qt::Key_Down);   // the operator picks the next entry
    EXPECT_EQ(pto->currentIndex(), 0);
    QTest::keyClick(pto, Qt::Key_Down);
    EXPECT_EQ(pto->text(), "Caja Norte");
    EXPECT_EQ(pto->keyValue(), "2");
    EXPECT_EQ(ds.currentRow(), 1);
    EXPECT_EQ(dc->CPuntosPTVT_ID.asInteger(), 2);

    EXPECT_TRUE(pto->setKeyValue("3"));
    EXPECT_EQ(pto->text(), "Almac\xE9n Sur");
    EXPECT_EQ(dc->CPuntosPTVT_NOM.asString(), "Almac\xE9n Sur");
    EXPECT_EQ(ds.state(), DataSetState::Browse);   // it writes nothing

    ds.close();
    EXPECT_EQ(pto->count(), 0);
    EXPECT_EQ(pto->text(), "");
}

// The grid is where the database's Windows-1252 letters meet the screen's: shown as the
// same characters, and what the operator types reaches the field in the database's bytes.
TEST_F(DataWidgetTest, GridShowsAndWritesAccentedTextInTheDatabasesCodePage)
{
    auto* grid = new DataGrid(window.get());
    grid->setColumns({{"PTVT_NOM", {}, -1}});
    grid->setDataSource(&dc->DPuntos);
    dc->CPuntos.open();
    showWindow();
    QAbstractItemModel* model = grid->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(2, 0).data().toString(), QString::fromUtf8("Almac\u00e9n Sur"));
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("PTVT_NOM"));

    EXPECT_TRUE(model->setData(model->index(2, 0), QString::fromUtf8("Dep\u00f3sito \u00d1u \u20ac"), Qt::EditRole));
    EXPECT_EQ(dc->CPuntosPTVT_NOM.asString(), "Dep\xF3sito \xD1u \x80");
    EXPECT_EQ(model->index(2, 0).data().toString(), QString::fromUtf8("Dep\u00f3sito \u00d1u \u20ac"));
    dc->CPuntos.cancel();
    EXPECT_TRUE(boxes.empty()) << boxes.lastText();
}

// The window's data components go before its widgets: each control lets go of its source
// by itself and shows nothing, with nobody detaching it.
TEST_F(DataWidgetTest, ControlsOutlivingTheirDataComponentsAreLeftEmpty)
{
    auto* grid = new DataGrid(window.get());
    grid->setDataSource(&dc->DAjuste);
    auto* nav = new DbNavigator(window.get());
    nav->setDataSource(&dc->DAjuste);
    auto* pto = new LookupComboBox(window.get());
    pto->setListSource(&dc->DPuntos);
    pto->setKeyField("PTVT_ID");
    pto->setListField("PTVT_NOM");
    dc->CAjuste.open();
    dc->CPuntos.open();
    showWindow();
    ASSERT_GT(grid->model()->rowCount(), 0);
    ASSERT_TRUE(nav->button(DbNavigator::nbNext)->isEnabled());
    ASSERT_EQ(pto->count(), 3);

    dc.reset();
    EXPECT_EQ(grid->dataSource(), nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(nav->dataSource(), nullptr);
    EXPECT_FALSE(nav->button(DbNavigator::nbNext)->isEnabled());
    EXPECT_EQ(pto->listSource(), nullptr);
    EXPECT_EQ(pto->count(), 0);
    QTest::keyClick(grid, Qt::Key_Down);   // and keys on them reach nothing gone
    window->repaint();
}

TEST_F(DataWidgetTest, CaptionPanelLaysTheGridAndNavigatorUnderItsBar)
{
    auto* panel = new plat::ui::CaptionPanel(window.get());
    panel->setCaption(QStringLiteral("Tarifas"));
    auto* grid = new DataGrid(panel);
    auto* nav = new DbNavigator(panel);
    panel->setGeometry(24, 104, 305, 161);
    showWindow();
    QApplication::processEvents();
    const QLabel* bar = panel->captionBar();
    EXPECT_EQ(bar->text(), QStringLiteral("Tarifas"));
    EXPECT_EQ(bar->geometry().top(), 0);
    EXPECT_EQ(bar->width(), 305);
    EXPECT_EQ(grid->geometry().top(), bar->height());
    EXPECT_EQ(grid->geometry().bottom() + 1, nav->geometry().top());
    EXPECT_EQ(nav->geometry().bottom(), 160);
    EXPECT_EQ(nav->height(), 18);
    EXPECT_EQ(bar->backgroundRole(), QPalette::Highlight);
    EXPECT_EQ(bar->foregroundRole(), QPalette::HighlightedText);
}

// The indicator column is part of the grid before it holds a row: the same width empty and
// full, the titles start after it, and its edge is drawn down the whole grid, the corner
// above it included (a disabled, empty grid is one grey field otherwise).
TEST_F(DataWidgetTest, IndicatorColumnIsDrawnEmptyAndFullAtOneWidth)
{
    struct Case {
        const char* name;
        bool flat;
        bool enabledWhileEmpty;   // the error grid starts disabled
    };
    for (const Case& c : {Case{"error grid", true, false}, Case{"rates grid", false, true}}) {
        SCOPED_TRACE(c.name);
        dc->CAjuste.close();
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        auto* layout = new QVBoxLayout(window.get());
        auto* grid = new DataGrid(window.get());
        layout->addWidget(grid);
        grid->setFlat(c.flat);
        grid->setColumns({{"AJCI_FECINI", {}, -1}, {"AJCI_PORC", {}, 59}});
        grid->setDataSource(&dc->DAjuste);
        grid->setEnabled(c.enabledWhileEmpty);
        showWindow();

        auto measure = [&] {
            QApplication::processEvents();
            const QRect column = grid->verticalHeader()->geometry();
            EXPECT_EQ(grid->horizontalHeader()->geometry().left(), column.right() + 1);
            EXPECT_EQ(grid->viewport()->geometry().left(), column.right() + 1);
            const QImage shot = grid->grab().toImage();
            const QRgb edge = grid->palette().color(QPalette::Mid).rgb();
            int drawn = 0;
            const int top = grid->horizontalHeader()->geometry().top();
            for (int y = top; y <= column.bottom(); ++y)
                drawn += shot.pixel(column.right(), y) == edge;
            EXPECT_EQ(drawn, column.bottom() - top + 1) << "edge pixels drawn of the column's height";
            return column.width();
        };
        const int empty = measure();
        EXPECT_GT(empty, 0);
        EXPECT_EQ(grid->model()->rowCount(), 0);

        dc->CAjuste.open();
        grid->setEnabled(true);
        ASSERT_GT(grid->model()->rowCount(), 0);
        EXPECT_EQ(measure(), empty);
    }
}

} // namespace
