#pragma once
// A fresh company database for a test, in a temporary folder laid out as a server entry:
// <root>/datos/01/tarnix.fdb. It is a copy of one that database/create-company-db built
// once for every test process (see CompanyDb.cpp).
//
//   postest::CompanyDb db;                        // embedded, with the demo company
//   postest::CompanyDb empty({.demo = false});    // tables and procedures only
//   POS_REQUIRE_TEST_SERVER();                    // support/TestServer.h
//   postest::CompanyDb remote({.onServer = true}); // through FB_TEST_SERVER
//
// The embedded engine locks a database file for the process that opened it, so
// runIsql (another process) works on an embedded database only before the test
// process opens it; on the server it works at any time.
#include <memory>
#include <string>
#include <vector>

#include "platform/text/Cp1252.h"

class QProcessEnvironment;
class QTemporaryDir;

namespace postest {

// A path or login of this machine (UTF-8) as the connection's parameters take it.
plat::text::Cp1252 connectionText(const std::string& utf8);

// The environment for an isql-fb that a test starts: this process's, in a UTF-8 locale
// whatever the caller's. isql reads file names through its locale's code set, and the C
// locale of a bare environment (a container, a CI job) would refuse an accented path.
QProcessEnvironment isqlEnvironment();

// A server and its login: "host/port", user, password.
struct ServerLogin {
    std::string server, user, password;
};

class CompanyDb {
public:
    struct Options {
        bool demo = true;       // the demo company's rows, else empty tables
        bool onServer = false;  // create and open it through FB_TEST_SERVER
        std::string company = "01";   // UTF-8, as the folder's name on disk
        ServerLogin server = {};      // with onServer: this server instead of FB_TEST_SERVER's
    };

    CompanyDb();
    explicit CompanyDb(Options options);
    ~CompanyDb();
    CompanyDb(const CompanyDb&) = delete;
    CompanyDb& operator=(const CompanyDb&) = delete;

    // True when FB_TEST_SERVER names a loopback server for the tests; a test that needs
    // it starts with POS_REQUIRE_TEST_SERVER() (support/TestServer.h), never a skip of its own.
    static bool serverAvailable();

    // Where isql and the server list find it: the file path (embedded) or host/port:/path
    // (server), UTF-8.
    std::string path() const;
    // The same as the connection's Database parameter takes it.
    plat::text::Cp1252 database() const { return connectionText(path()); }
    // The database file on this machine.
    std::string file() const;
    // The folder that holds datos/<company>/tarnix.fdb.
    std::string root() const;
    // A line for the server list that opens this database: root() (embedded) or
    // host/port:root() (server).
    std::string serverEntry() const;
    plat::text::Cp1252 user() const { return connectionText(user_); }
    plat::text::Cp1252 password() const { return connectionText(password_); }
    bool onServer() const { return onServer_; }

    // Database, User_Name, password and SQLDialect lines for a connection's params.
    std::vector<plat::text::Cp1252> connectionParams() const;

    // Runs statements through isql-fb, commits, and returns what isql printed. Throws
    // std::runtime_error with isql's message when a statement fails.
    std::string runIsql(const plat::text::Cp1252& sql) const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::string root_;
    std::string file_;
    std::string server_;   // host/port, empty for embedded
    std::string user_;
    std::string password_;
    bool onServer_ = false;
};

} // namespace postest
