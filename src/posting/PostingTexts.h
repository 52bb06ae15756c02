#pragma once
// What the window's handlers say to the operator, in one place, as the operator reads it.
// Values from the database side (dates, the server's refusals, the database's name) are
// decoded by the handler that hands them over.
#include <QString>
#include <QStringList>

namespace pos::posting::texts {

// At creation, when the registry has no key for the suite's installation directory.
inline const QString kClaveNoEncontrada =
    QStringLiteral("No se encontró la Clave HKEY_LOCAL_MACHINE\\Software\\Veltro\\Tarnix2018\\Directorio");

// Outcome of a posting run.
inline const QString kNothingPosted = QStringLiteral("No se pudo contabilizar las facturas.");
// One CR between the sentences and no full stop after the second: the message box shows
// the CR as the line break, and the text is kept as the suite has always shown it.
inline const QString kPostingErrors = QStringLiteral("Se presentaron los siguientes errores en la contabilización:\r"
                                                     "Verifique la definición de la interfaz relacionada");
inline const QString kVoucherGenerated = QStringLiteral("Comprobante contable correctamente generado.");

// The message panel while the connection opens: head + company code + tail.
inline const QString kConnectingHead = QStringLiteral("Conectando a la base de datos ");
inline const QString kConnectingTail = QStringLiteral(" ...");

// The connection step refuses to send a field holding characters that the database's
// code page lacks (each would reach the server as "?"); `fields` are the labels of those
// fields, in the window's order.
inline const QString kFieldUsuario = QStringLiteral("Usuario");
inline const QString kFieldClave = QStringLiteral("Clave");
inline const QString kFieldCompania = QStringLiteral("Compañía");
inline QString unsendableCharacters(const QStringList& fields)
{
    const QString named = fields.size() == 1 ? fields.front()
                                             : fields.mid(0, fields.size() - 1).join(QStringLiteral(", ")) +
                                                   QStringLiteral(" y ") + fields.back();
    return QStringLiteral("No se conectó: ") +
           (fields.size() == 1 ? QStringLiteral("el campo ") + named + QStringLiteral(" tiene")
                               : QStringLiteral("los campos ") + named + QStringLiteral(" tienen")) +
           QStringLiteral(" caracteres que no se pueden enviar a la base de datos.");
}

// A save of the adjustment rates that the database did not take whole. `day` is the
// date the editor was opened for, `total` the changes the save sent (those of that day's
// editor), each refused change follows on a line of its own (ratesRefusedChange).
inline QString ratesNotSaved(const QString& day, int total)   // F5: all or nothing
{
    return QStringLiteral("No se guardaron las tarifas de ajuste del ") + day + QStringLiteral(": ") +
           (total == 1 ? QStringLiteral("el cambio no quedó guardado.")
                       : QStringLiteral("ninguno de los %1 cambios quedó guardado.").arg(total));
}
inline QString ratesPartlySaved(const QString& day, int refused, int total)   // F2: the rest committed
{
    const QString where = QStringLiteral(" en las tarifas de ajuste del ") + day;
    const QString head = total == 1     ? QStringLiteral("No se guardó el cambio") + where
                         : refused == 1 ? QStringLiteral("No se guardó 1 de los %1 cambios").arg(total) + where
                                        : QStringLiteral("No se guardaron %1 de los %2 cambios").arg(refused).arg(total) +
                                              where;
    return head + (refused < total ? QStringLiteral("; los demás quedaron guardados:") : QStringLiteral(":"));
}
// One refused change: what it was to do to which rate, and why it was refused.
inline const QString kRateDeletion = QStringLiteral("borrar");
inline const QString kRateUpdate = QStringLiteral("modificar");
inline const QString kRateInsertion = QStringLiteral("agregar");
inline QString ratesRefusedChange(const QString& action, const QString& rate, const QString& factor,
                                  const QString& reason)
{
    return QStringLiteral("\r") + action + QStringLiteral(" Porc ") + rate + QStringLiteral(", Factor ") + factor +
           QStringLiteral(": ") + reason;
}
// Why a change was refused, where the tool and not the server says it; the server's own
// words are shown as the server gave them.
inline const QString kRowChangedByAnother = QStringLiteral("otro usuario modificó o borró la fila");
inline QString rowMatchedSeveral(long long rows)
{
    return QStringLiteral("coincide con %1 filas guardadas").arg(rows);
}

// A connection to another database drops what the rates editor held from the one left
// behind; `from` is that database.
inline QString ratesOfOtherDatabaseDropped(const QString& from)
{
    return QStringLiteral("Se descartaron las tarifas de ajuste sin guardar, leídas de la base de datos ") + from +
           QStringLiteral(": no se guardan en otra base de datos.");
}

} // namespace pos::posting::texts
