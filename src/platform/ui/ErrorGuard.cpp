#include "platform/ui/ErrorGuard.h"

#include <QMetaObject>
#include <QObject>
#include <QWidget>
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

void showLater(QObject* context, std::exception_ptr error)
{
    if (!error)
        return;
    // Tied to context: nothing is said of a control that is gone by then, or no longer
    // shown (its window closed with the refused text in it).
    QMetaObject::invokeMethod(
        context,
        [context, error] {
            if (auto* widget = qobject_cast<QWidget*>(context); widget && !widget->isVisible())
                return;
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                showException(e);
            } catch (...) {
                showUnknownException();
            }
        },
        Qt::QueuedConnection);
}

} // namespace plat::ui
