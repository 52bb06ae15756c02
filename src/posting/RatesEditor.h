#pragma once
// The closing-adjustment rates editor: the panel "Tarifas" (its grid and navigator over
// CAjuste). F5 opens it on a day with the day's three default rates in place of what the
// day holds; F5 again saves all or nothing and closes it; F2 saves what the database takes
// before the posting run. A save the database does not take whole is said, and what it
// refused goes with the editor, never sent again. Beyond the panel and the dataset it keeps
// only which database and which day its rows were read for.
#include <QDate>
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/text/Cp1252.h"

namespace plat::ui {
class CaptionPanel;
}
namespace pos::db {
struct DataComponents;
}

namespace pos::posting {

class RatesEditor {
public:
    // The panel is the window's; the data components hold CAjuste and the connection.
    RatesEditor(plat::ui::CaptionPanel& panel, pos::db::DataComponents& data);
    RatesEditor(const RatesEditor&) = delete;
    RatesEditor& operator=(const RatesEditor&) = delete;

    // Whether the panel is shown: the one state the window's keys ask about.
    bool shown() const;

    // F5 with the panel hidden: the day's rates replaced by the defaults, pending, and the
    // panel shown. A dataset still open (after a save before a run) is not read again.
    void open(const QDate& day);
    // F5 with the panel shown: all or nothing, then the panel hides and the dataset closes.
    void saveAndClose();
    // F2 with the panel shown: what the database takes is committed and the panel hides.
    // False when the save refused changes (said in a box): the run must not start.
    bool saveBeforeRun();

    // Before the connection moves to `next`: rows read from another database are dropped,
    // unsaved ones with a message naming where they came from, so that nothing read from
    // one company is saved to another's. The same database keeps them.
    void leaveFor(const plat::text::Cp1252& next);

private:
    QString refusedRates(const plat::data::ClientDataSet::ApplyOutcome& outcome) const;

    plat::ui::CaptionPanel& panel_;
    pos::db::DataComponents& data_;
    plat::text::Cp1252 database_;   // as the driver received its name when the rows were read
    QDate day_;                     // the day it was last opened for
};

} // namespace pos::posting
