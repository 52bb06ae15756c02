#pragma once
// Every entry from the event loop runs through the guard: what a handler throws is shown
// in the default error box and the loop goes on, so no exception crosses Qt's frames.
#include <exception>
#include <utility>

class QObject;

namespace plat::ui {

// Shows the default error box for an exception that escaped a handler.
void showException(const std::exception& e);
// The same for a captured one, whatever it holds.
void showException(std::exception_ptr error);

// Shows the default error box for a captured exception once the event loop is back, if
// context still exists (and, for a widget, is still shown). For refusals raised inside a
// commit (a model's setData, a row's post under Qt's own frames): a box shown there would
// run its event loop while Qt still holds the editor, and that loop may close and delete it.
void showLater(QObject* context, std::exception_ptr error);

// Runs f; returns false when it threw (the error box has then been shown).
template <class F>
bool guarded(F&& f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        showException(std::current_exception());
    }
    return false;
}

// Runs f; returns false when it threw, the error box then coming once the event loop is
// back (showLater).
template <class F>
bool guardedLater(QObject* context, F&& f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        showLater(context, std::current_exception());
    }
    return false;
}

} // namespace plat::ui
