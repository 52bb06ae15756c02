// A day of 100 cash invoices posted on a company with a growing history: the posting
// call and CONTABILIZA_PENDIENTE as the tool sends them, through the tool's own driver on
// the embedded engine, first on a new company and then with the given numbers of posted
// invoices of other days (a tenth of them credit sales, which no voucher holds). After
// each posting the day is made unposted again, so every repetition posts the same
// invoices. Goal: with 1,000,000 invoices of history, within 2x of the new company.
//
//   bench_posting_history [repetitions] [history...]     default: 7 300000 1000000
//
// The history is written by isql-fb with forced writes off, so that a million invoices
// take well under a minute; the postings run with forced writes off too.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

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
    return "SET TERM ^ ;\n"
           "EXECUTE BLOCK AS DECLARE i INTEGER = " + plat::text::Cp1252::number(from) + "; DECLARE v INTEGER; DECLARE d DATE;\n"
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
           "END^\n"
           "SET TERM ; ^\n";
}

// The day itself: 100 cash invoices of PV01 with two rates each.
const char* kDaySql = "SET TERM ^ ;\n"
                      "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN\n"
                      "  WHILE (i < 100) DO BEGIN\n"
                      "    INSERT INTO FACTURAS VALUES (50000000 + :i, 'PV01', 50000000 + :i, 1, '2025-03-03',\n"
                      "                                 '222222222222', 'S', 'N', NULL);\n"
                      "    INSERT INTO FACTURA_IMPUESTOS VALUES (50000000 + :i, 19, 1000 + MOD(:i, 97), 190);\n"
                      "    INSERT INTO FACTURA_IMPUESTOS VALUES (50000000 + :i, 0, 500, 0);\n"
                      "    i = i + 1;\n"
                      "  END\n"
                      "END^\n"
                      "SET TERM ; ^\n";

struct Figures {
    double minMs = 0, medianMs = 0;
};

// Posts the day `reps` times through the driver, each time from unposted.
Figures postDay(const postest::CompanyDb& db, int reps)
{
    plat::sql::SqlConnection c("bench");
    for (const auto& line : db.connectionParams())
        c.params.add(line);
    c.setConnected(true);
    std::vector<double> ms;
    for (int r = 0; r < reps; ++r) {
        const auto t = Clock::now();
        const auto result = c.select(plat::text::Cp1252("select * from contabil_facturas_contado(") + kDay +
                                     ", '222222222222', 'PV01', 1, 1)");
        const std::int64_t idc = result.rows.at(0).at(1).number;
        if (idc <= 0)
            throw std::runtime_error("the day was not posted");
        c.executeProcedure("CONTABILIZA_PENDIENTE", {{"IDCNT", plat::sql::Value::ofInt(idc)}});
        ms.push_back(msSince(t));

        const plat::text::Cp1252 id = plat::text::Cp1252::number(idc);
        if (c.select("select count(*) from FACTURAS where FACT_CONTABILIZADA = 'S' and COMP_ID = " + id)
                .rows.at(0).at(0).number != 100)
            throw std::runtime_error("the voucher does not hold the day's 100 invoices");
        c.execute(plat::text::Cp1252("update FACTURAS set COMP_ID = NULL, FACT_CONTABILIZADA = 'N' where FACT_FECHA = ") +
                  kDay + " and COMP_ID = " + id);
        c.execute("delete from COMPROBANTE_LINEAS where COMP_ID = " + id);
        c.execute("delete from COMPROBANTES where COMP_ID = " + id);
    }
    c.setConnected(false);
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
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

    postest::CompanyDb db;
    const std::string gfix =
        "gfix -write async -user " + db.user().bytes() + " -password " + db.password().bytes() + " " + db.path();
    if (std::system(gfix.c_str()) != 0) {
        std::fprintf(stderr, "gfix failed\n");
        return 1;
    }
    db.runIsql(kDaySql);

    std::printf("a day of 100 cash invoices, posting call + CONTABILIZA_PENDIENTE, %d repetitions each\n", reps);
    std::printf("%12s %12s %12s %10s\n", "history", "min ms", "median ms", "x new");
    double newCompany = 0;
    bool met = true;
    long have = 0;
    for (long level : levels) {
        if (level > have) {
            const auto t = Clock::now();
            // The embedded engine lets one process at a time open the file: the driver's
            // connection is closed while isql-fb writes.
            db.runIsql(historySql(have, level));
            std::printf("  (history %ld to %ld written in %.1f s)\n", have, level, msSince(t) / 1000);
            have = level;
        }
        const Figures f = postDay(db, reps);
        if (level == 0)
            newCompany = f.medianMs;
        const double ratio = f.medianMs / std::max(0.001, newCompany);
        std::printf("%12ld %12.1f %12.1f %10.2f\n", level, f.minMs, f.medianMs, ratio);
        if (level >= 1000000 && ratio > 2.0)
            met = false;
    }
    std::printf("goal: with 1,000,000 invoices of history, median within 2x of the new company: %s\n",
                met ? "met" : "NOT met");
    return met ? 0 : 2;
}
