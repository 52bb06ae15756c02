// The closing-adjustment rates editor: F5 replaces the day's rates by the three defaults
// in the panel "Tarifas"; F5 again saves all or nothing; F2 saves what the database takes
// before the posting run. A save the database does not take whole is said, and what it
// refused is dropped with the editor, never sent again.
#include "posting/PostingTexts.h"
#include "posting/Tfquellar.h"
#include "ui_fquellar.h"

#include "db/DefaultRates.h"
#include "db/Statements.h"
#include "platform/data/DatabaseError.h"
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

// One line for each change the last save refused: which rate, and why.
QString Tfquellar::refusedRates() const
{
    QString out;
    for (const ClientDataSet::Refusal& r : m_data.CAjuste.lastRefusals()) {
        const QString& action = r.change == ClientDataSet::Refusal::Change::Deletion ? texts::kRateDeletion
                                : r.change == ClientDataSet::Refusal::Change::Update ? texts::kRateUpdate
                                                                                      : texts::kRateInsertion;
        const QString why = r.why == ClientDataSet::Refusal::Why::RowChanged    ? texts::kRowChangedByAnother
                            : r.why == ClientDataSet::Refusal::Why::SeveralRows ? texts::rowMatchedSeveral(r.rowsMatched)
                                                                                : r.reason().toQString();
        out += texts::ratesRefusedChange(
            action, shown(r.row.at(static_cast<std::size_t>(m_data.CAjusteAJCI_PORC.index()))),
            shown(r.row.at(static_cast<std::size_t>(m_data.CAjusteAJCI_FACTOR.index()))), why);
    }
    return out;
}

void Tfquellar::saveAndCloseRates()
{
    m_data.CAjuste.applyUpdates(0);
    // A refused row has rolled the whole save back. The operator is told so over the
    // editor, then the editor closes as after any save: keeping it would only offer the
    // same refused changes again, and the next F5 reads the day afresh.
    if (m_data.CAjuste.lastRefusalCount() > 0)
        plat::ui::messageBoxes().showError(
            texts::ratesNotSaved(shownDay(ratesDay_), m_data.CAjuste.lastChangeCount()) + refusedRates());
    m_ui->AdvPanel1->setVisible(false);
    m_data.CAjuste.close();
}

void Tfquellar::saveRatesBeforeRun()
{
    // Saved before the editor hides: a save that fails (the connection lost, a typed value
    // refused) leaves it shown with its changes, so the next F2 saves them before its run
    // instead of running without them.
    m_data.CAjuste.applyUpdates(-1);
    m_ui->AdvPanel1->setVisible(false);
    if (m_data.CAjuste.lastRefusalCount() == 0)
        return;
    // What was accepted is committed. The refused changes go with the dataset, so that no
    // later save sends them again (a refused deletion could then remove a row that the
    // operator never saw); and the run does not start, so the operator learns of them
    // before posting.
    const QString text = texts::ratesPartlySaved(shownDay(ratesDay_), m_data.CAjuste.lastRefusalCount(),
                                                 m_data.CAjuste.lastChangeCount()) +
                         refusedRates();
    m_data.CAjuste.close();
    // An error like any other the save raises, so it carries the code page of our errors.
    throw plat::data::DatabaseError(plat::text::Cp1252::fromQString(text));
}

} // namespace pos::posting
