// The posting run over a day of 10,000 cash invoices: the window's SpeedButton3Click,
// offscreen, beside isql-fb sending the same look-ups, posting call and follow-up
// directly. Each round posts a fresh copy of the same database on each side, so both
// post the same invoices.
//
//   bench_posting_run [invoices] [rounds]
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/Statements.h"
#include "platform/sql/SqlConnection.h"
#include "platform/text/Text.h"
#include "platform/ui/RecordingMessageBoxes.h"
#include "posting/PostingTexts.h"
#include "posting/Tfquellar.h"
#include "support/CompanyDb.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A copy of the pristine database as company `code` beside it; returns its file.
std::string copyAs(const postest::CompanyDb& db, const std::string& code)
{
    const QString dir = QString::fromStdString(db.root() + "/datos/" + code);
    QDir().mkpath(dir);
    const QString file = dir + "/tarnix.fdb";
    QFile::remove(file);
    if (!QFile::copy(QString::fromStdString(db.file()), file))
        throw std::runtime_error("cannot copy the database");
    return file.toStdString();
}

double isqlMs(const postest::CompanyDb& db, const std::string& file, const std::string& script)
{
    QFile f(QString::fromStdString(file + ".sql"));
    f.open(QIODevice::WriteOnly);
    f.write(script.data(), static_cast<qint64>(script.size()));
    f.close();
    QProcess p;
    const auto t = Clock::now();
    p.start("isql-fb", {"-q", "-b", "-ch", "WIN1252", "-user", QString::fromStdString(db.user()), "-password",
                        QString::fromStdString(db.password()), "-i", f.fileName(), QString::fromStdString(file)});
    p.waitForFinished(600000);
    const double ms = msSince(t);
    if (p.exitCode() != 0)
        throw std::runtime_error("isql-fb failed: " + p.readAll().toStdString());
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int invoices = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    plat::text::setShortDateFormatOverride(QStringLiteral("dd.MM.yyyy"));
    qputenv("CONTABILIZAR_POS_HKLM", "/nonexistent/HKLM.reg");
    qputenv("CONTABILIZAR_POS_CONFIG", "/nonexistent/contabilizar-pos.ini");

    postest::CompanyDb db;
    auto t = Clock::now();
    db.runIsql("SET TERM ^ ;\n"
               "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN\n"
               "  WHILE (i < " + std::to_string(invoices) + ") DO BEGIN\n"
               "    INSERT INTO FACTURAS VALUES (1000 + :i, 'PV01', 10000 + :i, 1, '2025-03-03',\n"
               "                                 '222222222222', 'S', 'N', NULL);\n"
               "    INSERT INTO FACTURA_IMPUESTOS VALUES (1000 + :i, 19, 1000 + MOD(:i, 97), 190);\n"
               "    INSERT INTO FACTURA_IMPUESTOS VALUES (1000 + :i, 0, 500, 0);\n"
               "    i = i + 1;\n"
               "  END\n"
               "END^\n"
               "SET TERM ; ^\n");
    std::printf("generated %d invoices in %.0f ms\n", invoices, msSince(t));

    // What the tool sends for PV01 on 3 March 2025, written out for isql. The voucher id
    // is the generator's next value, the same on every fresh copy.
    namespace s = pos::db::sql;
    const std::string direct = std::string(s::kTaxIdLookUp) + "'PV01';\n" + s::kInterfaceLookUp +
                               "'PV01';\n" + s::kPostingCallOpening +
                               "'03.03.2025', '222222222222', 'PV01', 1, 1);\n"
                               "execute procedure CONTABILIZA_PENDIENTE 2;\ncommit;\n";
    const std::string connectOnly = "select 1 from rdb$database;\n";

    plat::ui::RecordingMessageBoxes boxes;
    pos::posting::Tfquellar w;
    w.show();
    QApplication::processEvents();
    w.Servidor->clear();
    w.Servidor->addItem(QString::fromStdString(db.root()));
    w.Servidor->setCurrentIndex(0);
    w.Tusua->setText(QString::fromStdString(db.user()));
    w.TClave->setText(QString::fromStdString(db.password()));

    std::vector<double> tool, isql, isqlConnect;
    for (int r = 0; r < rounds; ++r) {
        const std::string code = "t" + std::to_string(r);
        copyAs(db, code);
        const std::string isqlFile = copyAs(db, "i" + std::to_string(r));

        w.Cia->setText(QString::fromStdString(code));
        w.CiaExit();
        w.EFecIni->setDate(QDate(2025, 3, 3));
        w.Pto->setKeyValue("1");
        boxes.clear();
        t = Clock::now();
        w.SpeedButton3Click();
        tool.push_back(msSince(t));
        if (boxes.texts() != std::vector<std::string>{pos::posting::texts::kVoucherGenerated}) {
            std::fprintf(stderr, "the tool's run did not post: %s\n", boxes.lastText().c_str());
            return 1;
        }

        isqlConnect.push_back(isqlMs(db, isqlFile, connectOnly));
        isql.push_back(isqlMs(db, isqlFile, direct));
    }

    // Both sides posted the same invoices.
    plat::sql::SqlConnection c("check");
    c.params.add("Database=" + db.root() + "/datos/i0/tarnix.fdb");
    c.params.add("User_Name=" + db.user());
    c.params.add("password=" + db.password());
    const auto posted = c.select("select count(*) from FACTURAS where FACT_FECHA = '2025-03-03' and "
                                 "FACT_CONTABILIZADA = 'S'").rows.at(0).at(0).number;
    const double tm = median(tool), im = median(isql), cm = median(isqlConnect);
    std::printf("invoices posted by isql on its copy: %lld\n", static_cast<long long>(posted));
    std::printf("tool run (SpeedButton3Click, connected): median %.1f ms over %d rounds\n", tm, rounds);
    std::printf("isql-fb direct (process, attach, same statements): median %.1f ms\n", im);
    std::printf("isql-fb connect only: median %.1f ms; direct less connect: %.1f ms\n", cm, im - cm);
    std::printf("ratio tool / direct: %.2f; tool / (direct less connect): %.2f (target <= 1.2)\n", tm / im,
                tm / std::max(1.0, im - cm));
    return 0;
}
