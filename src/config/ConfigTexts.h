#pragma once
// The operator-visible texts of the start-up lookup, as Windows-1252 bytes.

namespace pos::config::texts {

inline constexpr char kClaveNoEncontrada[] =
    "No se encontr\xF3 la Clave HKEY_LOCAL_MACHINE\\Software\\Veltro\\Tarnix2018\\Directorio";

} // namespace pos::config::texts
