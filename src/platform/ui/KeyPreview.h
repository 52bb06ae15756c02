#pragma once
// The window's key preview: an application event filter that shows each key press aimed
// at the window (or one of its controls) to a handler before the control gets it. A list
// or calendar that one of its controls has dropped down counts as the window's too, except
// for Esc, which the list keeps to close itself, as a control (or a parent of it) that
// takes Esc at the moment keeps it. Modal boxes and other windows are left
// alone. When the handler throws, the error box shows the error and the key press goes no
// further.
#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/ui/FormTypes.h"

class QWidget;
class QKeyEvent;

namespace plat::ui {

// The Windows virtual-key code of a Qt key (letters and digits as their upper-case
// character, F1..F12 as 112..123, ...); 0 for a key it has no code for.
unsigned short virtualKey(int qtKey);
ShiftState shiftState(Qt::KeyboardModifiers modifiers);

// Closes whatever list or calendar is dropped down, choosing nothing: a command started
// from the keyboard then works on what the controls show.
void closeDroppedDownLists();

// A control that at times has something of its own open that Esc closes (a grid's search,
// its find box): while takesEscape() is true, Esc goes to it, not to the window's handler.
class TakesEscape {
public:
    virtual bool takesEscape() const = 0;

protected:
    ~TakesEscape() = default;
};

class KeyPreview : public QObject {
    Q_OBJECT
public:
    // The handler may set the key to 0 to swallow the press.
    using Handler = std::function<void(unsigned short& key, ShiftState shift)>;

    // Installs itself on the application; removed when destroyed (or with the window).
    KeyPreview(QWidget* window, Handler handler);
    ~KeyPreview() override;


protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* ownDroppedDownList(QWidget* widget) const;

    QPointer<QWidget> window_;
    Handler handler_;
};

} // namespace plat::ui
