#include "platform/ui/ErrorGuard.h"

#include "platform/ui/MessageBox.h"

namespace plat::ui {

// The box itself must not throw back into the event loop: a failure to show it is dropped.
void showException(const std::exception& e)
{
    try {
        messageBoxes().showError(e.what());
    } catch (...) {
    }
}

void showUnknownException()
{
    try {
        messageBoxes().showError("Unknown error");
    } catch (...) {
    }
}

} // namespace plat::ui
