// The connection step: leaving the company code with user and password filled opens the
// company's database and readies the window for posting.
#include "posting/PostingTexts.h"
#include "posting/Tfquellar.h"

#include <QDate>

#include "platform/text/Text.h"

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
    Tarnix->setConnected(true);

    EFecIni->setEnabled(true);
    EFecIni->setDate(QDate::currentDate());
    // Opened once for the window's life: a later connection keeps the first list.
    CPuntos.open();
    Panel5->setVisible(false);
    EFecIni->setFocus();
    SpeedButton3->setEnabled(true);
}

} // namespace pos::posting
