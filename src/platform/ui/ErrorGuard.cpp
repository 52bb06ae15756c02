#include "platform/ui/ErrorGuard.h"

#include <string_view>

#include "platform/text/Cp1252.h"
#include "platform/ui/MessageBox.h"

namespace plat::ui {

// The box itself must not throw back into the event loop: a failure to show it is dropped.
void showException(const std::exception& e)
{
    try {
        // The one place where an exception's text becomes screen text: the tool's
        // exceptions carry Windows-1252, as the database and the platform word them.
        messageBoxes().showError(plat::text::Cp1252::fromBytes(std::string_view(e.what())).toQString());
    } catch (...) {
    }
}

void showUnknownException()
{
    try {
        messageBoxes().showError(QStringLiteral("Unknown error"));
    } catch (...) {
    }
}

} // namespace plat::ui
