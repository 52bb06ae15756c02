// The window's keys (F2 run, F5 rates editor, Esc close) and its closing.
#include "posting/Tfquellar.h"
#include "ui_fquellar.h"

namespace pos::posting {

using namespace plat::ui;

void Tfquellar::FormKeyDown(unsigned short& Key, ShiftState Shift)
{
    if (Shift & ssAlt)
        return;
    if (Shift & ssCtrl)
        return;
    if (Shift & ssShift)
        return;

    // Both commands work on what the controls show: a dropped-down list closes without
    // choosing, and a date still being typed is taken (or refused) before either command
    // has done anything.
    if (Key == VK_F2 || Key == VK_F5) {
        closeDroppedDownLists();
        ui_->EFecIni->acceptEntry();
    }

    // Three separate tests on a key that never changes: one press starts one command.
    if (Key == VK_F2) {
        // A save that refused changes stops the run: the operator reads of them first.
        if (rates_.shown() && !rates_.saveBeforeRun())
            return;
        // Also while the run button is still disabled.
        SpeedButton3Click();
    }
    if (Key == VK_F5) {
        if (rates_.shown())
            rates_.saveAndClose();
        else
            rates_.open(ui_->EFecIni->date());
    }
    if (Key == VK_ESCAPE)
        SpeedButton2Click();
}

void Tfquellar::SpeedButton2Click() { close(); }

void Tfquellar::FormClose(CloseAction& Action)
{
    data_.CRepArticulos.close();
    data_.CPuntos.close();
    Action = CloseAction::caFree;
}

} // namespace pos::posting
