#pragma once
// What the window's handlers say to the operator, in one place. Windows-1252 bytes, as
// every other text of the tool; converted with plat::text::fromCp1252 at the screen.
#include <string>

namespace pos::posting::texts {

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

// A save of the adjustment rates that the database did not take whole. `count` is how
// many changes (rows to delete or to insert) were left unsaved, `reason` the server's
// word on the first one it refused.
inline std::string ratesNotSaved(int count, const std::string& reason)
{
    if (count == 1)
        return "No se guard\xF3 1 cambio en las tarifas de ajuste: " + reason;
    return "No se guardaron " + std::to_string(count) + " cambios en las tarifas de ajuste: " + reason;
}

} // namespace pos::posting::texts
