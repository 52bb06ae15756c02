#include "platform/ui/DatePicker.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "platform/text/Text.h"
#include "platform/text/TextError.h"
#include "platform/ui/ErrorGuard.h"

namespace plat::ui {

std::vector<DatePicker::Part> DatePicker::parts() const
{
    // Day, month and year as numbers (d, dd, M, MM, yy, yyyy) with plain text between
    // them; anything else (names of months or days, times, text before the first part)
    // leaves the editing to Qt.
    std::vector<Part> out;
    const QString format = displayFormat();
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == u'\'')
            return {};
        if (c.isLetter()) {
            qsizetype run = 1;
            while (i + run < format.size() && format[i + run] == c)
                ++run;
            const bool numeric = ((c == u'd' || c == u'M') && run <= 2) || (c == u'y' && (run == 2 || run == 4));
            if (!numeric)
                return {};
            out.push_back({c == u'y' ? int(run) : 2, QString()});
            i += run;
        } else {
            if (out.empty())
                return {};
            out.back().separator += c;
            ++i;
        }
    }
    if (out.size() != 3 || !out.back().separator.isEmpty())
        return {};
    return out;
}

QString DatePicker::entryText() const
{
    const std::vector<Part> p = parts();
    QString text;
    for (std::size_t i = 0; i < part_; ++i)
        text += digits_[i] + p[i].separator;
    return text + digits_[part_];
}

void DatePicker::showEntry()
{
    QLineEdit* edit = lineEdit();
    const QSignalBlocker quiet(edit);
    edit->setText(entryText());
    edit->setCursorPosition(int(edit->text().size()));
}

void DatePicker::endEntry()
{
    entering_ = false;
    movedOnByDigit_ = false;
    QLineEdit* edit = lineEdit();
    const QSignalBlocker quiet(edit);
    edit->setText(textFromDateTime(dateTime()));
}

bool DatePicker::typeDigit(QChar digit)
{
    const std::vector<Part> p = parts();
    if (!entering_) {
        entering_ = true;
        digits_.assign(p.size(), QString());
        part_ = 0;
    }
    movedOnByDigit_ = false;
    digits_[part_] += digit;
    const bool full = digits_[part_].size() >= p[part_].width;
    if (full && part_ + 1 == p.size())
        return true;
    if (full) {
        ++part_;
        movedOnByDigit_ = true;
    }
    showEntry();
    return false;
}

void DatePicker::typeSeparator()
{
    if (!entering_)
        return;
    if (movedOnByDigit_) {
        // The part was full and the entry has already moved on: this separator is that move.
        movedOnByDigit_ = false;
        return;
    }
    if (digits_[part_].isEmpty() || part_ + 1 == digits_.size())
        return;
    ++part_;
    showEntry();
}

void DatePicker::eraseDigit()
{
    movedOnByDigit_ = false;
    if (digits_[part_].isEmpty() && part_ > 0)
        --part_;
    digits_[part_].chop(1);
    if (part_ == 0 && digits_[0].isEmpty())
        endEntry();
    else
        showEntry();
}

void DatePicker::acceptEntry()
{
    if (!entering_)
        return;
    // A separator put in after a full part is not part of what was typed.
    if (digits_[part_].isEmpty() && part_ > 0)
        --part_;
    const QString typed = entryText();
    endEntry();
    setSelectedSection(sectionAt(0));
    // Read as the short date format reads everywhere else (a two-digit year, two numbers
    // for a day of this year); a date the picker cannot hold is no date either.
    const plat::text::Cp1252 text = plat::text::Cp1252::fromQString(typed);
    const QDate date = plat::text::strToDate(text);
    if (date < minimumDate() || date > maximumDate())
        throw plat::text::TextError("'" + text + "' is not a valid date");
    setDate(date);
    setSelectedSection(sectionAt(0));
}

bool DatePicker::acceptEntryShowingRefusal()
{
    return guarded([this] { acceptEntry(); });
}

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const QChar c = text.size() == 1 ? text.front() : QChar();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && !parts().empty()) {
        if (c.isDigit()) {
            if (typeDigit(c))
                acceptEntryShowingRefusal();
            event->accept();
            return;
        }
        if (c.isPrint() && !c.isLetterOrNumber()) {
            typeSeparator();
            event->accept();
            return;
        }
        if (entering_ && event->key() == Qt::Key_Backspace) {
            eraseDigit();
            event->accept();
            return;
        }
    }
    // Any other key (Enter, the arrows, the calendar's keys) first settles the entry.
    if (entering_ && !acceptEntryShowingRefusal()) {
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DatePicker::mousePressEvent(QMouseEvent* event)
{
    if (entering_ && !acceptEntryShowingRefusal()) {
        event->accept();
        return;
    }
    QDateEdit::mousePressEvent(event);
}

void DatePicker::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    movedOnByDigit_ = false;
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        setSelectedSection(sectionAt(0));
}

void DatePicker::focusOutEvent(QFocusEvent* event)
{
    if (entering_) {
        // Leaving settles the entry. A refusal is shown once the focus has landed, and the
        // focus comes back here so that the operator types the date again.
        try {
            acceptEntry();
        } catch (const std::exception&) {
            QTimer::singleShot(0, this, [this, refusal = std::current_exception()] {
                if (!isVisible())
                    return;
                setFocus(Qt::OtherFocusReason);
                guarded([&] { std::rethrow_exception(refusal); });
            });
        }
    }
    QDateEdit::focusOutEvent(event);
}

QValidator::State DatePicker::validate(QString& input, int& pos) const
{
    // An entry being typed is ours to read; Qt would correct it on its way.
    return entering_ ? QValidator::Intermediate : QDateEdit::validate(input, pos);
}

void DatePicker::fixup(QString& input) const
{
    if (!entering_)
        QDateEdit::fixup(input);
}

void configureDatePicker(QDateEdit* edit)
{
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(plat::text::shortDateFormat());
    // Not even the calendar offers a day that the format would show as another one.
    const auto [first, last] = plat::text::datesTheFormatShows();
    edit->setDateRange(std::max(first, edit->minimumDate()), std::min(last, edit->maximumDate()));
}

} // namespace plat::ui
