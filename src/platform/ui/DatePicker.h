#pragma once
// The date picker is Qt's date edit with its calendar popup, showing the workstation's
// short date format.
#include <QDateEdit>

namespace plat::ui {

// Tab leaves the picker for the next control, as the platform's date picker does; Qt's
// own date edit would first walk its day, month and year sections.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr) : QDateEdit(parent) {}

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

void configureDatePicker(QDateEdit* edit);

} // namespace plat::ui
