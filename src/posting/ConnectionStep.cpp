// The connection step: leaving the company code with user and password filled opens the
// company's database and readies the window for posting.
#include "posting/PostingTexts.h"
#include "posting/Tfquellar.h"

#include <QDate>

#include "platform/text/Text.h"
#include "platform/ui/MessageBox.h"

namespace pos::posting {

void Tfquellar::CiaExit()
{
    // In this order, stopping at the first empty one; blanks count as filled.
    const QString company = Cia->text();
    if (company.isEmpty())
        return;
    const QString user = Tusua->text();
    if (user.isEmpty())
        return;
    const QString password = TClave->text();
    if (password.isEmpty())
        return;

    Panel5->setCaption(plat::text::fromCp1252(texts::kConnectingHead) + company +
                       plat::text::fromCp1252(texts::kConnectingTail));
    Panel5->setVisible(true);
    Repaint();

    Tarnix->setConnected(false);
    // The setter replaces each entry in its place, so "password" takes the preset
    // "Password" line's position and the list keeps its order.
    Tarnix->params.setValue("Database",
                            plat::text::toCp1252(Servidor->currentText() + QStringLiteral("/datos/") +
                                                 company + QStringLiteral("/tarnix.fdb")));
    Tarnix->params.setValue("User_Name", plat::text::toCp1252(user));
    Tarnix->params.setValue("password", plat::text::toCp1252(password));
    // Before the attempt: a failed one leaves these parameters for the next access, which
    // opens the connection by itself.
    leaveDatabase(Tarnix->database());
    Tarnix->setConnected(true);

    EFecIni->setEnabled(true);
    EFecIni->setDate(QDate::currentDate());
    // Read once for each database: the same database again keeps the list it gave.
    if (!CPuntos.active()) {
        CPuntos.open();
        pointsDatabase_ = Tarnix->database();
    }
    Panel5->setVisible(false);
    EFecIni->setFocus();
    SpeedButton3->setEnabled(true);
}

// Drops what the window read from another database than `next`: the list of points, so
// that it is read again from `next`, and the rates editor with whatever it held unsaved,
// which would otherwise be saved to `next` (its deletions could even remove rows there
// that match the other company's by chance). The same database keeps both.
void Tfquellar::leaveDatabase(const std::string& next)
{
    if (CPuntos.active() && pointsDatabase_ != next)
        CPuntos.close();
    if (CAjuste.active() && ratesDatabase_ != next) {
        const bool unsaved = CAjuste.changeCount() > 0 || CAjuste.modified();
        AdvPanel1->setVisible(false);
        CAjuste.close();
        if (unsaved)
            plat::ui::messageBoxes().showMessage(texts::ratesOfOtherDatabaseDropped(ratesDatabase_));
    }
}

} // namespace pos::posting
