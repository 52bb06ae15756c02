#pragma once
// The business suite's installation directory, from the registry.
#include <QString>

namespace pos::config {

inline constexpr char16_t kInstallKey[] = u"\\Software\\Veltro\\Tarnix2018";
inline constexpr char16_t kInstallValue[] = u"Directorio";

// Where HKEY_LOCAL_MACHINE is read from on POSIX: the file this variable names, else
// /etc/contabilizar-pos/HKLM.reg. Empty on Windows, where the registry itself holds it.
inline constexpr char kLocalMachineHiveVariable[] = "CONTABILIZAR_POS_HKLM";
QString localMachineHivePath();

struct InstallDirLookup {
    enum class Outcome {
        Found,         // directory holds the value, possibly empty
        KeyNotFound,   // the key cannot be opened
        InvalidType,   // the value is not text; error says so
    };
    Outcome outcome = Outcome::Found;
    QString directory;
    QString error;
};

// The value "Directorio" of HKEY_LOCAL_MACHINE\Software\Veltro\Tarnix2018, untouched
// (not trimmed, not expanded, not checked); a missing or empty value is an empty
// directory. A value that is not text gives the registry's "Invalid data type for
// 'Directorio'". Whoever set the workstation up learns on stderr where a key that was
// not found was looked for; telling the operator is the caller's.
InstallDirLookup lookUpInstallDir();

} // namespace pos::config
