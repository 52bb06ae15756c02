#pragma once
// The three closing-adjustment rates that the rates editor offers for a day, in place of
// what the day holds.
#include <QDate>

namespace pos::db {

struct DataComponents;

// Replaces the rates that CAjuste shows (filtered to `day`) with the day's three default
// rates: every row shown is deleted (a stored one becomes a pending deletion, a pending
// insertion is dropped), then 0, 19 and 5 at factor 0.8 are inserted and posted, each
// before the current row, so that the rate 5 row ends up first and current. Nothing is
// sent to the database. Returns how many rows were deleted.
int replaceWithDefaultRates(DataComponents& c, const QDate& day);

} // namespace pos::db
