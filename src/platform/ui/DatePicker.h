#pragma once
// The date picker is Qt's date edit with its calendar popup, showing the workstation's
// short date format.
#include <QDateEdit>

class QFocusEvent;
class QKeyEvent;

namespace plat::ui {

// Habits of the platform's date picker that Qt's date edit lacks: Tab leaves the picker
// for the next control (Qt's would first walk the day, month and year); coming in from the
// keyboard, from either side, the first part of the date is selected, ready to be typed
// over; and a date typed with its separators ("20.01.2003") reads as typed (Qt's already
// moves on once a part is full, and would take the separator as one more move).
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr) : QDateEdit(parent) {}

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool movedOnByDigit_ = false;
};

void configureDatePicker(QDateEdit* edit);

} // namespace plat::ui
