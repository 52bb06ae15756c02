#include "platform/ui/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/ui/ErrorGuard.h"

namespace plat::ui {

unsigned short virtualKey(int qtKey)
{
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<unsigned short>(112 + (qtKey - Qt::Key_F1));
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<unsigned short>(qtKey);   // Qt uses the same (ASCII) codes
    switch (qtKey) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

ShiftState shiftState(Qt::KeyboardModifiers modifiers)
{
    ShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    return s;
}

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler))
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void closeDroppedDownLists()
{
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            break;
    }
}

namespace {

// The focused control or one of its parents, up to its window.
bool takesEscape(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (const auto* taker = dynamic_cast<const TakesEscape*>(w); taker && taker->takesEscape())
            return true;
    return false;
}

} // namespace

QWidget* KeyPreview::ownDroppedDownList(QWidget* widget) const
{
    QWidget* top = widget->window();
    if (top->windowType() != Qt::Popup || !top->parentWidget())
        return nullptr;
    return top->parentWidget()->window() == window_.data() ? top : nullptr;
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !window_ || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = static_cast<QWidget*>(watched);

    // A key press goes first to the focus widget of the window that has the keys (the
    // window itself when none has the focus); one that the widget leaves unhandled
    // travels up to its parents, and the application's filters see it again at each of
    // them: it counts only the first time.
    QWidget* first = nullptr;
    QWidget* list = ownDroppedDownList(widget);
    if (list) {
        if (key->key() == Qt::Key_Escape)
            return false;   // the list's own: it closes, and the window stays
        first = list->focusWidget() ? list->focusWidget() : list;
    } else if (widget->window() == window_.data()) {
        first = window_->focusWidget() ? window_->focusWidget() : window_.data();
    }
    if (watched != first)
        return false;
    // Esc for a control that has something of its own open (a grid's search or find
    // box) closes that, and the window waits for the next Esc.
    if (key->key() == Qt::Key_Escape && !list && takesEscape(first))
        return false;

    unsigned short code = virtualKey(key->key());
    const ShiftState shift = shiftState(key->modifiers());
    const bool ok = guarded([&] { handler_(code, shift); });
    // An error stops the key press; a handler that clears the key swallows it; and a list
    // that the handler closed is no longer there to take it.
    return !ok || (code == 0 && virtualKey(key->key()) != 0) || (list && !list->isVisible());
}

} // namespace plat::ui
