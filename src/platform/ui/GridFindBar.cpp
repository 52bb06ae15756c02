#include "platform/ui/GridFindBar.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <vector>


namespace plat::ui {

GridFindBar::GridFindBar(QTableView* grid)
    : QFrame(grid),
      grid_(grid),
      text_(new QLineEdit(this)),
      column_(new QComboBox(this)),
      find_(new QToolButton(this)),
      notFound_(new QLabel(this)),
      close_(new QToolButton(this))
{
    setObjectName(QStringLiteral("findBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    text_->setPlaceholderText(QStringLiteral("Find"));
    text_->setClearButtonEnabled(false);
    column_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    find_->setText(QStringLiteral("Find"));
    notFound_->setText(QStringLiteral("Not found"));
    QPalette red = notFound_->palette();
    red.setColor(QPalette::WindowText, QColor(170, 0, 0));
    notFound_->setPalette(red);
    notFound_->hide();
    close_->setText(QStringLiteral("\u00D7"));
    close_->setToolTip(QStringLiteral("Close"));
    close_->setAutoRaise(true);
    // The buttons leave the keys where they are: on the text, so Enter finds again.
    find_->setFocusPolicy(Qt::NoFocus);
    close_->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 1, 1);
    layout->setSpacing(2);
    layout->addWidget(text_, 1);
    layout->addWidget(column_);
    layout->addWidget(find_);
    layout->addWidget(notFound_);
    layout->addWidget(close_);

    connect(find_, &QToolButton::clicked, this, [this] { findNext(); });
    connect(close_, &QToolButton::clicked, this, [this] { closeBar(); });
    connect(text_, &QLineEdit::textChanged, this, [this] { forgetLastFound(); });
    connect(column_, &QComboBox::currentIndexChanged, this, [this] { forgetLastFound(); });
    connect(qApp, &QApplication::focusChanged, &focusWatch_, [this](QWidget*, QWidget* now) { focusMoved(now); });
    hide();
}

void GridFindBar::open()
{
    // The columns as the grid shows them now: their titles, in the model's order.
    const QAbstractItemModel* model = grid_->model();
    {
        const QSignalBlocker quiet(column_);
        column_->clear();
        column_->addItem(QStringLiteral("All columns"));
        for (int c = 0; c < model->columnCount(); ++c)
            column_->addItem(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        const QModelIndex current = grid_->currentIndex();
        column_->setCurrentIndex(current.isValid() ? current.column() + 1 : 0);
    }
    forgetLastFound();
    show();
    raise();
    text_->selectAll();
    text_->setFocus(Qt::ShortcutFocusReason);
}

void GridFindBar::closeBar()
{
    // The keys go back to the grid: hidden with them, the box would pass them on along the
    // focus chain, away from it.
    if (isAncestorOf(QApplication::focusWidget()))
        grid_->setFocus(Qt::OtherFocusReason);
    hide();
    emit closed();
}

void GridFindBar::forgetLastFound()
{
    lastRow_ = lastColumn_ = -1;
    notFound_->hide();
}

bool GridFindBar::findNext()
{
    const QAbstractItemModel* model = grid_->model();
    const QString text = text_->text();
    const int rows = model->rowCount();
    const int chosen = column_->currentIndex() - 1;   // -1: every column

    // The columns to look in, left to right as they are shown (the operator may have
    // moved them).
    std::vector<int> order;
    if (chosen >= 0 && chosen < model->columnCount()) {
        order.push_back(chosen);
    } else {
        const QHeaderView* header = grid_->horizontalHeader();
        for (int v = 0; v < header->count(); ++v)
            order.push_back(header->logicalIndex(v));
    }

    // From the current cell (in one column: from the current row), or from the next one
    // when the last find stopped there.
    const QModelIndex current = grid_->currentIndex();
    int row = current.isValid() ? current.row() : 0;
    std::size_t k = 0;
    if (chosen < 0 && current.isValid()) {
        const auto at = std::find(order.begin(), order.end(), current.column());
        k = at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin());
    }
    if (row == lastRow_ && k < order.size() && order[k] == lastColumn_ && ++k == order.size()) {
        k = 0;
        ++row;
    }

    if (text.isEmpty())
        return false;
    for (; row < rows; ++row, k = 0) {
        for (; k < order.size(); ++k) {
            const QModelIndex cell = model->index(row, order[k]);
            if (!cell.data(Qt::DisplayRole).toString().contains(text, Qt::CaseInsensitive))
                continue;
            // A row that cannot be left (it cannot be posted) keeps the cursor, and the
            // grid says why once this call is over.
            grid_->setCurrentIndex(cell);
            grid_->scrollTo(cell);
            notFound_->hide();
            if (grid_->currentIndex() == cell) {
                lastRow_ = row;
                lastColumn_ = order[k];
            }
            return true;
        }
    }
    // The cell found last stays the one to go on from: a find again says the same.
    notFound_->show();
    return false;
}

void GridFindBar::keyPressEvent(QKeyEvent* event)
{
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier)
        closeBar();
    else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier)
        findNext();
    else if (event->key() == Qt::Key_F && mods == Qt::ControlModifier) {
        text_->setFocus(Qt::ShortcutFocusReason);
        text_->selectAll();
    }
    event->accept();
}

// Tab and Shift+Tab go between the text and the column, and stay in the box.
bool GridFindBar::focusNextPrevChild(bool)
{
    (column_->hasFocus() ? text_ : static_cast<QWidget*>(column_))->setFocus(Qt::TabFocusReason);
    return true;
}

void GridFindBar::focusMoved(QWidget* now)
{
    if (isVisible() && now && now->window() == window() && !isAncestorOf(now))
        closeBar();
}

} // namespace plat::ui
