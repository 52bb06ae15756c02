// The posting run (F2 or the run button): post one day's cash sales of one point of sale
// and report the outcome. Nothing is caught here: an error stops the run where it is
// raised and the window's error guard shows it.
#include "posting/PostingTexts.h"
#include "posting/Tfquellar.h"
#include "ui_fquellar.h"

#include "db/Statements.h"
#include "platform/ui/MessageBox.h"

namespace pos::posting {

void Tfquellar::SpeedButton3Click()
{
    // The run button takes no focus: a date still being typed is taken (or refused) here.
    ui_->EFecIni->acceptEntry();

    ui_->Panel5->setVisible(true);
    Repaint();

    // The point the operator chose is found by its key: two points may share a name, and
    // the name alone would post the first of them. With nothing chosen the list stays
    // where it stands (the empty name matches no point), which after a connection is its
    // first point. Locate on the closed list is what reports a run before any connection.
    const plat::text::Cp1252 chosenKey = ui_->Pto->keyValue();
    if (!chosenKey.empty())
        data_.CPuntos.locate("PTVT_ID", chosenKey);
    else
        data_.CPuntos.locate("PTVT_NOM", ui_->Pto->text());

    const plat::text::Cp1252 statement = pos::db::sqlcontabiliza(
        ui_->EFecIni->date(),
        pos::db::PointOfSaleKey{data_.CPuntosPREF_PRE.asString(), data_.CPuntosPTVT_ID.asString()},
        data_.CborrarRunner);

    data_.CRepArticulos.close();
    data_.CRepArticulos.commandText = statement;
    data_.CRepArticulos.open();

    ui_->Panel5->setVisible(false);
    Repaint();

    auto& boxes = plat::ui::messageBoxes();
    if (data_.CRepArticulos.isEmpty()) {
        boxes.showMessage(texts::kNothingPosted);
    } else if (const auto error = static_cast<int>(data_.CRepArticulosERROR.asInteger()); error > 0) {
        // The grid is filled only once the operator has read the message.
        boxes.showMessage(texts::kPostingErrors);
        ui_->DBGridEh1->setEnabled(true);
        data_.CError.close();
        data_.CError.commandText = pos::db::errorListing(data_.CborrarRunner.fieldAsString(1), error);
        data_.CError.open();
    } else if (const auto idc = static_cast<int>(data_.CRepArticulosIDC.asInteger()); idc != 0) {
        data_.Scontapend.paramByName("IDCNT").setAsInteger(idc);
        data_.Scontapend.execProc();
        boxes.showMessage(texts::kVoucherGenerated);
    }

    data_.CRepArticulos.close();
}

} // namespace pos::posting
