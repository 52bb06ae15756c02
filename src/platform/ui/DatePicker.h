#pragma once
// The date picker is Qt's date edit with its calendar popup, showing the workstation's
// short date format.
class QDateEdit;

namespace plat::ui {

void configureDatePicker(QDateEdit* edit);

} // namespace plat::ui
