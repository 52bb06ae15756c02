#pragma once
// The business suite's installation directory, from the registry.
#include "platform/ui/MessageBox.h"

#include <string>

namespace pos::config {

inline constexpr char kInstallKey[] = "\\Software\\Veltro\\Tarnix2018";
inline constexpr char kInstallValue[] = "Directorio";

// The value "Directorio" of HKEY_LOCAL_MACHINE\Software\Veltro\Tarnix2018, untouched
// (not trimmed, not expanded, not checked). When the key cannot be opened, tells the
// operator through boxes and gives an empty text; a missing or empty value gives an
// empty text without a word. A value that is not text lets the registry's
// "Invalid data type for 'Directorio'" through.
std::string diraplicacion(plat::ui::MessageBoxes& boxes);

} // namespace pos::config
