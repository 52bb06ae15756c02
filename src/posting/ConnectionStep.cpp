// The connection step: leaving the company code with user and password filled opens the
// company's database and readies the window for posting.
#include "posting/PostingTexts.h"
#include "posting/Tfquellar.h"
#include "ui_fquellar.h"

#include <QDate>
#include <QStringList>

#include <utility>

#include "platform/text/Text.h"
#include "platform/ui/MessageBox.h"

namespace pos::posting {

void Tfquellar::CiaExit()
{
    // In this order, stopping at the first empty one; blanks count as filled.
    const QString company = ui_->Cia->text();
    if (company.isEmpty())
        return;
    const QString user = ui_->Tusua->text();
    if (user.isEmpty())
        return;
    const QString password = ui_->TClave->text();
    if (password.isEmpty())
        return;

    // Sent, a character that the database's code page lacks would arrive as "?": the
    // path would name another company's folder, a password would fail. Say which field
    // holds one, and leave everything as it was, an open connection included. The server
    // entry needs no look: it was read from the code page.
    using plat::text::Cp1252;
    QStringList unsendable;
    for (const auto& [text, field] : {std::pair{&user, &texts::kFieldUsuario}, std::pair{&password, &texts::kFieldClave},
                                      std::pair{&company, &texts::kFieldCompania}})
        if (!Cp1252::holds(*text))
            unsendable.append(*field);
    if (!unsendable.isEmpty()) {
        plat::ui::messageBoxes().showMessage(texts::unsendableCharacters(unsendable));
        return;
    }

    ui_->Panel5->setCaption(texts::kConnectingHead + company + texts::kConnectingTail);
    ui_->Panel5->setVisible(true);
    Repaint();

    data_.Tarnix->setConnected(false);
    // The setter replaces each entry in its place, so "password" takes the preset
    // "Password" line's position and the list keeps its order.
    data_.Tarnix->params.setValue("Database", Cp1252::fromQString(ui_->Servidor->currentText() +
                                                                   QStringLiteral("/datos/") + company +
                                                                   QStringLiteral("/tarnix.fdb")));
    data_.Tarnix->params.setValue("User_Name", Cp1252::fromQString(user));
    data_.Tarnix->params.setValue("password", Cp1252::fromQString(password));
    // Before the attempt: a failed one leaves these parameters for the next access, which
    // opens the connection by itself.
    leaveDatabase(data_.Tarnix->database());
    data_.Tarnix->setConnected(true);

    ui_->EFecIni->setEnabled(true);
    ui_->EFecIni->setDate(QDate::currentDate());
    // Read once for each database: the same database again keeps the list it gave.
    if (!data_.CPuntos.active()) {
        data_.CPuntos.open();
        pointsDatabase_ = data_.Tarnix->database();
    }
    ui_->Panel5->setVisible(false);
    ui_->EFecIni->setFocus();
    ui_->SpeedButton3->setEnabled(true);
}

// Drops what the window read from another database than `next`: the list of points, so
// that it is read again from `next`, and the rates editor with whatever it held unsaved,
// which would otherwise be saved to `next` (its deletions could even remove rows there
// that match the other company's by chance). The same database keeps both.
void Tfquellar::leaveDatabase(const plat::text::Cp1252& next)
{
    if (data_.CPuntos.active() && pointsDatabase_ != next)
        data_.CPuntos.close();
    rates_.leaveFor(next);
}

} // namespace pos::posting
