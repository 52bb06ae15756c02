#pragma once
// A Firebird server of the test's own, on a free loopback port, for the tests that kill
// it and start it again: the run's server (FB_TEST_SERVER) is shared by tests running in
// parallel and must never be stopped. Made by scripts/fb-test-server in a temporary
// folder; the destructor stops it.
//
//   postest::PrivateServer server;
//   postest::CompanyDb db({.onServer = true, .server = server.login()});
//   ...
//   server.killAndRestart();   // connections open on it are lost
#include <memory>
#include <string>

#include "support/CompanyDb.h"

class QTemporaryDir;

namespace postest {

class PrivateServer {
public:
    PrivateServer();   // throws std::runtime_error when it does not start
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    const ServerLogin& login() const { return login_; }

    // Kills the server's process outright (as a crash would), waits until its port is
    // closed, and starts it again over the same folder, port and password.
    void killAndRestart();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    ServerLogin login_;
    int port_ = 0;
};

} // namespace postest
