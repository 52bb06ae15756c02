#pragma once
// The date picker is Qt's date edit with its calendar popup, showing the workstation's
// short date format.
#include <QDateEdit>
#include <QString>
#include <vector>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;

namespace plat::ui {

// Habits of the Windows date picker that Qt's date edit lacks:
// - Tab leaves the picker for the next control (Qt's would first walk the day, month and
//   year); coming in from the keyboard, from either side, the day is selected.
// - Digits typed always enter a whole date from its first part, wherever the operator
//   clicked or the cursor stands: "01122026" and "01.12.2026" both read as typed, with the
//   format's separators put in as each part fills (Qt's own editing ignores digits typed
//   after a click between the parts, and quietly turns 31.02 into 28.02).
// - What is shown is the date: a typed entry becomes the date once it is complete, or when
//   the operator leaves the picker, presses Enter, or a command asks for the date
//   (acceptEntry). An entry that is no date is refused: the picker shows its date again,
//   with the day selected, and the error box says "'31.02.2026' is not a valid date.".
// A format with month or day names keeps Qt's own editing.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr) : QDateEdit(parent) {}

    // Takes a date being typed: afterwards date() is what the picker shows. Throws
    // TextError "'<text>' is not a valid date" when the entry reads as no date;
    // the picker then shows its date again.
    void acceptEntry();

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    struct Part {
        int width;           // digits that fill it
        QString separator;   // the format's text after it (empty for the last part)
    };
    // The format's numeric parts in order; empty when the format has other sections.
    std::vector<Part> parts() const;
    bool typeDigit(QChar digit);
    void typeSeparator();
    void eraseDigit();
    QString entryText() const;
    void showEntry();
    void endEntry();          // shows the date again
    bool acceptEntryShowingRefusal();

    bool entering_ = false;
    std::vector<QString> digits_;   // per part
    std::size_t part_ = 0;          // the part being typed
    bool movedOnByDigit_ = false;   // the part before filled up: a separator now is that move
};

void configureDatePicker(QDateEdit* edit);

} // namespace plat::ui
