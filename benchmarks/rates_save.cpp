// Saving a day in the rates editor: the day's stored rows deleted one by one, each matched
// on all its values, and the three default rows inserted, in one transaction (F5's
// save). Days of 3, 100 and 10,000 stored rows in an AJUSTE_CIERRE of 110,000 rows, on
// two databases: as database/create-company-db makes one today, and as an older company
// database has the table (its one index on AJCI_FECINI). Each round saves the days on
// fresh copies of both, the two taking turns going first; only the saves are timed. A
// save of three rows takes a few milliseconds, most of them the commit's flush to disk,
// which on a shared machine varies more than the save itself: the 3-row day is saved
// thirty times a round (each save replaces the three rows with three alike), and the
// fastest of the thirty counts.
// The crowded day on the older database takes tens of seconds, so it is saved in the
// first round only, as a reference.
//
// Targets: the 10,000-row day saves in under 1 s; the 3-row day is no slower than on the
// older database (median of the rounds' ratios at most 1.1).
//
//   bench_rates_save [rounds]      default: 11
#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "IsqlClock.h"
#include "db/DataComponents.h"
#include "db/DefaultRates.h"
#include "db/Statements.h"
#include "platform/sql/SqlConnection.h"
#include "platform/text/Text.h"
#include "support/CompanyDb.h"

namespace {

using Clock = std::chrono::steady_clock;
using plat::text::Cp1252;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The days and how many rows each holds. The background spreads 100,000 rows over the
// 1,000 days from 2020-01-01, 100 a day.
struct Day {
    const char* what;
    QDate date;
    int rows;
};
const Day kDays[] = {
    {"3-row day", QDate(2026, 12, 12), 3},
    {"100-row day", QDate(2020, 1, 1).addDays(500), 100},
    {"10,000-row day", QDate(2030, 1, 1), 10000},
};

void run(const std::string& file, const postest::CompanyDb& db, const std::vector<Cp1252>& statements)
{
    plat::sql::SqlConnection c("bench");
    c.params.add("Database=" + postest::connectionText(file));
    c.params.add("User_Name=" + db.user());
    c.params.add("password=" + db.password());
    for (const Cp1252& sql : statements)
        c.execute(sql);
}

// A copy of `file` as company `code` of the same root; returns its file.
std::string copyAs(const postest::CompanyDb& db, const std::string& file, const std::string& code)
{
    const QString dir = QString::fromStdString(db.root() + "/datos/" + code);
    QDir().mkpath(dir);
    const QString copy = dir + "/tarnix.fdb";
    QFile::remove(copy);
    if (!QFile::copy(QString::fromStdString(file), copy))
        throw std::runtime_error("cannot copy the database");
    return copy.toStdString();
}

// F5 on the day and F5 again, as the editor does them; returns the save's milliseconds.
// The dataset stays open from one save to the next, as after a save before a run (F2),
// so that only the first opening of a round reads the table.
double saveDay(pos::db::DataComponents& c, const Day& day)
{
    c.CAjuste.setFilter(pos::db::ratesOfDay(day.date));
    c.CAjuste.setFiltered(true);
    c.CAjuste.open();
    if (c.CAjuste.recordCount() != day.rows)
        throw std::runtime_error(std::string(day.what) + ": " + std::to_string(c.CAjuste.recordCount()) + " rows shown");
    pos::db::replaceWithDefaultRates(c, day.date);
    const auto t = Clock::now();
    const plat::data::ClientDataSet::ApplyOutcome outcome = c.CAjuste.applyUpdates(0);
    const double ms = msSince(t);
    if (!outcome.refused.empty())
        throw std::runtime_error(std::string(day.what) + ": the save was refused");
    const auto left = c.Tarnix->select("select count(*) from AJUSTE_CIERRE where AJCI_FECINI = ?",
                                       {plat::sql::Value::ofDate(day.date.toJulianDay())});
    if (left.rows.at(0).at(0).number != 3)
        throw std::runtime_error(std::string(day.what) + ": the day does not hold the three rows saved");
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    plat::text::setShortDateFormatOverride(QStringLiteral("dd/MM/yyyy"));

    postest::CompanyDb db({.demo = false});
    auto t = Clock::now();
    run(db.file(), db,
        {"EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE d DATE; BEGIN\n"
         "  WHILE (i < 100000) DO BEGIN\n"
         "    d = DATEADD(MOD(i, 1000) DAY TO DATE '2020-01-01');\n"
         "    INSERT INTO AJUSTE_CIERRE VALUES (:i, :d, :d, MOD(:i, 20), 0.8);\n"
         "    i = i + 1;\n"
         "  END\n"
         "  i = 0;\n"
         "  WHILE (i < 10000) DO BEGIN\n"
         "    INSERT INTO AJUSTE_CIERRE VALUES (1000000 + :i, DATE '2030-01-01', DATE '2030-01-01', MOD(:i, 97), 0.8);\n"
         "    i = i + 1;\n"
         "  END\n"
         "  INSERT INTO AJUSTE_CIERRE VALUES (0, DATE '2026-12-12', DATE '2026-12-12', 0, 0.8);\n"
         "  INSERT INTO AJUSTE_CIERRE VALUES (0, DATE '2026-12-12', DATE '2026-12-12', 19, 0.8);\n"
         "  INSERT INTO AJUSTE_CIERRE VALUES (0, DATE '2026-12-12', DATE '2026-12-12', 5, 0.8);\n"
         "END"});

    // The older database: every index of the table dropped, then the one it had.
    const std::string older = copyAs(db, db.file(), "older");
    {
        plat::sql::SqlConnection c("bench");
        c.params.add("Database=" + postest::connectionText(older));
        c.params.add("User_Name=" + db.user());
        c.params.add("password=" + db.password());
        std::vector<Cp1252> indexes;
        for (const auto& row : c.select("select trim(rdb$index_name) from rdb$indices "
                                        "where rdb$relation_name = 'AJUSTE_CIERRE'").rows)
            indexes.push_back(row.at(0).text);
        for (const Cp1252& name : indexes)
            c.execute("DROP INDEX " + name);
        c.execute("CREATE INDEX IX_AJUSTE_CIERRE_FECINI ON AJUSTE_CIERRE (AJCI_FECINI)");
    }
    std::printf("110,003 rows written, older copy made: %.1f s\n", msSince(t) / 1000);

    std::vector<double> todayMs[3], olderMs[3], ratio3;
    double olderCrowdedMs = 0;
    for (int r = 0; r < rounds; ++r) {
        const std::string todayFile = copyAs(db, db.file(), "t");
        const std::string olderFile = copyAs(db, older, "o");
        double today3 = 0, older3 = 0;
        // The day saved on the copy, on one connection for the round as the operator's
        // own; the 3-row day the fastest of thirty saves.
        const auto save = [&](pos::db::DataComponents& c, int d) {
            double ms = saveDay(c, kDays[d]);
            for (int i = 1; i < (d == 0 ? 30 : 1); ++i)
                ms = std::min(ms, saveDay(c, kDays[d]));
            return ms;
        };
        const auto connect = [&](const std::string& file) {
            return std::make_unique<pos::db::DataComponents>(
                pos::db::TarnixPresets{postest::connectionText(file), db.user(), db.password()});
        };
        const auto onToday = [&] {
            const auto c = connect(todayFile);
            for (int d = 0; d < 3; ++d) {
                todayMs[d].push_back(save(*c, d));
                if (d == 0)
                    today3 = todayMs[d].back();
            }
        };
        const auto onOlder = [&] {
            const auto c = connect(olderFile);
            for (int d = 0; d < 3; ++d) {
                if (d == 2 && r > 0)
                    continue;
                const double ms = save(*c, d);
                if (d == 2)
                    olderCrowdedMs = ms;
                else
                    olderMs[d].push_back(ms);
                if (d == 0)
                    older3 = ms;
            }
        };
        bench::inTurns(r, onToday, onOlder);
        ratio3.push_back(today3 / std::max(0.001, older3));
    }

    std::printf("saving a day (%d rounds, fresh copies, only the save timed)\n", rounds);
    std::printf("%-16s %22s %22s\n", "", "today: min / median", "older db: min / median");
    for (int d = 0; d < 3; ++d) {
        const bench::Spread s = bench::spread(todayMs[d]);
        if (d < 2) {
            const bench::Spread o = bench::spread(olderMs[d]);
            std::printf("%-16s %9.1f / %8.1f ms %9.1f / %8.1f ms\n", kDays[d].what, s.min, s.median, o.min, o.median);
        } else {
            std::printf("%-16s %9.1f / %8.1f ms %20.1f ms (once)\n", kDays[d].what, s.min, s.median, olderCrowdedMs);
        }
    }
    const bench::Spread crowded = bench::spread(todayMs[2]), q = bench::spread(ratio3);
    const bool crowdedMet = crowded.median < 1000, smallMet = q.median <= 1.1;
    std::printf("10,000-row day: median %.1f ms (target < 1000 ms) %s\n", crowded.median,
                crowdedMet ? "met" : "NOT met");
    std::printf("3-row day, today / older db: min %.2f  median %.2f (target: median <= 1.1) %s\n", q.min, q.median,
                smallMet ? "met" : "NOT met");
    return crowdedMet && smallMet ? 0 : 2;
}
