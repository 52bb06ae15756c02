// Reading AJUSTE_CIERRE whole into the rates editor's dataset, beside the floor: a small
// reader over the same Firebird interface that keeps the rows in a plain vector
// (FloorReader.h). None of the readers counts its connection, and they take turns going
// first, round by round. Every read starts from memory given back to the system, as the
// program's first F5 does: what a reader holds is freed and trimmed after its read.
//
// - Warm (the target's comparison): the dataset and the floor attached side by side,
//   sharing the engine's cache of the database, each after one read that is not counted;
//   what each does beyond what the engine does for both.
// - Cold (a reference): each reader attaches before its read and detaches after it, so
//   that every read starts from an empty engine cache, beside isql-fb's full read of the
//   table timed by the server's clock once it has attached.
//
// The editor's path follows: the date filter, that date's rows deleted, three inserted
// and saved. Target: the dataset within 1.3x of the floor (warm, median of the rounds'
// ratios).
//
//   bench_rates_dataset [rows] [rounds]      default: 100000 7
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FloorReader.h"
#include "IsqlClock.h"
#include "db/DataComponents.h"
#include "db/DefaultRates.h"
#include "db/Statements.h"
#include "platform/text/Text.h"
#include "support/CompanyDb.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

constexpr double kTarget = 1.3;

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    postest::CompanyDb db({.demo = false});

    auto t = Clock::now();
    bench::fillAdjustmentRows(db, rows);
    std::printf("fill %d rows: %.0f ms\n", rows, msSince(t));
    const auto isqlRead = [&] { return bench::isqlStampedMs(db, db.path(), "select * from AJUSTE_CIERRE;\n"); };
    isqlRead();   // warm the file cache for every reader

    plat::text::setShortDateFormatOverride("dd/MM/yyyy");
    pos::db::DataComponents c({db.database(), db.user(), db.password()});

    // Warm.
    std::vector<double> toolWarm, floorWarm, warmRatio;
    int toolRows = 0, floorRows = 0;
    {
        c.Tarnix->setConnected(true);
        bench::FloorReader reader(db.path(), db.user().bytes(), db.password().bytes());
        const auto tool = [&] {
            const auto t0 = Clock::now();
            c.CAjuste.open();
            const double ms = msSince(t0);
            toolRows = c.CAjuste.recordCount();
            c.CAjuste.close();
            malloc_trim(0);
            return ms;
        };
        const auto floor = [&] {
            double ms = 0;
            {
                const auto t0 = Clock::now();
                const std::vector<bench::RateRow> read = reader.read();
                ms = msSince(t0);
                floorRows = static_cast<int>(read.size());
            }
            malloc_trim(0);
            return ms;
        };
        tool();
        floor();
        for (int r = 0; r < rounds; ++r) {
            double a = 0, b = 0;
            bench::inTurns(r, [&] { a = tool(); }, [&] { b = floor(); });
            toolWarm.push_back(a);
            floorWarm.push_back(b);
            warmRatio.push_back(a / std::max(0.001, b));
        }
        c.Tarnix->setConnected(false);
    }

    // Cold. The embedded engine lets one process at a time open the file: both readers of
    // this process have detached before isql-fb reads.
    const auto toolRead = [&] {
        c.Tarnix->setConnected(true);
        const auto t0 = Clock::now();
        c.CAjuste.open();
        const double ms = msSince(t0);
        toolRows = std::min(toolRows, c.CAjuste.recordCount());
        c.CAjuste.close();
        c.Tarnix->setConnected(false);
        malloc_trim(0);
        return ms;
    };
    const auto floorRead = [&] {
        double ms = 0;
        {
            bench::FloorReader reader(db.path(), db.user().bytes(), db.password().bytes());
            const auto t0 = Clock::now();
            const std::vector<bench::RateRow> read = reader.read();
            ms = msSince(t0);
            floorRows = std::min(floorRows, static_cast<int>(read.size()));
        }
        malloc_trim(0);
        return ms;
    };

    std::vector<double> toolMs, floorMs, isqlMs, vsFloor, vsIsql;
    const std::vector<std::function<void()>> readers{
        [&] { toolMs.push_back(toolRead()); },
        [&] { floorMs.push_back(floorRead()); },
        [&] { isqlMs.push_back(isqlRead()); },
    };
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t k = 0; k < readers.size(); ++k)
            readers[(k + static_cast<std::size_t>(r)) % readers.size()]();
        vsFloor.push_back(toolMs.back() / std::max(0.001, floorMs.back()));
        vsIsql.push_back(toolMs.back() / std::max(1.0, isqlMs.back()));
    }
    if (toolRows != rows || floorRows != rows) {
        std::fprintf(stderr, "read %d rows into the dataset and %d into the vector, %d expected\n", toolRows, floorRows,
                     rows);
        return 1;
    }

    // The editor's path on the last reading, connected.
    const QDate day = QDate(2020, 1, 1).addDays(500);
    c.CAjuste.open();
    t = Clock::now();
    c.CAjuste.setFilter(pos::db::ratesOfDay(day));
    c.CAjuste.setFiltered(true);
    const double filterMs = msSince(t);
    const int shown = c.CAjuste.recordCount();

    t = Clock::now();
    pos::db::replaceWithDefaultRates(c, day);
    const double editMs = msSince(t);

    t = Clock::now();
    const int refused = static_cast<int>(c.CAjuste.applyUpdates(0).refused.size());
    const double applyMs = msSince(t);

    const bench::Spread wo = bench::spread(toolWarm), wf = bench::spread(floorWarm), wq = bench::spread(warmRatio);
    const bench::Spread o = bench::spread(toolMs), f = bench::spread(floorMs), i = bench::spread(isqlMs),
                        qf = bench::spread(vsFloor), qi = bench::spread(vsIsql);
    const bool met = wq.median <= kTarget;
    std::printf("%d rows, %d rounds of each kind, the readers taking turns\n", rows, rounds);
    std::printf("warm engine cache, both attached:\n");
    std::printf("  CAjuste open:                     min %8.1f ms  median %8.1f ms\n", wo.min, wo.median);
    std::printf("  floor (rows into a plain vector): min %8.1f ms  median %8.1f ms\n", wf.min, wf.median);
    std::printf("  ratio open / floor:   min %.2f  median %.2f  (target: median <= %.1f) %s\n", wq.min, wq.median,
                kTarget, met ? "met" : "NOT met");
    std::printf("cold engine cache, each attached for its read alone (reference):\n");
    std::printf("  CAjuste open:                     min %8.1f ms  median %8.1f ms\n", o.min, o.median);
    std::printf("  floor (rows into a plain vector): min %8.1f ms  median %8.1f ms\n", f.min, f.median);
    std::printf("  isql-fb full read (attached):     min %8.1f ms  median %8.1f ms\n", i.min, i.median);
    std::printf("  ratio open / floor:   min %.2f  median %.2f\n", qf.min, qf.median);
    std::printf("  ratio open / isql-fb: min %.2f  median %.2f\n", qi.min, qi.median);
    std::printf("filter to %s (%d rows): %.1f ms\n", plat::text::dateToStr(day).c_str(), shown, filterMs);
    std::printf("delete %d + insert 3:   %8.1f ms\n", shown, editMs);
    std::printf("apply (%d refused):      %8.1f ms\n", refused, applyMs);
    if (refused != 0)
        return 1;
    return met ? 0 : 2;
}
