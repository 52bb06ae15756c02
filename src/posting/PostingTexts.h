#pragma once
// What the window's handlers say to the operator, in one place. Windows-1252 bytes, as
// every other text of the tool; converted with plat::text::fromCp1252 at the screen.
#include <string>

namespace pos::posting::texts {

// At creation, when the registry has no key for the suite's installation directory.
inline constexpr char kClaveNoEncontrada[] =
    "No se encontr\xF3 la Clave HKEY_LOCAL_MACHINE\\Software\\Veltro\\Tarnix2018\\Directorio";

// Outcome of a posting run.
inline constexpr char kNothingPosted[] = "No se pudo contabilizar las facturas.";
// One CR between the sentences and no full stop after the second: the message box shows
// the CR as the line break, and the text is kept as the suite has always shown it.
inline constexpr char kPostingErrors[] =
    "Se presentaron los siguientes errores en la contabilizaci\xF3n:\r"
    "Verifique la definici\xF3n de la interfaz relacionada";
inline constexpr char kVoucherGenerated[] = "Comprobante contable correctamente generado.";

// The message panel while the connection opens: head + company code + tail.
inline constexpr char kConnectingHead[] = "Conectando a la base de datos ";
inline constexpr char kConnectingTail[] = " ...";

// A save of the adjustment rates that the database did not take whole. `day` is the
// date the editor was opened for, `total` the changes the save sent (those of that day's
// editor), each refused change follows on a line of its own (ratesRefusedChange).
inline std::string ratesNotSaved(const std::string& day, int total)   // F5: all or nothing
{
    return "No se guardaron las tarifas de ajuste del " + day + ": " +
           (total == 1 ? std::string("el cambio no qued\xF3 guardado.")
                       : "ninguno de los " + std::to_string(total) + " cambios qued\xF3 guardado.");
}
inline std::string ratesPartlySaved(const std::string& day, int refused, int total)   // F2: the rest committed
{
    const std::string where = " en las tarifas de ajuste del " + day;
    std::string head = total == 1     ? "No se guard\xF3 el cambio" + where
                       : refused == 1 ? "No se guard\xF3 1 de los " + std::to_string(total) + " cambios" + where
                                      : "No se guardaron " + std::to_string(refused) + " de los " +
                                            std::to_string(total) + " cambios" + where;
    return head + (refused < total ? "; los dem\xE1s quedaron guardados:" : ":");
}
// One refused change: what it was to do to which rate, and why it was refused.
inline constexpr char kRateDeletion[] = "borrar";
inline constexpr char kRateUpdate[] = "modificar";
inline constexpr char kRateInsertion[] = "agregar";
inline std::string ratesRefusedChange(const char* action, const std::string& rate, const std::string& factor,
                                      const std::string& reason)
{
    return std::string("\r") + action + " Porc " + rate + ", Factor " + factor + ": " + reason;
}
// Why a change was refused, where the tool and not the server says it; the server's own
// words are shown as the server gave them.
inline constexpr char kRowChangedByAnother[] = "otro usuario modific\xF3 o borr\xF3 la fila";
inline std::string rowMatchedSeveral(long long rows)
{
    return "coincide con " + std::to_string(rows) + " filas guardadas";
}

// A connection to another database drops what the rates editor held from the one left
// behind; `from` is that database.
inline std::string ratesOfOtherDatabaseDropped(const std::string& from)
{
    return "Se descartaron las tarifas de ajuste sin guardar, le\xED" "das de la base de datos " + from +
           ": no se guardan en otra base de datos.";
}

} // namespace pos::posting::texts
