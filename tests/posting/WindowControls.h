#pragma once
// The main window's controls as tests and benchmarks reach them: each looked up once by
// its object name, so that nothing outside the window needs its generated layout class.
// A control missing from the layout, or of another class, stops the lookup by name.
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <stdexcept>
#include <string>

#include "platform/ui/BevelPanel.h"
#include "platform/ui/CaptionPanel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/FlatComboBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/SpeedButton.h"

namespace postest {

class WindowControls {
    const QWidget& window_;   // first: the lookups below run in declaration order

    template <class T> T* find(const char* name) const
    {
        T* found = window_.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            throw std::logic_error(std::string("the window has no control ") + name + " of the expected class");
        return found;
    }

public:
    explicit WindowControls(const QWidget& window) : window_(window) {}

    plat::ui::BevelPanel* const Panel2 = find<plat::ui::BevelPanel>("Panel2");
    QLabel* const Label2 = find<QLabel>("Label2");
    plat::ui::GroupBox* const GroupBox1 = find<plat::ui::GroupBox>("GroupBox1");
    QLabel* const Label5 = find<QLabel>("Label5");
    plat::ui::FlatComboBox* const Servidor = find<plat::ui::FlatComboBox>("Servidor");
    QLabel* const Label8 = find<QLabel>("Label8");
    QLineEdit* const Tusua = find<QLineEdit>("Tusua");
    QLabel* const Label9 = find<QLabel>("Label9");
    QLineEdit* const TClave = find<QLineEdit>("TClave");
    QLabel* const Label6 = find<QLabel>("Label6");
    QLineEdit* const Cia = find<QLineEdit>("Cia");
    plat::ui::GroupBox* const GroupBox2 = find<plat::ui::GroupBox>("GroupBox2");
    QLabel* const Label4 = find<QLabel>("Label4");
    plat::ui::DatePicker* const EFecIni = find<plat::ui::DatePicker>("EFecIni");
    QLabel* const Label7 = find<QLabel>("Label7");
    plat::ui::LookupComboBox* const Pto = find<plat::ui::LookupComboBox>("Pto");
    plat::ui::BevelPanel* const Panel3 = find<plat::ui::BevelPanel>("Panel3");
    plat::ui::DataGrid* const DBGridEh1 = find<plat::ui::DataGrid>("DBGridEh1");
    plat::ui::BevelPanel* const Panel1 = find<plat::ui::BevelPanel>("Panel1");
    plat::ui::SpeedButton* const SpeedButton3 = find<plat::ui::SpeedButton>("SpeedButton3");
    plat::ui::SpeedButton* const SpeedButton2 = find<plat::ui::SpeedButton>("SpeedButton2");
    plat::ui::BevelPanel* const Panel5 = find<plat::ui::BevelPanel>("Panel5");
    plat::ui::CaptionPanel* const AdvPanel1 = find<plat::ui::CaptionPanel>("AdvPanel1");
    plat::ui::DataGrid* const DBGridEh2 = find<plat::ui::DataGrid>("DBGridEh2");
    plat::ui::DbNavigator* const DBNavigator1 = find<plat::ui::DbNavigator>("DBNavigator1");
};

} // namespace postest
