// The rates editor's path over a large AJUSTE_CIERRE: full read into CAjuste, the date
// filter, deleting that date's rows, inserting three and saving; beside isql-fb's own
// full read of the same table on the same database. Neither side counts its connection:
// CAjuste opens on a connection already made, and isql-fb's read is timed by the
// server's clock after it has attached. The two reads take turns going first, round by
// round, each reading the same table; the edit and save follow the last round.
//
//   bench_rates_dataset [rows] [rounds]
#include <sys/resource.h>


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "IsqlClock.h"
#include "db/DataComponents.h"
#include "db/Statements.h"
#include "platform/text/Text.h"
#include "support/CompanyDb.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double peakMiB(int who)
{
    rusage u{};
    getrusage(who, &u);
    return u.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    postest::CompanyDb db({.demo = false});

    auto t = Clock::now();
    bench::fillAdjustmentRows(db, rows);
    std::printf("fill %d rows: %.0f ms\n", rows, msSince(t));
    const auto isqlRead = [&] { return bench::isqlStampedMs(db, db.path(), "select * from AJUSTE_CIERRE;\n"); };
    isqlRead();   // warm the file cache for both readers

    plat::text::setShortDateFormatOverride("dd/MM/yyyy");
    pos::db::DataComponents c({db.database(), db.user(), db.password()});
    std::vector<double> isqlMs, openMs, ratio;
    double baseMiB = 0;
    int read = 0;
    for (int r = 0; r < rounds; ++r) {
        double isqlRound = 0, openRound = 0;
        // The embedded engine lets one process at a time open the file: the tool's side
        // closes its connection before isql-fb reads.
        const auto toolRead = [&] {
            c.Tarnix->setConnected(true);
            if (baseMiB == 0)
                baseMiB = peakMiB(RUSAGE_SELF);
            const auto t0 = Clock::now();
            c.CAjuste.open();
            openRound = msSince(t0);
            read = c.CAjuste.recordCount();
        };
        const auto toolClose = [&] {
            c.CAjuste.close();
            c.Tarnix->setConnected(false);
        };
        const bool last = r == rounds - 1;
        if (r % 2 == 0) {
            isqlRound = isqlRead();
            toolRead();
            if (!last)
                toolClose();
        } else {
            toolRead();
            toolClose();
            isqlRound = isqlRead();
            if (last)
                toolRead();
        }
        isqlMs.push_back(isqlRound);
        openMs.push_back(openRound);
        ratio.push_back(openRound / std::max(1.0, isqlRound));
    }

    const QDate day = QDate(2020, 1, 1).addDays(500);
    t = Clock::now();
    c.CAjuste.setFilter(pos::db::ratesOfDay(day));
    c.CAjuste.setFiltered(true);
    const double filterMs = msSince(t);
    const int shown = c.CAjuste.recordCount();

    t = Clock::now();
    while (!c.CAjuste.eof())
        c.CAjuste.deleteRecord();
    for (std::int64_t rate : {0, 190000, 50000}) {
        c.CAjuste.insert();
        c.CAjusteAJCI_ID.setAsInteger(0);
        c.CAjusteAJCI_FECINI.setAsDate(day);
        c.CAjusteAJCI_FECFIN.setAsDate(day);
        c.CAjusteAJCI_PORC.setAsCurrency(rate);
        c.CAjusteAJCI_FACTOR.setAsCurrency(8000);
        c.CAjuste.post();
    }
    const double editMs = msSince(t);

    t = Clock::now();
    const int refused = c.CAjuste.applyUpdates(0);
    const double applyMs = msSince(t);

    const bench::Spread i = bench::spread(isqlMs), o = bench::spread(openMs), q = bench::spread(ratio);
    std::printf("isql-fb full read (attached):  min %8.1f ms  median %8.1f ms\n", i.min, i.median);
    std::printf("CAjuste open (%d rows):    min %8.1f ms  median %8.1f ms\n", read, o.min, o.median);
    std::printf("ratio open / isql-fb over %d rounds: min %.2f  median %.2f  (target <= 1.5)\n", rounds, q.min,
                q.median);
    std::printf("filter to %s (%d rows): %.1f ms\n", plat::text::dateToStr(day).c_str(), shown, filterMs);
    std::printf("delete %d + insert 3:   %8.1f ms\n", shown, editMs);
    std::printf("apply (%d refused):      %8.1f ms\n", refused, applyMs);
    std::printf("peak memory (this process, engine included): %.1f MiB (target < 64 MiB); %.1f MiB once "
                "connected, before the first open\n",
                peakMiB(RUSAGE_SELF), baseMiB);
    return refused == 0 ? 0 : 1;
}
