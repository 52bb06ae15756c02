#pragma once
// Every entry from the event loop runs through the guard: what a handler throws is shown
// in the default error box and the loop goes on, so no exception crosses Qt's frames.
#include <exception>
#include <utility>

namespace plat::ui {

// Shows the default error box for an exception that escaped a handler.
void showException(const std::exception& e);
void showUnknownException();

// Runs f; returns false when it threw (the error box has then been shown).
template <class F>
bool guarded(F&& f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        showUnknownException();
    }
    return false;
}

} // namespace plat::ui
