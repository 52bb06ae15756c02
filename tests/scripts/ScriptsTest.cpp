// The scripts run as a new user's machine runs them: without a display, without a locale,
// with only some ports allowed.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/PrivateServer.h"
#include "support/QStringPrinting.h"
#include "support/TestServer.h"

using namespace postest;

namespace {

const QString kRoot = QStringLiteral(POS_DATABASE_DIR "/..");

struct Outcome {
    int code = -1;
    QString output;   // standard output and error, interleaved
};

Outcome runScript(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {-1, QStringLiteral("did not finish: ") + p.errorString()};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// A loopback socket on a port of the system's choosing; listening, it is a port in use.
class LoopbackSocket {
public:
    explicit LoopbackSocket(bool listening)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0 || (listening && ::listen(fd_, 4) != 0))
            ADD_FAILURE() << "cannot open a loopback socket";
        port_ = ntohs(a.sin_port);
    }
    ~LoopbackSocket() { close(); }
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Sets a variable of this process for one test, and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// scripts/run, copied beside an install-deps that only marks that it was reached: a run
// that goes on to install and build reaches it.
TEST(RunScript, WithoutADisplayItStopsBeforeInstallingAndNamesXvfbRun)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("scripts"));
    ASSERT_TRUE(QFile::copy(kRoot + "/scripts/run", root.path() + "/scripts/run"));
    QFile stub(root.path() + "/scripts/install-deps");
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    stub.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/../installing\"\nexit 42\n");
    stub.close();
    stub.setPermissions(stub.permissions() | QFileDevice::ExeOwner);
    const QString installing = root.path() + "/installing";

    const struct {
        const char* name;   // the one display variable set, or none
        const char* value;
    } cases[] = {{nullptr, nullptr}, {"DISPLAY", ":99"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "offscreen"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "no display");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(v);
        if (c.name)
            env.insert(c.name, c.value);
        QFile::remove(installing);
        const Outcome o = runScript(root.path() + "/scripts/run", {}, env);
        if (c.name) {
            EXPECT_EQ(o.code, 42) << o.output;
            EXPECT_TRUE(QFile::exists(installing));
        } else {
            EXPECT_EQ(o.code, 3) << o.output;
            EXPECT_TRUE(o.output.contains("xvfb-run -a scripts/run")) << o.output;
            EXPECT_FALSE(QFile::exists(installing));
        }
    }
}

TEST(TestPorts, ThePortComesFromTheCallersRange)
{
    LoopbackSocket taken(true);
    LoopbackSocket released(false);
    released.close();
    const QString t = QString::number(taken.port()), f = QString::number(released.port());
    const struct {
        std::optional<QString> range;   // POS_TEST_PORTS, or unset
        int code, low, high;            // the exit status; with 0, where the port lies
    } cases[] = {
        {std::nullopt, 0, 20000, 49999},
        {f, 0, released.port(), released.port()},
        {f + "-" + f, 0, released.port(), released.port()},
        {t + "-" + t, 1, 0, 0},   // the only port is in use
        {"abc", 2, 0, 0},
        {"30000-20000", 2, 0, 0},
        {"0-10", 2, 0, 0},
        {"60000-70000", 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range.value_or("unset").toStdString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("POS_TEST_PORTS");
        if (c.range)
            env.insert("POS_TEST_PORTS", *c.range);
        const Outcome o = runScript(kRoot + "/scripts/fb-test-server", {"free-port"}, env);
        EXPECT_EQ(o.code, c.code) << o.output;
        if (c.code == 0) {
            const int port = o.output.trimmed().toInt();
            EXPECT_GE(port, c.low) << o.output;
            EXPECT_LE(port, c.high) << o.output;
        } else {
            EXPECT_TRUE(o.output.contains("POS_TEST_PORTS")) << o.output;
        }
    }
}

// A caller in the C locale, whose code set is ASCII, and a single port allowed: the tests'
// own server listens there, and the company database goes into accented folders, made in
// process and through that server.
TEST(ServerScripts, AccentedDatabasesUnderACallerWithoutLocale)
{
    POS_REQUIRE_TEST_SERVER();
    LoopbackSocket released(false);
    released.close();
    const ScopedEnv noLocale("LC_ALL", "C");
    const ScopedEnv onePort("POS_TEST_PORTS", std::to_string(released.port()).c_str());
    PrivateServer server;
    EXPECT_EQ(server.login().server, "127.0.0.1/" + std::to_string(released.port()));

    QTemporaryDir dir;
    const struct {
        bool remote;
        QString folder;
    } cases[] = {{false, QStringLiteral("a\u00f1o")}, {true, QStringLiteral("Compa\u00f1\u00eda")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote ? "server" : "embedded");
        const QString file = dir.path() + "/" + c.folder + "/tarnix.fdb";
        const ServerLogin login = c.remote ? server.login() : ServerLogin{"", "SYSDBA", "masterkey"};
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ISC_USER", QString::fromStdString(login.user));
        env.insert("ISC_PASSWORD", QString::fromStdString(login.password));
        const QString target = c.remote ? QString::fromStdString(login.server) + ":" + file : file;
        const Outcome o = runScript(kRoot + "/database/create-company-db", {"--no-demo", target}, env);
        EXPECT_EQ(o.code, 0) << o.output;
        EXPECT_TRUE(QFile::exists(file));
    }
}

} // namespace
