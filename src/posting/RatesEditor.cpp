#include "posting/RatesEditor.h"

#include "db/DataComponents.h"
#include "db/DefaultRates.h"
#include "db/Statements.h"
#include "platform/text/Text.h"
#include "platform/ui/CaptionPanel.h"
#include "platform/ui/MessageBox.h"
#include "posting/PostingTexts.h"

namespace pos::posting {

using plat::data::ClientDataSet;

namespace {

QString shownValue(const plat::sql::Value& v)
{
    return v.null ? QStringLiteral("-") : plat::data::normalise(v, plat::data::FieldKind::String).text.toQString();
}

// The day as the operator sees it in the date picker.
QString shownDay(const QDate& day)
{
    return plat::text::dateToStr(day).toQString();
}

} // namespace

RatesEditor::RatesEditor(plat::ui::CaptionPanel& panel, pos::db::DataComponents& data) : panel_(panel), data_(data) {}

bool RatesEditor::shown() const
{
    return panel_.isVisibleTo(panel_.window());
}

void RatesEditor::open(const QDate& day)
{
    data_.CAjuste.setFilter(pos::db::ratesOfDay(day));
    data_.CAjuste.setFiltered(true);
    if (!data_.CAjuste.active()) {
        data_.CAjuste.open();
        // Opening on a closed connection opens it with the parameters it holds now.
        database_ = data_.Tarnix->database();
    }
    // Every row of the day goes: stored ones become pending deletions, insertions left
    // from an earlier opening are dropped. Other days are never shown, so never touched.
    pos::db::replaceWithDefaultRates(data_, day);
    day_ = day;
    panel_.setVisible(true);
}

// One line for each change a save refused: which rate, and why.
QString RatesEditor::refusedRates(const ClientDataSet::ApplyOutcome& outcome) const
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
            action, shownValue(r.row.at(static_cast<std::size_t>(data_.CAjusteAJCI_PORC.index()))),
            shownValue(r.row.at(static_cast<std::size_t>(data_.CAjusteAJCI_FACTOR.index()))), why);
    }
    return out;
}

void RatesEditor::saveAndClose()
{
    const ClientDataSet::ApplyOutcome outcome = data_.CAjuste.applyUpdates(0);
    // A refused row has rolled the whole save back. The operator is told so over the
    // editor, then the editor closes as after any save: keeping it would only offer the
    // same refused changes again, and the next F5 reads the day afresh.
    if (!outcome.refused.empty())
        plat::ui::messageBoxes().showError(texts::ratesNotSaved(shownDay(day_), outcome.changes) +
                                           refusedRates(outcome));
    panel_.setVisible(false);
    data_.CAjuste.close();
}

bool RatesEditor::saveBeforeRun()
{
    // Saved before the editor hides: a save that fails (the connection lost, a typed value
    // refused) raises and leaves it shown with its changes, so the next F2 saves them
    // before its run instead of running without them.
    const ClientDataSet::ApplyOutcome outcome = data_.CAjuste.applyUpdates(-1);
    panel_.setVisible(false);
    if (outcome.refused.empty())
        return true;
    // What was accepted is committed. The refused changes go with the dataset, so that no
    // later save sends them again (a refused deletion could then remove a row that the
    // operator never saw); and the run does not start, so the operator learns of them
    // before posting.
    data_.CAjuste.close();
    plat::ui::messageBoxes().showError(
        texts::ratesPartlySaved(shownDay(day_), static_cast<int>(outcome.refused.size()), outcome.changes) +
        refusedRates(outcome));
    return false;
}

void RatesEditor::leaveFor(const plat::text::Cp1252& next)
{
    if (!data_.CAjuste.active() || database_ == next)
        return;
    // A rate typed into a row not posted yet counts as unsaved too.
    const bool unsaved = data_.CAjuste.changeCount() > 0 || data_.CAjuste.modified();
    panel_.setVisible(false);
    data_.CAjuste.close();
    if (unsaved)
        plat::ui::messageBoxes().showMessage(texts::ratesOfOtherDatabaseDropped(database_.toQString()));
}

} // namespace pos::posting
