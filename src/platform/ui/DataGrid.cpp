#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <numeric>
#include <utility>

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/text/Text.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/GridFindBar.h"
#include "platform/ui/IndicatorColumn.h"
#include "platform/ui/MessageBox.h"

namespace plat::ui {

using plat::data::ClientDataSet;
using plat::data::DataSetState;
using plat::data::Field;
using plat::data::FieldKind;

namespace {

bool editing(const ClientDataSet* ds)
{
    return ds && (ds->state() == DataSetState::Edit || ds->state() == DataSetState::Insert);
}

// Characters a field shows at most, as the grid sizes a column by default.
int displayChars(const Field& f)
{
    switch (f.kind()) {
    case FieldKind::String: return std::max(1, f.size);
    case FieldKind::Integer: return 10;
    case FieldKind::Date: return std::max(10, static_cast<int>(plat::text::shortDateFormat().size()));
    case FieldKind::FMTBcd: return f.size > 0 ? f.size + 2 : 10;
    }
    return 10;
}

} // namespace

// ------------------------------------------------------------------ cell editors

// Enter in a cell's editor, where the grid takes it for Tab: the text is committed and the
// editor closed at once, as Tab does. Qt's own delegate would commit and close it later,
// from a queued call, while the key went on to the grid, which moves to the next cell and
// closes the same editor a second time. Ctrl+I and Ctrl+F leave the cell the same way,
// staying on it, before the search or the find box starts.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (!editor || event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto mods = key->modifiers() & ~Qt::KeypadModifier;
        if (grid_->enterAsTab() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            mods == Qt::NoModifier) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        }
        const bool search = grid_->incrementalSearch() && key->key() == Qt::Key_I && mods == Qt::ControlModifier;
        const bool find = grid_->findDialog() && key->key() == Qt::Key_F && mods == Qt::ControlModifier;
        if (search || find) {
            emit commitData(editor);
            // A refused text is said once the call is over, and the cell is to be typed
            // again: nothing starts over it.
            const bool refused = editor == grid_->refusedEditor_;
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (!refused)
                search ? grid_->startSearch() : grid_->openFindBar();
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    DataGrid* grid_;
};

// ------------------------------------------------------------------ model

DataGridModel::DataGridModel(DataGrid* grid) : QAbstractTableModel(nullptr), grid_(grid) {}


ClientDataSet* DataGridModel::dataSet() const { return linkedSource() ? linkedSource()->dataSet() : nullptr; }

void DataGridModel::setDataSource(plat::data::DataSource* source)
{
    if (!linkTo(source))
        return;
    reset();
}

void DataGridModel::setColumns(std::vector<GridColumn> columns)
{
    columns_ = std::move(columns);
    autoColumns_ = columns_.empty();
    reset();
}

Field* DataGridModel::fieldOf(int column) const
{
    ClientDataSet* ds = dataSet();
    if (!ds || column < 0 || column >= static_cast<int>(columns_.size()))
        return nullptr;
    return ds->findField(columns_[static_cast<std::size_t>(column)].fieldName);
}

void DataGridModel::reset()
{
    grid_->applying_ = true;
    beginResetModel();
    ClientDataSet* ds = dataSet();
    if (autoColumns_) {
        columns_.clear();
        if (ds)
            for (int i = 0; i < ds->fieldCount(); ++i)
                columns_.push_back({ds->field(i).fieldName, {}, -1});
    }
    rows_ = ds && ds->active() ? ds->recordCount() : 0;
    endResetModel();
    grid_->applying_ = false;
    grid_->applyColumnWidths();
    grid_->keepFocusAfterReset();
    grid_->syncFromDataSet();
}

int DataGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DataGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DataGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    Field* f = fieldOf(index.column());
    ClientDataSet* ds = dataSet();
    if (!f || !ds || !ds->active() || index.row() >= ds->recordCount())
        return {};
    return ds->textAt(index.row(), f->index()).toQString();
}

bool DataGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || grid_->readOnly())
        return false;
    Field* f = fieldOf(index.column());
    ClientDataSet* ds = dataSet();
    if (!f || !ds || !ds->active())
        return false;
    const plat::text::Cp1252 text = plat::text::Cp1252::fromQString(value.toString());
    // A refusal is not shown from here: the grid is inside Qt's commit of the editor, and a
    // box's event loop would let Qt delete the editor it still holds. The grid says it once
    // the commit is over, or hands it to the dataset that asked for the text (a save).
    try {
        if (ds->currentRow() != index.row())
            ds->moveTo(index.row());
        // An unchanged cell starts no edit of the row.
        if (!editing(ds) && ds->textAt(index.row(), f->index()) == text)
            return true;
        if (!linkedSource()->edit())
            return false;
        if (f->asString() != text)
            f->setAsString(text);
        return true;
    } catch (...) {
        grid_->refusal_ = std::current_exception();
        return false;
    }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return grid_->indicatorText(section);
    if (section < 0 || section >= static_cast<int>(columns_.size()))
        return {};
    const GridColumn& c = columns_[static_cast<std::size_t>(section)];
    if (!c.title.isEmpty())
        return c.title;
    if (Field* f = fieldOf(section))
        return f->displayName().toQString();
    return c.fieldName.toQString();
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!grid_->readOnly() && fieldOf(index.column()))
        fl |= Qt::ItemIsEditable;
    return fl;
}

void DataGridModel::dataSetChanged() { reset(); }

void DataGridModel::recordChanged(Field*)
{
    ClientDataSet* ds = dataSet();
    const int row = ds ? ds->currentRow() : -1;
    if (row >= 0 && row < rows_)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DataGridModel::scrolled()
{
    if (rows_ > 0)
        emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    grid_->syncFromDataSet();
}

void DataGridModel::stateChanged()
{
    ClientDataSet* ds = dataSet();
    if ((ds && ds->active() ? ds->recordCount() : 0) != rows_) {
        reset();
        return;
    }
    if (rows_ > 0)
        emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
}

void DataGridModel::dataSetReplaced() { reset(); }

void DataGridModel::updateData() { grid_->finishCurrentEdit(); }

// ------------------------------------------------------------------ grid

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(std::make_unique<DataGridModel>(this))
{
    setModel(model_.get());
    setItemDelegate(new CellDelegate(this));
    setUpIndicatorColumn(this);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setWordWrap(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 2);
    verticalHeader()->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) + 8);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &DataGrid::columnResized);
    setFlat(false);
}

// The model leaves its data source by itself when it goes.
DataGrid::~DataGrid() { setModel(nullptr); }

void DataGrid::setDataSource(plat::data::DataSource* source) { model_->setDataSource(source); }

plat::data::DataSource* DataGrid::dataSource() const { return model_->dataSource(); }

ClientDataSet* DataGrid::dataSet() const { return model_->dataSet(); }

void DataGrid::setColumns(std::vector<GridColumn> columns)
{
    userWidths_.clear();
    model_->setColumns(std::move(columns));
}

const std::vector<GridColumn>& DataGrid::columns() const { return model_->columns(); }

int DataGrid::defaultColumnWidth(const Field& field) const
{
    return displayChars(field) * fontMetrics().averageCharWidth() + 4;
}

void DataGrid::setReadOnly(bool v)
{
    readOnly_ = v;
    setEditTriggers(v ? QAbstractItemView::NoEditTriggers
                      : QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed);
}

void DataGrid::setAutoFitColumns(bool v)
{
    autoFit_ = v;
    setHorizontalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    applyColumnWidths();
}

void DataGrid::setEnterAsTab(bool v) { enterAsTab_ = v; }

void DataGrid::setFlat(bool v)
{
    flat_ = v;
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(v ? QFrame::Plain : QFrame::Sunken);
}

QString DataGrid::indicatorText(int row) const
{
    ClientDataSet* ds = dataSet();
    if (!ds || !ds->active() || row != ds->currentRow())
        return {};
    switch (ds->state()) {
    case DataSetState::Insert: return QStringLiteral("I");
    case DataSetState::Edit: return QString(QChar(0x270E));
    default: return QString(QChar(0x25B6));
    }
}

// A width the operator dragged a column to is kept through every reset of the rows
// (each post, insert or delete resets them).
void DataGrid::columnResized(int column, int, int newSize)
{
    if (applying_ || autoFit_ || column < 0)
        return;
    if (static_cast<int>(userWidths_.size()) <= column)
        userWidths_.resize(static_cast<std::size_t>(column) + 1, -1);
    userWidths_[static_cast<std::size_t>(column)] = newSize;
}

// Closing the cell editor on a reset of the rows would leave the focus nowhere: the grid
// takes it back.
void DataGrid::keepFocusAfterReset()
{
    QWidget* f = QApplication::focusWidget();
    if (f && f != this && isAncestorOf(f) && !f->isVisible())
        setFocus();
}

int DataGrid::baseWidth(int column) const
{
    const GridColumn& c = columns()[static_cast<std::size_t>(column)];
    if (c.width >= 0)
        return c.width;
    const QFontMetrics fm(horizontalHeader()->font());
    const int title = fm.horizontalAdvance(model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) + 4;
    Field* f = model_->fieldOf(column);
    return f ? std::max(defaultColumnWidth(*f), title) : std::max(64, title);
}

void DataGrid::applyColumnWidths()
{
    if (autoFit_) {
        fitColumns();
        return;
    }
    applying_ = true;
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int user = c < static_cast<int>(userWidths_.size()) ? userWidths_[static_cast<std::size_t>(c)] : -1;
        horizontalHeader()->resizeSection(c, user > 0 ? user : baseWidth(c));
    }
    applying_ = false;
}

// Columns scaled in proportion to their widths so that together they fill the grid.
void DataGrid::fitColumns()
{
    const int n = model_->columnCount();
    if (n == 0)
        return;
    std::vector<int> base(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c)
        base[static_cast<std::size_t>(c)] = std::max(1, baseWidth(c));
    const int total = std::accumulate(base.begin(), base.end(), 0);
    const int avail = std::max(n, viewport()->width());
    applying_ = true;
    int used = 0;
    for (int c = 0; c < n; ++c) {
        const int w = c == n - 1 ? avail - used
                                 : static_cast<int>(static_cast<long long>(base[static_cast<std::size_t>(c)]) * avail / total);
        horizontalHeader()->resizeSection(c, std::max(1, w));
        used += w;
    }
    applying_ = false;
}

void DataGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (autoFit_)
        fitColumns();
}

void DataGrid::syncFromDataSet()
{
    ClientDataSet* ds = dataSet();
    const int row = ds && ds->active() ? ds->currentRow() : -1;
    if (row < 0 || row >= model_->rowCount())
        return;
    if (currentIndex().row() == row)
        return;
    const int column = std::max(0, currentIndex().isValid() ? currentIndex().column() : lastColumn_);
    syncing_ = true;
    setCurrentIndex(model_->index(row, std::min(column, model_->columnCount() - 1)));
    syncing_ = false;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        lastColumn_ = current.column();
    if (syncing_ || !current.isValid())
        return;
    ClientDataSet* ds = dataSet();
    if (!ds || !ds->active() || current.row() == ds->currentRow())
        return;
    // Leaving the row finishes its edit; a row that cannot be posted keeps the cursor,
    // and the grid goes back to it.
    const int target = current.row();
    if (!guardedLater(this, [&] { ds->moveTo(target); }))
        syncFromDataSet();
}

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (readOnly_ || !index.isValid())
        return false;
    if (trigger == QAbstractItemView::AnyKeyPressed) {
        // Typing into a cell starts the edit of its row at once (the indicator shows it).
        ClientDataSet* ds = dataSet();
        plat::data::DataSource* src = dataSource();
        if (!ds || !src || !ds->active())
            return false;
        bool ok = false;
        if (!guardedLater(this, [&] {
                if (ds->currentRow() != index.row())
                    ds->moveTo(index.row());
                ok = src->edit();
            }) || !ok)
            return false;
    }
    return QTableView::edit(index, trigger, event);
}

void DataGrid::commitData(QWidget* editor)
{
    QTableView::commitData(editor);
    if (std::exception_ptr refused = std::exchange(refusal_, nullptr)) {
        refusedEditor_ = editor;
        showLater(this, refused);
    }
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A refused text goes with its editor: the cell shows its value again and stays
    // current, so the operator types the value anew where it was refused.
    const bool refused = editor && editor == refusedEditor_;
    refusedEditor_ = nullptr;
    const bool next = !refused && hint == QAbstractItemDelegate::EditNextItem;
    const bool previous = !refused && hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, refused || next || previous ? QAbstractItemDelegate::NoHint : hint);
    if (next)
        moveToNextCell(true);
    else if (previous)
        moveToNextCell(false);
}

void DataGrid::finishCurrentEdit()
{
    if (state() != QAbstractItemView::EditingState || inFinish_)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        // The dataset asked for the pending text (a post or a save): a refusal goes back
        // to it, so that the save stops instead of going on without the typed value.
        inFinish_ = true;
        QTableView::commitData(editor);
        inFinish_ = false;
        if (std::exception_ptr refused = std::exchange(refusal_, nullptr)) {
            // The cell shows the field's value again: a refused text left in it would be
            // offered, and refused, by every later save.
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            std::rethrow_exception(refused);
        }
    }
}

void DataGrid::moveToNextCell(bool forward)
{
    ClientDataSet* ds = dataSet();
    const int cols = model_->columnCount();
    const QModelIndex cur = currentIndex();
    if (!ds || !ds->active() || cols == 0)
        return;
    if (!cur.isValid()) {
        setCurrentIndex(model_->index(std::max(0, ds->currentRow()), 0));
        return;
    }
    if (forward) {
        if (cur.column() + 1 < cols) {
            setCurrentIndex(model_->index(cur.row(), cur.column() + 1));
        } else if (cur.row() + 1 < model_->rowCount()) {
            setCurrentIndex(model_->index(cur.row() + 1, 0));
        } else if (!readOnly_ && !(ds->state() == DataSetState::Insert && !ds->modified())) {
            lastColumn_ = 0;
            guardedLater(this, [&] { ds->append(); });
            if (currentIndex().isValid())
                setCurrentIndex(model_->index(currentIndex().row(), 0));
        }
    } else {
        if (cur.column() > 0)
            setCurrentIndex(model_->index(cur.row(), cur.column() - 1));
        else if (cur.row() > 0)
            setCurrentIndex(model_->index(cur.row() - 1, cols - 1));
    }
}

void DataGrid::deleteCurrent()
{
    ClientDataSet* ds = dataSet();
    if (!ds || !ds->active() || ds->isEmpty())
        return;
    if (messageBoxes().confirm("Delete record?"))
        ds->deleteRecord();
}

// ------------------------------------------------------------------ finding rows

void DataGrid::setIncrementalSearch(bool v)
{
    incrementalSearch_ = v;
    if (!v)
        endSearch();
}

void DataGrid::setFindDialog(bool v)
{
    findDialog_ = v;
    if (!v && findBar_)
        findBar_->closeBar();
}

void DataGrid::startSearch()
{
    if (!incrementalSearch_ || model_->columnCount() == 0)
        return;
    const QModelIndex current = currentIndex();
    searchColumn_ = current.isValid() ? current.column() : std::min(lastColumn_, model_->columnCount() - 1);
    if (!searchStrip_) {
        searchStrip_ = new QLabel(this);
        searchStrip_->setObjectName(QStringLiteral("searchStrip"));
        searchStrip_->setFrameShape(QFrame::StyledPanel);
        searchStrip_->setAutoFillBackground(true);
        searchStrip_->setTextFormat(Qt::PlainText);
        searchStrip_->setMargin(2);
    }
    searching_ = true;
    searchFor({});
    searchStrip_->show();
    layOutStrip();
}

void DataGrid::endSearch()
{
    if (!searching_)
        return;
    searching_ = false;
    searchText_.clear();
    searchStrip_->hide();
    layOutStrip();
}

QString DataGrid::searchCaption() const
{
    if (!searching_)
        return {};
    const QString title = model_->headerData(searchColumn_, Qt::Horizontal, Qt::DisplayRole).toString();
    return QStringLiteral("Search in ") + title + QStringLiteral(": ") + searchText_ +
           (searchFound_ ? QString() : QStringLiteral("  - not found"));
}

// From the top: the first row whose cell, as the grid shows it, begins with the text.
void DataGrid::searchFor(const QString& text)
{
    searchText_ = text;
    searchFound_ = text.isEmpty();
    for (int row = 0; !searchFound_ && row < model_->rowCount(); ++row) {
        const QModelIndex cell = model_->index(row, searchColumn_);
        if (cell.data(Qt::DisplayRole).toString().startsWith(text, Qt::CaseInsensitive)) {
            searchFound_ = true;
            // A row that cannot be left keeps the cursor; the grid says why later.
            setCurrentIndex(cell);
        }
    }
    QPalette pal = palette();
    if (!searchFound_)
        pal.setColor(QPalette::WindowText, QColor(170, 0, 0));
    searchStrip_->setPalette(pal);
    searchStrip_->setText(searchCaption());
}

// A key while the search lasts: true when the search took it.
bool DataGrid::searchKey(QKeyEvent* event)
{
    const int key = event->key();
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
        key == Qt::Key_AltGr || key == Qt::Key_CapsLock)
        return true;   // the next key may still be the search's
    if (mods == Qt::NoModifier &&
        (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        endSearch();
        return true;
    }
    if (key == Qt::Key_Backspace && mods == Qt::NoModifier) {
        searchFor(searchText_.chopped(std::min<qsizetype>(1, searchText_.size())));
        return true;
    }
    const QString text = event->text();
    const bool typed = !text.isEmpty() && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                       std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
    if (typed) {
        searchFor(searchText_ + text);
        return true;
    }
    endSearch();
    return false;
}

void DataGrid::openFindBar()
{
    if (!findDialog_)
        return;
    endSearch();
    if (!findBar_) {
        findBar_ = new GridFindBar(this);
        connect(findBar_, &GridFindBar::closed, this, &DataGrid::layOutStrip);
    }
    findBar_->open();
    layOutStrip();
}

// The strip of the search or of the find box takes the bottom of the grid, under the
// rows, so that it hides none of them.
void DataGrid::layOutStrip()
{
    QWidget* strip = findBar_ && !findBar_->isHidden()           ? static_cast<QWidget*>(findBar_)
                     : searchStrip_ && !searchStrip_->isHidden() ? static_cast<QWidget*>(searchStrip_)
                                                                 : nullptr;
    const int height = strip ? strip->sizeHint().height() : 0;
    const QMargins m = viewportMargins();
    if (m.bottom() != height)
        setViewportMargins(m.left(), m.top(), m.right(), height);
    if (strip) {
        const QRect rows = viewport()->geometry();
        strip->setGeometry(QRect(QPoint(frameWidth(), rows.bottom() + 1), QPoint(rows.right(), rows.bottom() + height)));
    }
}

void DataGrid::updateGeometries()
{
    // Qt's table sets the margins for its headers alone.
    QTableView::updateGeometries();
    layOutStrip();
}

void DataGrid::mousePressEvent(QMouseEvent* event)
{
    endSearch();
    QTableView::mousePressEvent(event);
}

void DataGrid::focusOutEvent(QFocusEvent* event)
{
    // A list dropped down, a message box or another application takes the keys for a
    // while and gives them back: the search goes on then.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        endSearch();
    QTableView::focusOutEvent(event);
}

void DataGrid::hideEvent(QHideEvent* event)
{
    // Gone with the grid (its panel hidden): a grid shown again starts without them. The
    // focus is not touched here; whoever hides the grid moves it on.
    if (!event->spontaneous()) {
        endSearch();
        if (findBar_ && !findBar_->isHidden()) {
            findBar_->hide();
            layOutStrip();
        }
    }
    QTableView::hideEvent(event);
}

// ------------------------------------------------------------------ keys

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    ClientDataSet* ds = dataSet();
    const bool active = ds && ds->active();
    const int key = event->key();
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    auto handled = [&](auto&& f) {
        guarded(f);
        event->accept();
    };

    if (searching_ && searchKey(event)) {
        event->accept();
        return;
    }
    if (key == Qt::Key_I && mods == Qt::ControlModifier && incrementalSearch_) {
        return handled([&] { startSearch(); });
    }
    if (key == Qt::Key_F && mods == Qt::ControlModifier && findDialog_) {
        return handled([&] { openFindBar(); });
    }

    if (key == Qt::Key_Tab && mods == Qt::NoModifier) {
        return handled([&] { moveToNextCell(true); });
    }
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && mods == Qt::ShiftModifier)) {
        return handled([&] { moveToNextCell(false); });
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enterAsTab_ && mods == Qt::NoModifier) {
        return handled([&] { moveToNextCell(true); });
    }
    if (!active) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Escape && mods == Qt::NoModifier && editing(ds)) {
        return handled([&] { ds->cancel(); });
    }
    if (readOnly_) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Down && mods == Qt::NoModifier && ds->currentRow() == model_->rowCount() - 1) {
        // Down past the last row appends one, except from a new row left untouched.
        if (!(ds->state() == DataSetState::Insert && !ds->modified()))
            handled([&] { ds->append(); });
        event->accept();
        return;
    }
    if (key == Qt::Key_Insert && mods == Qt::NoModifier) {
        return handled([&] { ds->insert(); });
    }
    if (key == Qt::Key_Delete && mods == Qt::ControlModifier) {
        return handled([&] { deleteCurrent(); });
    }
    QTableView::keyPressEvent(event);
}

} // namespace plat::ui
