// The posting run over a day of 10,000 cash invoices: the window's SpeedButton3Click,
// offscreen, beside isql-fb sending the same look-ups, posting call and follow-up
// directly. Each round posts a fresh copy of the same database on each side, so both
// post the same invoices, and afterwards both copies must hold the same posted day.
// Neither side counts its connection: the window has logged in before the run is timed,
// and isql-fb's time is read from the server's clock after it has attached. The sides
// take turns going first, round by round.
//
//   bench_posting_run [invoices] [rounds]
#include <QStringListModel>
#include <QApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "IsqlClock.h"
#include "db/Statements.h"
#include "platform/sql/SqlConnection.h"
#include "platform/text/Text.h"
#include "support/RecordingMessageBoxes.h"
#include "posting/PostingTexts.h"
#include "posting/Tfquellar.h"
#include "posting/WindowControls.h"
#include "support/CompanyDb.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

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

// What a copy holds of the posted day: posted invoices, and the posted vouchers' count
// and line totals. Equal on both sides when both posted the same.
std::string postedDay(const postest::CompanyDb& db, const std::string& file)
{
    plat::sql::SqlConnection c("check");
    c.params.add("Database=" + postest::connectionText(file));
    c.params.add("User_Name=" + db.user());
    c.params.add("password=" + db.password());
    const auto n = [&](const plat::text::Cp1252& sql) {
        const auto v = c.select(sql).rows.at(0).at(0);
        return v.null ? std::string("null") : std::to_string(v.number);
    };
    const plat::text::Cp1252 day = "where FACT_FECHA = '2025-03-03' and FACT_CONTABILIZADA = 'S'";
    const plat::text::Cp1252 vouchers = "from COMPROBANTES c join COMPROBANTE_LINEAS l on l.COMP_ID = c.COMP_ID "
                                 "where c.COMP_FECHA = '2025-03-03' and c.COMP_ESTADO = 'C'";
    return n("select count(*) from FACTURAS " + day) + " invoices, " +
           n("select count(distinct c.COMP_ID) " + vouchers) + " voucher, debit " +
           n("select sum(l.COLI_DEBITO) " + vouchers) + ", credit " + n("select sum(l.COLI_CREDITO) " + vouchers);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int invoices = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    plat::text::setShortDateFormatOverride(QStringLiteral("dd.MM.yyyy"));
    qputenv("CONTABILIZAR_POS_HKLM", "/nonexistent/HKLM.reg");
    qputenv("CONTABILIZAR_POS_CONFIG", "/nonexistent/contabilizar-pos.ini");

    postest::CompanyDb db;
    auto t = Clock::now();
    db.runIsql("SET TERM ^ ;\n"
               "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN\n"
               "  WHILE (i < " + plat::text::Cp1252::number(invoices) + ") DO BEGIN\n"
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
                               "'2025-03-03', '222222222222', 'PV01', 1, 1);\n"
                               "commit;\nexecute procedure CONTABILIZA_PENDIENTE 2;\ncommit;\n";

    postest::RecordingMessageBoxes boxes;
    pos::posting::Tfquellar w;
    const postest::WindowControls ui(w);
    w.show();
    QApplication::processEvents();
    // The picker shows a model of its own, which takes no items added one by one.
    ui.Servidor->setModel(new QStringListModel(QStringList{QString::fromStdString(db.root())}, ui.Servidor));
    ui.Servidor->setCurrentIndex(0);
    ui.Tusua->setText(db.user().toQString());
    ui.TClave->setText(db.password().toQString());

    std::vector<double> tool, isql, ratio;
    std::string expected;
    for (int r = 0; r < rounds; ++r) {
        const std::string code = "t" + std::to_string(r);
        const std::string toolFile = copyAs(db, code);
        const std::string isqlFile = copyAs(db, "i" + std::to_string(r));

        double toolMs = 0, isqlRunMs = 0;
        const auto runTool = [&] {
            ui.Cia->setText(QString::fromStdString(code));
            w.CiaExit();
            ui.EFecIni->setDate(QDate(2025, 3, 3));
            ui.Pto->setKeyValue("1");
            boxes.clear();
            const auto t0 = Clock::now();
            w.SpeedButton3Click();
            toolMs = msSince(t0);
            if (boxes.texts() != QStringList{pos::posting::texts::kVoucherGenerated})
                throw std::runtime_error("the tool's run did not post: " + boxes.lastText().toLocal8Bit().toStdString());
        };
        bench::inTurns(r, runTool, [&] { isqlRunMs = bench::isqlStampedMs(db, isqlFile, direct); });
        tool.push_back(toolMs);
        isql.push_back(isqlRunMs);
        ratio.push_back(toolMs / std::max(1.0, isqlRunMs));

        const std::string byTool = postedDay(db, toolFile), byIsql = postedDay(db, isqlFile);
        if (byTool != byIsql || byTool.rfind(std::to_string(invoices) + " invoices, 1 voucher", 0) != 0) {
            std::fprintf(stderr, "round %d: the tool's copy holds %s, isql-fb's %s\n", r, byTool.c_str(),
                         byIsql.c_str());
            return 1;
        }
        expected = byTool;
    }

    const bench::Spread st = bench::spread(tool), si = bench::spread(isql), q = bench::spread(ratio);
    std::printf("posted on both sides, every round: %s\n", expected.c_str());
    std::printf("tool run (SpeedButton3Click, logged in):   min %7.1f ms  median %7.1f ms\n", st.min, st.median);
    std::printf("isql-fb (same statements, attached):       min %7.1f ms  median %7.1f ms\n", si.min, si.median);
    const bool met = q.median <= 1.2;
    std::printf("ratio tool / isql-fb over %d rounds:        min %7.2f     median %7.2f    (target: median <= 1.2) %s\n",
                rounds, q.min, q.median, met ? "met" : "NOT met");
    return met ? 0 : 2;
}
