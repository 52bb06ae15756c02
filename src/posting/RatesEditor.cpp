// The closing-adjustment rates editor: F5 replaces the day's rates by the three defaults
// in the panel "Tarifas"; F5 again saves all or nothing; F2 saves what the database takes
// before the posting run. A save the database does not take whole is said, and what it
// refused is dropped with the editor, never sent again.
#include "posting/PostingTexts.h"
#include "posting/Tfquellar.h"
#include "ui_fquellar.h"

#include "db/DefaultRates.h"
#include "db/Statements.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageBox.h"

namespace pos::posting {

using plat::data::ClientDataSet;

namespace {

QString shown(const plat::sql::Value& v)
{
    return v.null ? QStringLiteral("-") : plat::data::normalise(v, plat::data::FieldKind::String).text.toQString();
}

// The day as the operator sees it in the date picker.
QString shownDay(const QDate& day)
{
    return plat::text::dateToStr(day).toQString();
}

} // namespace

void Tfquellar::openRatesEditor()
{
    const QDate day = m_ui->EFecIni->date();
    m_data.CAjuste.setFilter(pos::db::ratesOfDay(day));
    m_data.CAjuste.setFiltered(true);
    if (!m_data.CAjuste.active()) {
        m_data.CAjuste.open();
        // Opening on a closed connection opens it with the parameters it holds now.
        ratesDatabase_ = m_data.Tarnix->database();
    }

    // Every row of the day goes: stored ones become pending deletions, insertions left
    // from an earlier opening are dropped. Other days are never shown, so never touched.
    pos::db::replaceWithDefaultRates(m_data, day);

    ratesDay_ = day;
    m_ui->AdvPanel1->setVisible(true);
}

// One line for each change a save refused: which rate, and why.
QString Tfquellar::refusedRates(const ClientDataSet::ApplyOutcome& outcome) const
{
    using Refusal = ClientDataSet::Refusal;
    QString out;
    for (const Refusal& r : outcome.refused) {
        const QString& action = r.change == Refusal::Change::Deletion ? texts::kRateDeletion
                                : r.change == Refusal::Change::Update ? texts::kRateUpdate
                                                                      : texts::kRateInsertion;
        const QString why = r.why == Refusal::Why::RowChanged    ? texts::kRowChangedByAnother
                            : r.why == Refusal::Why::SeveralRows ? texts::rowMatchedSeveral(r.rowsMatched)
                                                                 : r.serverText.toQString();
        out += texts::ratesRefusedChange(
            action, shown(r.row.at(static_cast<std::size_t>(m_data.CAjusteAJCI_PORC.index()))),
            shown(r.row.at(static_cast<std::size_t>(m_data.CAjusteAJCI_FACTOR.index()))), why);
    }
    return out;
}

void Tfquellar::saveAndCloseRates()
{
    const ClientDataSet::ApplyOutcome outcome = m_data.CAjuste.applyUpdates(0);
    // A refused row has rolled the whole save back. The operator is told so over the
    // editor, then the editor closes as after any save: keeping it would only offer the
    // same refused changes again, and the next F5 reads the day afresh.
    if (!outcome.refused.empty())
        plat::ui::messageBoxes().showError(texts::ratesNotSaved(shownDay(ratesDay_), outcome.changes) +
                                           refusedRates(outcome));
    m_ui->AdvPanel1->setVisible(false);
    m_data.CAjuste.close();
}

bool Tfquellar::saveRatesBeforeRun()
{
    // Saved before the editor hides: a save that fails (the connection lost, a typed value
    // refused) raises and leaves it shown with its changes, so the next F2 saves them
    // before its run instead of running without them.
    const ClientDataSet::ApplyOutcome outcome = m_data.CAjuste.applyUpdates(-1);
    m_ui->AdvPanel1->setVisible(false);
    if (outcome.refused.empty())
        return true;
    // What was accepted is committed. The refused changes go with the dataset, so that no
    // later save sends them again (a refused deletion could then remove a row that the
    // operator never saw); and the run does not start, so the operator learns of them
    // before posting.
    m_data.CAjuste.close();
    plat::ui::messageBoxes().showError(
        texts::ratesPartlySaved(shownDay(ratesDay_), static_cast<int>(outcome.refused.size()), outcome.changes) +
        refusedRates(outcome));
    return false;
}

} // namespace pos::posting
