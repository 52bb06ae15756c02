#include "config/InstallDir.h"

#include "platform/registry/Registry.h"
#include "platform/text/Cp1252.h"

#include <cstdio>
#include <stdexcept>

#include <QFile>

namespace pos::config {

QString localMachineHivePath()
{
    if (!plat::registry::kLocalMachineIsAHiveFile)
        return {};
    // Read at each lookup, so that a changed variable is seen as a changed registry would be.
    const QString env = qEnvironmentVariable(kLocalMachineHiveVariable);
    return env.isEmpty() ? QStringLiteral("/etc/contabilizar-pos/HKLM.reg") : env;
}

InstallDirLookup lookUpInstallDir()
{
    InstallDirLookup found;
    const QString hive = localMachineHivePath();
    plat::registry::Registry reg(plat::registry::KEY_READ);
    reg.setLocalMachineHive(QFile::encodeName(hive).toStdString());
    reg.setRootKey(plat::registry::HKEY_LOCAL_MACHINE);
    if (reg.OpenKey(kInstallKey, false)) {
        try {
            found.directory = QString::fromStdU16String(reg.ReadString(kInstallValue));
        } catch (const std::runtime_error& e) {
            found.outcome = InstallDirLookup::Outcome::InvalidType;
            found.error = plat::text::Cp1252(e.what()).toQString();
        }
        return found;
    }
    // The operator's box says what the suite's own tool says; where the key was looked
    // for, and how to point at another file, is for whoever set the workstation up.
    if (!hive.isEmpty()) {
        std::fprintf(stderr,
                     "contabilizar-pos: the key HKEY_LOCAL_MACHINE%s was looked for in %s and not found; "
                     "$%s names the registry export to read instead.\n",
                     qPrintable(QString::fromUtf16(kInstallKey)), QFile::encodeName(hive).constData(),
                     kLocalMachineHiveVariable);
        std::fflush(stderr);
    }
    found.outcome = InstallDirLookup::Outcome::KeyNotFound;
    return found;
}

} // namespace pos::config
