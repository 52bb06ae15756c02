#pragma once
// What the benchmarks on a company database share: the adjustment rows they read, and
// isql-fb's side timed by the server's own clock, so that neither isql-fb's start nor its
// attach is counted.
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "Rounds.h"
#include "platform/sql/SqlConnection.h"
#include "support/CompanyDb.h"

namespace bench {

// Fills AJUSTE_CIERRE with rows adjustment rows spread over 1,000 days (100 a day for
// 100,000), through the tool's driver (no isql-fb, whose time limit a loaded machine may
// trip), on a connection closed again before it returns, so that another process or
// isql-fb can open the file next.
inline void fillAdjustmentRows(const postest::CompanyDb& db, int rows)
{
    plat::sql::SqlConnection c("fill");
    for (const auto& line : db.connectionParams())
        c.params.add(line);
    c.execute("EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE d DATE; BEGIN\n"
              "  WHILE (i < " + plat::text::Cp1252::number(rows) + ") DO BEGIN\n"
              "    d = DATEADD(MOD(i, 1000) DAY TO DATE '2020-01-01');\n"
              "    INSERT INTO AJUSTE_CIERRE VALUES (:i, :d, :d, MOD(:i, 20), 0.8);\n"
              "    i = i + 1;\n"
              "  END\n"
              "END");
}

// Runs the statements with isql-fb on the database (a file or host/port:path) and returns
// the milliseconds between two stamps of the server's clock read just before and just
// after them. What isql prints goes to a file, as a reader's output would.
inline double isqlStampedMs(const postest::CompanyDb& db, const std::string& database, const std::string& statements)
{
    const std::string stamp = "set heading off;\nselect 'STAMP ' || current_timestamp from rdb$database;\n";
    const std::string text = stamp + "set heading on;\n" + statements + stamp;
    QTemporaryFile script, out;
    if (!script.open() || !out.open())
        throw std::runtime_error("cannot write isql-fb's script");
    script.write(text.data(), static_cast<qint64>(text.size()));
    script.flush();
    QProcess p;
    p.setProcessEnvironment(postest::isqlEnvironment());
    p.setStandardOutputFile(out.fileName());
    p.start("isql-fb", {"-q", "-b", "-ch", "WIN1252", "-user", db.user().toQString(), "-password",
                        db.password().toQString(), "-i", script.fileName(),
                        QString::fromStdString(database)});
    p.waitForFinished(600000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("isql-fb failed: " + p.readAllStandardError().toStdString());
    std::vector<QDateTime> stamps;
    const QRegularExpression re(QStringLiteral("STAMP (\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3})"));
    QFile printed(out.fileName());
    printed.open(QIODevice::ReadOnly);
    while (!printed.atEnd()) {
        const QString line = QString::fromLatin1(printed.readLine());
        if (const auto m = re.match(line); m.hasMatch())
            stamps.push_back(QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    }
    if (stamps.size() != 2 || !stamps[0].isValid() || !stamps[1].isValid())
        throw std::runtime_error("isql-fb printed no stamps");
    return static_cast<double>(stamps[0].msecsTo(stamps[1]));
}

} // namespace bench
