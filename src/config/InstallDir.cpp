#include "config/InstallDir.h"

#include "config/ConfigTexts.h"
#include "platform/registry/Registry.h"

#include <cstdio>

namespace pos::config {

std::string diraplicacion(plat::ui::MessageBoxes& boxes)
{
    plat::registry::Registry reg(plat::registry::KEY_READ);
    reg.setRootKey(plat::registry::HKEY_LOCAL_MACHINE);
    if (reg.OpenKey(kInstallKey, false))
        return reg.ReadString(kInstallValue);
    // The box says what the suite's own tool says; where the key was looked for, and how
    // to point at another file, is for whoever set the workstation up.
    const std::string hive = plat::registry::localMachineHivePath();
    if (!hive.empty()) {
        std::fprintf(stderr,
                     "contabilizar-pos: the key HKEY_LOCAL_MACHINE%s was looked for in %s and not found; "
                     "$%s names the registry export to read instead.\n",
                     kInstallKey, hive.c_str(), plat::registry::kLocalMachineHiveVariable);
        std::fflush(stderr);
    }
    boxes.showMessage(texts::kClaveNoEncontrada);
    return {};
}

} // namespace pos::config
