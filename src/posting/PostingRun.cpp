// The posting run (F2 or the run button): post one day's cash sales of one point of sale
// and report the outcome. Nothing is caught here: an error stops the run where it is
// raised and the window's error guard shows it.
#include "posting/PostingTexts.h"
#include "posting/Tfquellar.h"

#include "db/Statements.h"
#include "platform/ui/MessageBox.h"

namespace pos::posting {

void Tfquellar::SpeedButton3Click()
{
    // The run button takes no focus: a date still being typed is taken (or refused) here.
    EFecIni->acceptEntry();

    Panel5->setVisible(true);
    Repaint();

    // The point the operator chose is found by its key: two points may share a name, and
    // the name alone would post the first of them. With nothing chosen the list stays
    // where it stands (the empty name matches no point), which after a connection is its
    // first point. Locate on the closed list is what reports a run before any connection.
    const std::string chosenKey = Pto->keyValue();
    if (!chosenKey.empty())
        CPuntos.locate("PTVT_ID", chosenKey);
    else
        CPuntos.locate("PTVT_NOM", Pto->text());

    const std::string statement = pos::db::sqlcontabiliza(
        EFecIni->date(), pos::db::PointOfSaleKey{CPuntosPREF_PRE.asString(), CPuntosPTVT_ID.asString()},
        CborrarRunner);

    CRepArticulos.close();
    CRepArticulos.commandText = statement;
    CRepArticulos.open();

    Panel5->setVisible(false);
    Repaint();

    auto& boxes = plat::ui::messageBoxes();
    if (CRepArticulos.isEmpty()) {
        boxes.showMessage(texts::kNothingPosted);
    } else if (const auto error = static_cast<int>(CRepArticulosERROR.asInteger()); error > 0) {
        // The grid is filled only once the operator has read the message.
        boxes.showMessage(texts::kPostingErrors);
        DBGridEh1->setEnabled(true);
        CError.close();
        CError.commandText = pos::db::errorListing(CborrarRunner.fieldAsString(1), error);
        CError.open();
    } else if (const auto idc = static_cast<int>(CRepArticulosIDC.asInteger()); idc != 0) {
        Scontapend.paramByName("IDCNT").setAsInteger(idc);
        Scontapend.execProc();
        boxes.showMessage(texts::kVoucherGenerated);
    }

    CRepArticulos.close();
}

} // namespace pos::posting
