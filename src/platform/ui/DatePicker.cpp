#include "platform/ui/DatePicker.h"

#include <QDateEdit>

#include "platform/text/Text.h"

namespace plat::ui {

void configureDatePicker(QDateEdit* edit)
{
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(plat::text::shortDateFormat());
}

} // namespace plat::ui
