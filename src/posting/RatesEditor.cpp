// The closing-adjustment rates editor: F5 replaces the day's rates by the three defaults
// in the panel "Tarifas"; F5 again saves all or nothing; F2 saves what the database takes
// before the posting run.
#include "posting/PostingTexts.h"
#include "posting/Tfquellar.h"

#include "platform/data/DatabaseError.h"
#include "platform/text/Text.h"

namespace pos::posting {

namespace {

struct DefaultRate {
    std::int64_t rate;     // ten-thousandths
    std::int64_t factor;   // ten-thousandths
};
// Inserted in this order; each insert goes before the current row, so the grid lists
// them from the last one up, with the last one current.
constexpr DefaultRate kDefaultRates[] = {{0, 8000}, {190000, 8000}, {50000, 8000}};

} // namespace

void Tfquellar::openRatesEditor()
{
    const QDate day = EFecIni->date();
    CAjuste.setFilter("AJCI_FECINI = " + plat::text::quotedStr(plat::text::dateToStr(day)));
    CAjuste.setFiltered(true);
    CAjuste.open();

    // Every row of the day goes: stored ones become pending deletions, insertions left
    // from an earlier opening are dropped. Other days are never shown, so never touched.
    while (!CAjuste.eof())
        CAjuste.deleteRecord();

    for (const DefaultRate& d : kDefaultRates) {
        CAjuste.insert();
        CAjusteAJCI_ID.setAsInteger(0);
        CAjusteAJCI_FECINI.setAsDate(day);
        CAjusteAJCI_FECFIN.setAsDate(day);
        CAjusteAJCI_PORC.setAsCurrency(d.rate);
        CAjusteAJCI_FACTOR.setAsCurrency(d.factor);
        CAjuste.post();
    }

    AdvPanel1->setVisible(true);
}

void Tfquellar::saveAndCloseRates()
{
    CAjuste.applyUpdates(0);
    // A refused row rolls the whole save back. Say so and keep the editor up with its
    // changes, instead of closing it and dropping them unseen; every change is then
    // still unsaved.
    if (CAjuste.lastRefusalCount() > 0)
        throw plat::data::DatabaseError(texts::ratesNotSaved(CAjuste.changeCount(), CAjuste.firstRefusalReason()));
    AdvPanel1->setVisible(false);
    CAjuste.close();
}

void Tfquellar::saveRatesBeforeRun()
{
    AdvPanel1->setVisible(false);
    CAjuste.applyUpdates(-1);
    // What was accepted is committed; the refused rows stay pending and the run does not
    // start, so the operator learns of them before posting.
    if (const int refused = CAjuste.lastRefusalCount(); refused > 0)
        throw plat::data::DatabaseError(texts::ratesNotSaved(refused, CAjuste.firstRefusalReason()));
}

} // namespace pos::posting
