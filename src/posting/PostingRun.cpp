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
    m_ui->EFecIni->acceptEntry();

    m_ui->Panel5->setVisible(true);
    Repaint();

    // The point the operator chose is found by its key: two points may share a name, and
    // the name alone would post the first of them. With nothing chosen the list stays
    // where it stands (the empty name matches no point), which after a connection is its
    // first point. Locate on the closed list is what reports a run before any connection.
    const plat::text::Cp1252 chosenKey = m_ui->Pto->keyValue();
    if (!chosenKey.empty())
        m_data.CPuntos.locate("PTVT_ID", chosenKey);
    else
        m_data.CPuntos.locate("PTVT_NOM", m_ui->Pto->text());

    const plat::text::Cp1252 statement = pos::db::sqlcontabiliza(
        m_ui->EFecIni->date(),
        pos::db::PointOfSaleKey{m_data.CPuntosPREF_PRE.asString(), m_data.CPuntosPTVT_ID.asString()},
        m_data.CborrarRunner);

    m_data.CRepArticulos.close();
    m_data.CRepArticulos.commandText = statement;
    m_data.CRepArticulos.open();

    m_ui->Panel5->setVisible(false);
    Repaint();

    auto& boxes = plat::ui::messageBoxes();
    if (m_data.CRepArticulos.isEmpty()) {
        boxes.showMessage(texts::kNothingPosted);
    } else if (const auto error = static_cast<int>(m_data.CRepArticulosERROR.asInteger()); error > 0) {
        // The grid is filled only once the operator has read the message.
        boxes.showMessage(texts::kPostingErrors);
        m_ui->DBGridEh1->setEnabled(true);
        m_data.CError.close();
        m_data.CError.commandText = pos::db::errorListing(m_data.CborrarRunner.fieldAsString(1), error);
        m_data.CError.open();
    } else if (const auto idc = static_cast<int>(m_data.CRepArticulosIDC.asInteger()); idc != 0) {
        m_data.Scontapend.paramByName("IDCNT").setAsInteger(idc);
        m_data.Scontapend.execProc();
        boxes.showMessage(texts::kVoucherGenerated);
    }

    m_data.CRepArticulos.close();
}

} // namespace pos::posting
