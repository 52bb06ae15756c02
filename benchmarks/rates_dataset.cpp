// The rates editor's path over a large AJUSTE_CIERRE: full read into CAjuste, the date
// filter, deleting that date's rows, inserting three and saving; beside isql-fb's own
// full read of the same table on the same database.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "db/DataComponents.h"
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
    postest::CompanyDb db({.demo = false});

    auto t = Clock::now();
    db.runIsql("SET TERM ^ ;\n"
               "EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE d DATE; BEGIN\n"
               "  WHILE (i < " + std::to_string(rows) + ") DO BEGIN\n"
               "    d = DATEADD(MOD(i, 1000) DAY TO DATE '2020-01-01');\n"
               "    INSERT INTO AJUSTE_CIERRE VALUES (:i, :d, :d, MOD(:i, 20), 0.8);\n"
               "    i = i + 1;\n"
               "  END\n"
               "END^\n"
               "SET TERM ; ^\n");
    std::printf("fill %d rows: %.0f ms\n", rows, msSince(t));

    // isql first: the embedded engine locks the file for the process that opens it.
    const std::string isql = "echo 'select * from AJUSTE_CIERRE;' | isql-fb -q -user " + db.user() + " -password "
                             + db.password() + " " + db.path() + " > /dev/null";
    std::system(isql.c_str());   // warm the file cache for both readers
    t = Clock::now();
    if (std::system(isql.c_str()) != 0) {
        std::fprintf(stderr, "isql-fb failed\n");
        return 1;
    }
    const double isqlMs = msSince(t);

    plat::text::setShortDateFormatOverride("dd/MM/yyyy");
    pos::db::DataComponents c({db.path(), db.user(), db.password()});
    c.Tarnix->setConnected(true);
    const double baseMiB = peakMiB(RUSAGE_SELF);

    t = Clock::now();
    c.CAjuste.open();
    const double openMs = msSince(t);
    const int read = c.CAjuste.recordCount();

    const QDate day = QDate(2020, 1, 1).addDays(500);
    t = Clock::now();
    c.CAjuste.setFilter("AJCI_FECINI = " + plat::text::quotedStr(plat::text::dateToStr(day)));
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

    std::printf("isql-fb full read:      %8.1f ms  (peak %.1f MiB)\n", isqlMs, peakMiB(RUSAGE_CHILDREN));
    std::printf("CAjuste open (%d rows): %8.1f ms  (%.2fx isql-fb)\n", read, openMs, openMs / isqlMs);
    std::printf("filter to %s (%d rows): %.1f ms\n", plat::text::dateToStr(day).c_str(), shown, filterMs);
    std::printf("delete %d + insert 3:   %8.1f ms\n", shown, editMs);
    std::printf("apply (%d refused):      %8.1f ms\n", refused, applyMs);
    std::printf("peak memory (this process, engine included): %.1f MiB; %.1f MiB once connected, before the open\n",
                peakMiB(RUSAGE_SELF), baseMiB);
    return refused == 0 ? 0 : 1;
}
