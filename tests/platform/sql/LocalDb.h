#pragma once
// A throwaway database built with isql-fb's embedded engine in a temporary folder:
// the driver's tests need only a few tables of their own, not the company schema.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "support/CompanyDb.h"

namespace sqltest {

class LocalDb {
public:
    // script: statements after "create database", each ended by ";". folder: a folder
    // of that name (UTF-8) holds the database.
    explicit LocalDb(const std::string& script, const std::string& folder = {})
    {
        const std::string where = dir_.path().toStdString() + (folder.empty() ? "" : "/" + folder);
        std::filesystem::create_directories(where);
        path_ = where + "/test.fdb";
        const std::string sqlFile = dir_.path().toStdString() + "/create.sql";
        std::ofstream(sqlFile) << "set names none;\ncreate database '" << path_
                               << "' default character set win1252;\n" << script << "\ncommit;\n";
        QProcess isql;
        isql.setProcessEnvironment(postest::isqlEnvironment());
        isql.setProcessChannelMode(QProcess::MergedChannels);
        isql.setStandardOutputFile(dir_.path() + "/isql.log");
        isql.start("isql-fb", {"-q", "-b", "-i", QString::fromStdString(sqlFile)});
        ok_ = isql.waitForFinished(60000) && isql.exitStatus() == QProcess::NormalExit && isql.exitCode() == 0;
    }
    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }
    // The path as the connection's Database parameter takes it.
    plat::text::Cp1252 database() const { return postest::connectionText(path_); }
    std::string log() const
    {
        std::ifstream in(dir_.path().toStdString() + "/isql.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    QTemporaryDir dir_;
    std::string path_;
    bool ok_ = false;
};

// The loopback server's settings, or empty when the run has none.
struct ServerEnv {
    plat::text::Cp1252 server, user, password;
    static ServerEnv get()
    {
        auto env = [](const char* n) { const char* v = std::getenv(n); return postest::connectionText(v ? v : ""); };
        return {env("FB_TEST_SERVER"), env("FB_TEST_USER"), env("FB_TEST_PASSWORD")};
    }
    bool present() const { return !server.empty(); }
};

} // namespace sqltest
