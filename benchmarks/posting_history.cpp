// A day of 100 cash invoices posted on a company with a growing history: the posting
// call and CONTABILIZA_PENDIENTE as the tool sends them, through the tool's own driver on
// the embedded engine, on a new company and on companies with the given numbers of
// posted invoices of other days (a tenth of them credit sales, which no voucher holds).
// Each level is a database of its own, all open side by side; every round posts the day
// once on each, the levels taking turns going first, after one posting each that is not
// counted. After each posting the day is made unposted again, so every posting posts the
// same invoices. Goal: with 1,000,000 invoices of history, the median of the rounds'
// ratios to the new company within 2x.
//
//   bench_posting_history [repetitions] [history...]     default: 7 300000 1000000
//
// Everything is written through the driver (no isql-fb, no time limit for a loaded
// machine to trip), with forced writes off, so that a million invoices take about a
// minute; the postings run with forced writes off too.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>

#include "IsqlClock.h"
#include "platform/sql/SqlConnection.h"
#include "support/CompanyDb.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

const char* kDay = "'2025-03-03'";

// Invoices [from, to) of the history: a voucher of 100 invoices per day from 1990 on,
// posted, with one tax line each; every tenth invoice a credit sale without a voucher.
plat::text::Cp1252 historySql(long from, long to)
{
    return "EXECUTE BLOCK AS DECLARE i INTEGER = " + plat::text::Cp1252::number(from) + "; DECLARE v INTEGER; DECLARE d DATE;\n"
           "BEGIN\n"
           "  WHILE (i < " + plat::text::Cp1252::number(to) + ") DO BEGIN\n"
           "    d = DATEADD(i / 100 DAY TO DATE '1990-01-01');\n"
           "    IF (MOD(i, 100) = 0 OR v IS NULL) THEN BEGIN\n"
           "      v = 1000000 + i / 100;\n"
           "      INSERT INTO COMPROBANTES (COMP_ID, TIDO_COD, COMP_FECHA, PREF_PRE, PTVT_ID, TERC_NIT, INVE_ID,\n"
           "                                COMP_DEBITO, COMP_CREDITO, COMP_ESTADO)\n"
           "      VALUES (:v, 31, :d, 'PV01', 1, '222222222222', 1, 1190, 1190, 'C');\n"
           "    END\n"
           "    IF (MOD(i, 10) = 9) THEN\n"
           "      INSERT INTO FACTURAS VALUES (100000 + :i, 'PV01', 100000 + :i, 1, :d, '900555111', 'N', 'N', NULL);\n"
           "    ELSE\n"
           "      INSERT INTO FACTURAS VALUES (100000 + :i, 'PV01', 100000 + :i, 1, :d, '222222222222', 'S', 'S', :v);\n"
           "    INSERT INTO FACTURA_IMPUESTOS VALUES (100000 + :i, 19, 1000, 190);\n"
           "    i = i + 1;\n"
           "  END\n"
           "END";
}

// The day itself: 100 cash invoices of PV01 with two rates each.
const char* kDaySql = "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN\n"
                      "  WHILE (i < 100) DO BEGIN\n"
                      "    INSERT INTO FACTURAS VALUES (50000000 + :i, 'PV01', 50000000 + :i, 1, '2025-03-03',\n"
                      "                                 '222222222222', 'S', 'N', NULL);\n"
                      "    INSERT INTO FACTURA_IMPUESTOS VALUES (50000000 + :i, 19, 1000 + MOD(:i, 97), 190);\n"
                      "    INSERT INTO FACTURA_IMPUESTOS VALUES (50000000 + :i, 0, 500, 0);\n"
                      "    i = i + 1;\n"
                      "  END\n"
                      "END";

std::unique_ptr<plat::sql::SqlConnection> connect(const postest::CompanyDb& db, const std::string& file)
{
    auto c = std::make_unique<plat::sql::SqlConnection>("bench");
    c->params.add("Database=" + postest::connectionText(file));
    c->params.add("User_Name=" + db.user());
    c->params.add("password=" + db.password());
    c->setConnected(true);
    return c;
}

// A copy of `file` as company `code` of the same root; returns its file.
std::string copyAs(const postest::CompanyDb& db, const std::string& file, const std::string& code)
{
    const QString dir = QString::fromStdString(db.root() + "/datos/" + code);
    QDir().mkpath(dir);
    const QString copy = dir + "/tarnix.fdb";
    if (!QFile::copy(QString::fromStdString(file), copy))
        throw std::runtime_error("cannot copy the database");
    return copy.toStdString();
}

// Posts the day once and makes it unposted again; returns the posting's milliseconds.
double postDay(plat::sql::SqlConnection& c)
{
    const auto t = Clock::now();
    const auto result = c.select(plat::text::Cp1252("select * from contabil_facturas_contado(") + kDay +
                                 ", '222222222222', 'PV01', 1, 1)");
    const std::int64_t idc = result.rows.at(0).at(1).number;
    if (idc <= 0)
        throw std::runtime_error("the day was not posted");
    c.executeProcedure("CONTABILIZA_PENDIENTE", {{"IDCNT", plat::sql::Value::ofInt(idc)}});
    const double ms = msSince(t);

    const plat::text::Cp1252 id = plat::text::Cp1252::number(idc);
    if (c.select("select count(*) from FACTURAS where FACT_CONTABILIZADA = 'S' and COMP_ID = " + id)
            .rows.at(0).at(0).number != 100)
        throw std::runtime_error("the voucher does not hold the day's 100 invoices");
    c.execute(plat::text::Cp1252("update FACTURAS set COMP_ID = NULL, FACT_CONTABILIZADA = 'N' where FACT_FECHA = ") +
              kDay + " and COMP_ID = " + id);
    c.execute("delete from COMPROBANTE_LINEAS where COMP_ID = " + id);
    c.execute("delete from COMPROBANTES where COMP_ID = " + id);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<long> levels{0};
    for (int i = 2; i < argc; ++i)
        levels.push_back(std::atol(argv[i]));
    if (levels.size() == 1)
        levels.insert(levels.end(), {300000, 1000000});
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

    postest::CompanyDb db;
    const std::string gfix =
        "gfix -write async -user " + db.user().bytes() + " -password " + db.password().bytes() + " " + db.path();
    if (std::system(gfix.c_str()) != 0) {
        std::fprintf(stderr, "gfix failed\n");
        return 1;
    }
    connect(db, db.file())->execute(kDaySql);

    // Each level a copy of the one below it with the missing history written on.
    std::vector<std::string> files;
    long have = 0;
    for (long level : levels) {
        files.push_back(files.empty() ? db.file() : copyAs(db, files.back(), "h" + std::to_string(level)));
        if (level > have) {
            const auto t = Clock::now();
            connect(db, files.back())->execute(historySql(have, level));
            std::printf("  (history %ld to %ld written in %.1f s)\n", have, level, msSince(t) / 1000);
            have = level;
        }
    }

    std::vector<std::unique_ptr<plat::sql::SqlConnection>> conns;
    for (const std::string& file : files) {
        conns.push_back(connect(db, file));
        postDay(*conns.back());   // not counted: the engine's cache of this database warms up
    }
    std::vector<std::vector<double>> ms(levels.size()), ratio(levels.size());
    for (int r = 0; r < reps; ++r) {
        std::vector<double> round(levels.size());
        for (std::size_t k = 0; k < levels.size(); ++k) {
            const std::size_t l = (k + static_cast<std::size_t>(r)) % levels.size();
            round[l] = postDay(*conns[l]);
        }
        for (std::size_t l = 0; l < levels.size(); ++l) {
            ms[l].push_back(round[l]);
            ratio[l].push_back(round[l] / std::max(0.001, round[0]));
        }
    }

    std::printf("a day of 100 cash invoices, posting call + CONTABILIZA_PENDIENTE, %d rounds, levels interleaved\n",
                reps);
    std::printf("%12s %12s %12s %14s\n", "history", "min ms", "median ms", "x new (median)");
    bool met = true;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        const bench::Spread s = bench::spread(ms[l]), q = bench::spread(ratio[l]);
        std::printf("%12ld %12.1f %12.1f %14.2f\n", levels[l], s.min, s.median, q.median);
        if (levels[l] >= 1000000 && q.median > 2.0)
            met = false;
    }
    std::printf("goal: with 1,000,000 invoices of history, median within 2x of the new company: %s\n",
                met ? "met" : "NOT met");
    return met ? 0 : 2;
}
