/*
 * Draws a row of data-navigation tool buttons and ties each press to a move, insert, delete, edit,
 * post or cancel on the linked data source's dataset. Every DataLink notification leads to
 * updateButtons, which enables each button from the dataset's active flag, its state and its begin
 * and end flags. Each press goes through btnClick, so a thrown error ends in the error box rather
 * than the event loop. The button pictures are painted at construction, and the names that serve
 * as object names and tooltips come from kNames.
 */
#include "platform/ui/DbNavigator.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBox.h"

namespace plat::ui {

using plat::data::DataSetState;

namespace {

constexpr int kHeight = 18;

// The button pictures are drawn here so that they follow the palette (and grey out with
// the button) on any style.
QIcon glyph(DbNavigator::Button b)
{
    // Each glyph is painted black on an 11 by 11 transparent pixmap, the size the constructor
    // gives as icon size.
    QPixmap pm(11, 11);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // A solid triangle 4 pixels wide and 8 high, its tip at x pointing left (left) or its base at
    // x with the tip at x + 4 (right); First is a bar at x 2 to 3 beside a triangle from 5 to 9.
    auto left = [&](int x) { p.drawPolygon(QPolygon({QPoint(x + 4, 1), QPoint(x + 4, 9), QPoint(x, 5)})); };
    auto right = [&](int x) { p.drawPolygon(QPolygon({QPoint(x, 1), QPoint(x, 9), QPoint(x + 4, 5)})); };
    switch (b) {
    case DbNavigator::nbFirst: p.drawRect(2, 1, 2, 9); left(5); break;
    case DbNavigator::nbPrior: left(3); break;
    case DbNavigator::nbNext: right(4); break;
    case DbNavigator::nbLast: right(2); p.drawRect(7, 1, 2, 9); break;
    case DbNavigator::nbInsert: p.drawRect(1, 4, 9, 2); p.drawRect(4, 1, 2, 9); break;
    case DbNavigator::nbDelete: p.drawRect(1, 4, 9, 2); break;
    case DbNavigator::nbEdit: p.drawPolygon(QPolygon({QPoint(1, 9), QPoint(5, 1), QPoint(9, 9)})); break;
    case DbNavigator::nbPost: {
        QPen pen(Qt::black, 2);
        p.setPen(pen);
        p.drawPolyline(QPolygon({QPoint(1, 5), QPoint(4, 8), QPoint(9, 2)}));
        break;
    }
    case DbNavigator::nbCancel: {
        QPen pen(Qt::black, 2);
        p.setPen(pen);
        p.drawLine(2, 2, 8, 8);
        p.drawLine(8, 2, 2, 8);
        break;
    }
    case DbNavigator::nbRefresh: {
        QPen pen(Qt::black, 1.5);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: the arc starts at 30 degrees and spans 300,
        // leaving a 60-degree gap.
        p.drawArc(1, 1, 9, 9, 30 * 16, 300 * 16);
        break;
    }
    }
    p.end();
    return QIcon(pm);
}

// Indexed by Button, so the order must match the enum.
const char* const kNames[DbNavigator::kButtonCount] = {"First", "Prior", "Next", "Last", "Insert",
                                                       "Delete", "Edit", "Post", "Cancel", "Refresh"};

} // namespace

DbNavigator::DbNavigator(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kButtonCount; ++i) {
        auto* btn = new QToolButton(this);
        // b is captured by value in the click handler below, so each button reports its own
        // Button.
        const auto b = static_cast<Button>(i);
        btn->setObjectName(QString::fromLatin1(kNames[i]));
        btn->setToolTip(QString::fromLatin1(kNames[i]));
        btn->setIcon(glyph(b));
        btn->setIconSize(QSize(11, 11));
        btn->setFocusPolicy(Qt::NoFocus);
        // Buttons expand horizontally and share the navigator's width equally, since spacing and
        // margins are zero.
        btn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        btn->setFixedHeight(kHeight);
        connect(btn, &QToolButton::clicked, this, [this, b] { btnClick(b); });
        layout->addWidget(btn);
        buttons_[static_cast<std::size_t>(i)] = btn;
    }
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Must come last: it calls updateButtons, which uses every entry of buttons_.
    setVisibleButtons(kDefaultButtons);
}


void DbNavigator::setDataSource(plat::data::DataSource* source)
{
    // When linkTo reports false the buttons are left as they are.
    if (!linkTo(source))
        return;
    updateButtons();
}

void DbNavigator::setVisibleButtons(Buttons buttons)
{
    visible_ = buttons;
    // Bit i shows the button whose Button value is i; bits from kButtonCount up are ignored.
    for (int i = 0; i < kButtonCount; ++i)
        buttons_[static_cast<std::size_t>(i)]->setVisible((visible_ & (1u << i)) != 0);
    updateButtons();
}

QSize DbNavigator::sizeHint() const
{
    int shown = 0;
    for (int i = 0; i < kButtonCount; ++i)
        shown += (visible_ & (1u << i)) != 0;
    // 25 pixels per shown button: the default seven give 175 by 18.
    return QSize(shown * 25, kHeight);
}

// The same rules as the Windows data navigator: moves by the dataset's begin and end flags,
// delete while a row is shown, post and cancel while a row is being edited.
void DbNavigator::updateButtons()
{
    plat::data::ClientDataSet* ds = linkedSource() ? linkedSource()->dataSet() : nullptr;
    // Every later test starts from active, so ds is only dereferenced once it is known to be
    // non-null; with no dataset, or the navigator disabled, all buttons go off.
    const bool active = isEnabled() && ds && ds->active();
    const bool editing = active && (ds->state() == DataSetState::Edit || ds->state() == DataSetState::Insert);
    const bool up = active && !ds->bof();
    const bool down = active && !ds->eof();
    auto set = [&](Button b, bool on) { buttons_[b]->setEnabled(on); };
    set(nbFirst, up);
    set(nbPrior, up);
    set(nbNext, down);
    set(nbLast, down);
    set(nbInsert, active);
    set(nbDelete, active && !(ds->bof() && ds->eof()));
    set(nbEdit, active && !editing);
    set(nbPost, editing);
    set(nbCancel, editing);
    set(nbRefresh, false);   // the client datasets read afresh only by closing and opening
}

void DbNavigator::btnClick(Button b)
{
    // The bool that guarded returns is dropped: the error box has already been shown.
    guarded([&] { doClick(b); });
}

void DbNavigator::doClick(Button b)
{
    plat::data::ClientDataSet* ds = linkedSource() ? linkedSource()->dataSet() : nullptr;
    // A press with no dataset or an inactive one does nothing, even if the button was enabled.
    if (!ds || !ds->active())
        return;
    switch (b) {
    case nbFirst: ds->first(); break;
    case nbPrior: ds->prior(); break;
    case nbNext: ds->next(); break;
    case nbLast: ds->last(); break;
    case nbInsert: ds->insert(); break;
    case nbDelete:
        // The record is deleted only when the operator confirms.
        if (messageBoxes().confirm("Delete record?"))
            ds->deleteRecord();
        break;
    case nbEdit: ds->edit(); break;
    case nbPost: ds->post(); break;
    case nbCancel: ds->cancel(); break;
    case nbRefresh: break;
    }
}

void DbNavigator::dataSetChanged() { updateButtons(); }
void DbNavigator::scrolled() { updateButtons(); }
void DbNavigator::stateChanged() { updateButtons(); }
void DbNavigator::recordChanged(plat::data::Field*) { updateButtons(); }
void DbNavigator::dataSetReplaced() { updateButtons(); }

} // namespace plat::ui
