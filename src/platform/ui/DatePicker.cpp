#include "platform/ui/DatePicker.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/text/Text.h"

namespace plat::ui {

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool digit = !text.isEmpty() && text.front().isDigit();
    const bool separator = !text.isEmpty() && !text.front().isLetterOrNumber() && !text.front().isSpace();
    if (separator && movedOnByDigit_) {
        // The section was full and Qt has already moved on: this separator is that move.
        movedOnByDigit_ = false;
        event->accept();
        return;
    }
    const int before = currentSectionIndex();
    QDateEdit::keyPressEvent(event);
    movedOnByDigit_ = digit && currentSectionIndex() != before;
}

void DatePicker::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    movedOnByDigit_ = false;
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        setSelectedSection(sectionAt(0));
}

void configureDatePicker(QDateEdit* edit)
{
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(plat::text::shortDateFormat());
}

} // namespace plat::ui
