#include "platform/ui/ErrorGuard.h"

#include <QMetaObject>
#include <QObject>
#include <QWidget>
#include <string_view>

#include "platform/text/Cp1252.h"
#include "platform/text/TextError.h"
#include "platform/ui/MessageBox.h"

namespace plat::ui {

// The box itself must not throw back into the event loop: a failure to show it is dropped.
void showException(const std::exception& e)
{
    try {
        // The one place where an exception's text becomes screen text: the tool's
        // exceptions carry Windows-1252, as the database and Windows word them. The
        // whole text, a NUL in it included, shown as the symbol for one (a box would end
        // the line there, or show nothing).
        const auto* whole = dynamic_cast<const plat::text::TextError*>(&e);
        QString text = whole ? whole->text().toQString()
                             : plat::text::Cp1252::fromBytes(std::string_view(e.what())).toQString();
        text.replace(QChar(0), QChar(0x2400));
        messageBoxes().showError(text);
    } catch (...) {
    }
}

void showException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        try {
            messageBoxes().showError(QStringLiteral("Unknown error"));
        } catch (...) {
        }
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
            showException(error);
        },
        Qt::QueuedConnection);
}

} // namespace plat::ui
