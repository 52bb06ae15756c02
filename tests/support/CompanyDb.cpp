#include "support/CompanyDb.h"
#include "support/TestServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace postest {
namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Runs a program with the given input; returns its output (stdout then stderr) and
// throws when it cannot start, takes too long or exits with a failure.
std::string runProgram(const QString& program, const QStringList& args,
                       const QProcessEnvironment& environment, const std::string& input) {
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        throw std::runtime_error("cannot start " + program.toStdString());
    if (!input.empty())
        p.write(input.data(), static_cast<qint64>(input.size()));
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        throw std::runtime_error(program.toStdString() + " did not finish");
    }
    const QByteArray out = p.readAllStandardOutput() + p.readAllStandardError();
    std::string text(out.constData(), static_cast<size_t>(out.size()));
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " failed: " + text);
    return text;
}

// isql-fb takes most of a second to build a company database, and nearly every test wants
// one: each kind is built once into a cache shared by the test processes, named after the
// scripts' contents so that a changed script builds anew, and copied for each test. A copy
// is as fresh as a new build, since nothing ever opens the cached file itself.
std::string cachedTemplate(bool demo) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const char* name : {"create-company-db", "schema.sql", "procedures.sql", "demo.sql"}) {
        QFile f(QStringLiteral(POS_DATABASE_DIR "/") + QLatin1String(name));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("CompanyDb: cannot read " + f.fileName().toStdString());
        hash.addData(f.readAll());
    }
    const QString dir = QDir::tempPath() + QStringLiteral("/pos-companydb-cache-%1").arg(::getuid());
    QDir().mkpath(dir);
    const QString file = dir + "/" + QString::fromLatin1(hash.result().toHex().left(16)) +
                         (demo ? "-demo.fdb" : "-empty.fdb");
    if (QFile::exists(file))
        return file.toStdString();

    // Built under a name of this process's own and renamed into place whole, so that a
    // test process running beside this one never copies a half-written file.
    const QString partial = file + QStringLiteral(".%1.part").arg(::getpid());
    QFile::remove(partial);
    QStringList args;
    if (!demo)
        args << "--no-demo";
    args << partial;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("ISC_USER", "SYSDBA");
    e.insert("ISC_PASSWORD", "masterkey");
    runProgram(QStringLiteral(POS_DATABASE_DIR "/create-company-db"), args, e, {});
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(file).constData()) != 0) {
        QFile::remove(partial);
        throw std::runtime_error("CompanyDb: cannot move the built database into " + file.toStdString());
    }
    return file.toStdString();
}

} // namespace

QProcessEnvironment isqlEnvironment()
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("LC_ALL", "C.UTF-8");
    return e;
}

CompanyDb::CompanyDb() : CompanyDb(Options{}) {}

CompanyDb::CompanyDb(Options options) : onServer_(options.onServer) {
    if (onServer_ && !options.server.server.empty()) {
        server_ = options.server.server;
        user_ = options.server.user;
        password_ = options.server.password;
    } else if (onServer_) {
        if (!serverAvailable())
            throw std::runtime_error("CompanyDb: FB_TEST_SERVER is not set");
        server_ = env("FB_TEST_SERVER");
        user_ = env("FB_TEST_USER").empty() ? "SYSDBA" : env("FB_TEST_USER");
        password_ = env("FB_TEST_PASSWORD").empty() ? "masterkey" : env("FB_TEST_PASSWORD");
    } else {
        // The embedded engine takes any password for SYSDBA.
        user_ = "SYSDBA";
        password_ = "masterkey";
    }

    dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/pos-companydb-XXXXXX");
    if (!dir_->isValid())
        throw std::runtime_error("CompanyDb: cannot create a temporary folder");
    root_ = dir_->path().toStdString();
    file_ = root_ + "/datos/" + options.company + "/tarnix.fdb";
    QDir().mkpath(QString::fromStdString(root_ + "/datos/" + options.company));

    // The server opens a file made by the embedded engine as well as one of its own.
    if (!QFile::copy(QString::fromStdString(cachedTemplate(options.demo)), QString::fromStdString(file_)))
        throw std::runtime_error("CompanyDb: cannot copy the company database to " + file_);
}

CompanyDb::~CompanyDb() = default;

bool CompanyDb::serverAvailable() { return testServerConfigured(); }

std::string CompanyDb::path() const { return onServer_ ? server_ + ":" + file_ : file_; }

std::string CompanyDb::file() const { return file_; }

std::string CompanyDb::root() const { return root_; }

std::string CompanyDb::serverEntry() const { return onServer_ ? server_ + ":" + root_ : root_; }

plat::text::Cp1252 connectionText(const std::string& utf8)
{
    return plat::text::Cp1252::fromQString(QString::fromStdString(utf8));
}

std::vector<plat::text::Cp1252> CompanyDb::connectionParams() const {
    return {"Database=" + database(), "User_Name=" + user(), "password=" + password(), "SQLDialect=3"};
}

std::string CompanyDb::runIsql(const plat::text::Cp1252& sql) const {
    // From a file: isql's standard input drops bytes that are not valid in the
    // terminal's locale, which would eat the tests' Windows-1252 letters.
    QTemporaryFile script(QDir::tempPath() + "/pos-isql-XXXXXX.sql");
    if (!script.open())
        throw std::runtime_error("CompanyDb: cannot write an isql script");
    const std::string text = sql.bytes() + "\ncommit;\n";
    script.write(text.data(), static_cast<qint64>(text.size()));
    script.flush();
    const QStringList args{"-q", "-b", "-ch", "WIN1252",
                           "-user", QString::fromStdString(user_),
                           "-password", QString::fromStdString(password_),
                           "-i", script.fileName(),
                           QString::fromStdString(path())};
    QProcessEnvironment e = isqlEnvironment();
    e.remove("ISC_USER");
    e.remove("ISC_PASSWORD");
    return runProgram(QStringLiteral("isql-fb"), args, e, {});
}

} // namespace postest
