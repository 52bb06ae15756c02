#pragma once
// The data-aware grid over a DataSource: one row per row the dataset shows, a row
// indicator column, columns bound to fields by name. The current row follows the
// dataset's cursor both ways. Editing goes through the dataset: typing into a cell
// starts an edit of the current row, leaving the row posts it, Down on the last row
// appends, Insert inserts, Ctrl+Delete deletes after "Delete record?".
//
// Two ways to find a row, each a strip along the grid's bottom while it lasts:
// - incrementalSearch: Ctrl+I starts a search of the current column. What is typed then
//   goes to the search, not into the cell: the current row moves to the first row whose
//   text in that column, as the grid shows it, begins with it (Backspace takes back a
//   character). Esc or Enter ends it where it stands; any other key, a click or the focus
//   moving to another control ends it and does what it does. It has no time limit: a
//   pause that ended it would send the next characters into the cell.
// - findDialog: Ctrl+F opens the find box (GridFindBar).
// Both take Esc for themselves while they last (TakesEscape), so a window that closes on
// Esc waits until they are closed. Started from an open cell editor, either first writes
// the cell and closes the editor, as leaving the cell does; a refused value keeps them
// from starting.
#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <exception>
#include <memory>
#include <vector>

#include "platform/data/DataSource.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/KeyPreview.h"

class QLabel;

namespace plat::data {
class ClientDataSet;
class Field;
}

namespace plat::ui {

class CellDelegate;
class DataGrid;
class GridFindBar;

struct GridColumn {
    plat::text::Cp1252 fieldName;
    QString title;      // empty: the field's display name
    int width = -1;     // pixels; -1: the default width of its field
};

// The table model the grid shows: rows of the dataset as it filters them, one column per
// grid column. Exposed so tests and the window may look at what the grid shows.
class DataGridModel : public QAbstractTableModel, public plat::data::DataLink {
    Q_OBJECT
public:
    explicit DataGridModel(DataGrid* grid);

    void setDataSource(plat::data::DataSource* source);
    plat::data::DataSource* dataSource() const { return linkedSource(); }
    plat::data::ClientDataSet* dataSet() const;

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    // The field shown in a column; null when the dataset is closed or lacks the field.
    plat::data::Field* fieldOf(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // DataLink
    void dataSetChanged() override;
    void recordChanged(plat::data::Field* field) override;
    void scrolled() override;
    void stateChanged() override;
    void dataSetReplaced() override;
    void updateData() override;

private:
    void reset();

    DataGrid* grid_;
    std::vector<GridColumn> columns_;
    bool autoColumns_ = true;   // one column per field, made when the dataset's fields are known
    int rows_ = 0;
};

class DataGrid : public QTableView, public TakesEscape {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly)
    Q_PROPERTY(bool autoFitColumns READ autoFitColumns WRITE setAutoFitColumns)
    Q_PROPERTY(bool enterAsTab READ enterAsTab WRITE setEnterAsTab)
    Q_PROPERTY(bool flat READ flat WRITE setFlat)
    Q_PROPERTY(bool incrementalSearch READ incrementalSearch WRITE setIncrementalSearch)
    Q_PROPERTY(bool findDialog READ findDialog WRITE setFindDialog)
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setDataSource(plat::data::DataSource* source);
    plat::data::DataSource* dataSource() const;
    plat::data::ClientDataSet* dataSet() const;

    // Columns; with none set, one per field of the dataset at its default width.
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const;
    // The width a column takes when none is given: the field's display width in average
    // characters of the grid's font, plus a margin.
    int defaultColumnWidth(const plat::data::Field& field) const;

    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool v);
    bool autoFitColumns() const { return autoFit_; }
    void setAutoFitColumns(bool v);
    bool enterAsTab() const { return enterAsTab_; }
    void setEnterAsTab(bool v);
    bool flat() const { return flat_; }
    void setFlat(bool v);

    bool incrementalSearch() const { return incrementalSearch_; }
    void setIncrementalSearch(bool v);
    bool findDialog() const { return findDialog_; }
    void setFindDialog(bool v);

    // The incremental search of the current column (Ctrl+I).
    void startSearch();
    void endSearch();
    bool searching() const { return searching_; }
    bool takesEscape() const override { return searching_; }
    // What the strip shows while a search lasts.
    QString searchCaption() const;

    // The find box (Ctrl+F); null until first opened.
    void openFindBar();
    GridFindBar* findBar() const { return findBar_; }

    // The text the row indicator shows for a row: "\u25B6" (current, browse), "I" (current,
    // insert), "\u270E" (current, edit), "" otherwise.
    QString indicatorText(int row) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class CellDelegate;
    friend class DataGridModel;
    void syncFromDataSet();      // the dataset's cursor moved: follow it
    void columnResized(int column, int oldSize, int newSize);
    void keepFocusAfterReset();
    int baseWidth(int column) const;
    void applyColumnWidths();
    void fitColumns();
    void moveToNextCell(bool forward);
    void deleteCurrent();
    void finishCurrentEdit();
    bool searchKey(QKeyEvent* event);
    void searchFor(const QString& text);
    void layOutStrip();

    std::unique_ptr<DataGridModel> model_;
    bool readOnly_ = false;
    bool autoFit_ = false;
    bool enterAsTab_ = false;
    bool flat_ = false;
    bool syncing_ = false;
    bool inFinish_ = false;
    std::exception_ptr refusal_;        // what the field refused of the text last committed
    QPointer<QWidget> refusedEditor_;   // the editor whose text was refused: it closes without moving on
    int lastColumn_ = 0;
    bool applying_ = false;       // widths being set by the grid, not dragged
    std::vector<int> userWidths_; // per column; -1: none dragged

    bool incrementalSearch_ = false;
    bool findDialog_ = false;
    bool searching_ = false;
    bool searchFound_ = true;
    int searchColumn_ = 0;
    QString searchText_;
    QLabel* searchStrip_ = nullptr;     // made with the first search
    GridFindBar* findBar_ = nullptr;    // made when first opened
};

} // namespace plat::ui
