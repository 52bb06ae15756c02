#include "config/InstallDir.h"

#include "platform/registry/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace pos::config {

std::string localMachineHivePath()
{
#ifdef _WIN32
    return {};
#else
    // Read at each lookup, so that a changed variable is seen as a changed registry would be.
    const char* env = std::getenv(kLocalMachineHiveVariable);
    return env && *env ? env : "/etc/contabilizar-pos/HKLM.reg";
#endif
}

InstallDirLookup lookUpInstallDir()
{
    InstallDirLookup found;
    const std::string hive = localMachineHivePath();
    plat::registry::Registry reg(plat::registry::KEY_READ);
    reg.setLocalMachineHive(hive);
    reg.setRootKey(plat::registry::HKEY_LOCAL_MACHINE);
    if (reg.OpenKey(kInstallKey, false)) {
        try {
            found.directory = reg.ReadString(kInstallValue);
        } catch (const std::runtime_error& e) {
            found.outcome = InstallDirLookup::Outcome::InvalidType;
            found.error = e.what();
        }
        return found;
    }
    // The operator's box says what the suite's own tool says; where the key was looked
    // for, and how to point at another file, is for whoever set the workstation up.
    if (!hive.empty()) {
        std::fprintf(stderr,
                     "contabilizar-pos: the key HKEY_LOCAL_MACHINE%s was looked for in %s and not found; "
                     "$%s names the registry export to read instead.\n",
                     kInstallKey, hive.c_str(), kLocalMachineHiveVariable);
        std::fflush(stderr);
    }
    found.outcome = InstallDirLookup::Outcome::KeyNotFound;
    return found;
}

} // namespace pos::config
