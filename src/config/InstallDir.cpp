#include "config/InstallDir.h"

#include "config/ConfigTexts.h"
#include "platform/registry/Registry.h"

namespace pos::config {

std::string diraplicacion(plat::ui::MessageBoxes& boxes)
{
    plat::registry::Registry reg(plat::registry::KEY_READ);
    reg.setRootKey(plat::registry::HKEY_LOCAL_MACHINE);
    if (reg.OpenKey(kInstallKey, false))
        return reg.ReadString(kInstallValue);
    boxes.showMessage(texts::kClaveNoEncontrada);
    return {};
}

} // namespace pos::config
