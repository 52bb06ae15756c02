#include "support/PrivateServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace postest {
namespace {

const QString kScript = QStringLiteral(POS_DATABASE_DIR "/../scripts/fb-test-server");

sockaddr_in loopback(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    return a;
}

bool answers(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in a = loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

std::string runScript(const QStringList& args)
{
    QProcess p;
    p.start(kScript, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished();
        throw std::runtime_error("fb-test-server " + args.join(' ').toStdString() + " failed: " +
                                 (p.readAllStandardOutput() + p.readAllStandardError()).toStdString());
    }
    return p.readAllStandardOutput().toStdString();
}

} // namespace

PrivateServer::PrivateServer()
    : dir_(std::make_unique<QTemporaryDir>(QDir::tempPath() + "/pos-fbserver-XXXXXX"))
{
    if (!dir_->isValid())
        throw std::runtime_error("PrivateServer: cannot create a temporary folder");
    // From the run's range of ports (POS_TEST_PORTS), where a machine may allow only some.
    port_ = QString::fromStdString(runScript({"free-port"})).trimmed().toInt();
    if (port_ <= 0)
        throw std::runtime_error("PrivateServer: fb-test-server named no port");
    const QString out = QString::fromStdString(runScript({"start", dir_->path(), QString::number(port_)}));
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        const QString value = line.section('=', 1).trimmed();
        if (line.startsWith("FB_TEST_SERVER="))
            login_.server = value.toStdString();
        else if (line.startsWith("FB_TEST_USER="))
            login_.user = value.toStdString();
        else if (line.startsWith("FB_TEST_PASSWORD="))
            login_.password = value.toStdString();
    }
    if (login_.server.empty())
        throw std::runtime_error("PrivateServer: the server did not say where it listens");
}

PrivateServer::~PrivateServer()
{
    try {
        runScript({"stop", dir_->path()});
    } catch (...) {
    }
}

void PrivateServer::killAndRestart()
{
    QFile pidFile(dir_->path() + "/firebird.pid");
    if (!pidFile.open(QIODevice::ReadOnly))
        throw std::runtime_error("PrivateServer: no process to kill");
    const pid_t pid = static_cast<pid_t>(pidFile.readAll().trimmed().toLongLong());
    if (pid <= 1 || ::kill(pid, SIGKILL) != 0)
        throw std::runtime_error("PrivateServer: cannot kill the server");
    // The process may linger unreaped; its port closes as it dies.
    for (int i = 0; i < 100 && answers(port_); ++i)
        QThread::msleep(50);
    runScript({"restart", dir_->path()});
}

} // namespace postest
