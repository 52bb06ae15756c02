// The real program under a virtual X server: a terminate or interrupt signal ends it as
// closing its window does, also once Firebird has put its own handlers in place.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/CompanyDb.h"
#include "support/VirtualDisplay.h"

namespace {

using namespace std::chrono_literals;

void writeFile(const std::string& path, const std::string& text, mode_t mode = 0600)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    ::chmod(path.c_str(), mode);
}

// The caught signals of a process, from its status file.
unsigned long long caughtSignals(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return std::stoull(line.substr(7), nullptr, 16);
    return 0;
}

// How long the program may take to start, connect or end, however loaded the machine: a
// bound for a program that hangs, not a measure of speed (CTest's own limit is 300 s).
constexpr auto kHangs = 150s;

// Waits up to the given time for the child to end; its wait status, or -1.
int waitFor(pid_t pid, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(50ms);
    }
    return -1;
}

class ProgramSignals : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(display_.name().empty()) << "Xvfb did not start (apt install xvfb)";
        ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is missing (apt install xdotool)";
        // An installation: the registry export, the server list, and settings whose preset
        // connection lets F5 open the database without typing a login.
        const std::string root = db_.root();
        writeFile(root + "/HKLM.reg", "Windows Registry Editor Version 5.00\r\n\r\n"
                                      "[HKEY_LOCAL_MACHINE\\Software\\Veltro\\Tarnix2018]\r\n"
                                      "\"Directorio\"=\"" + root + "\"\r\n");
        writeFile(root + "/SERVIDORES.cfg", db_.serverEntry() + "\r\n");
        writeFile(root + "/app.ini", "[Conexion]\nDatabase=" + db_.path() + "\nUser_Name=" + db_.user().bytes() +
                                         "\nPassword=" + db_.password().bytes() +
                                         "\n[Regional]\nShortDateFormat=dd.MM.yyyy\n");
    }

    std::string xdotool(const std::string& args) const
    {
        return "DISPLAY=" + display_.name() + " timeout " + std::to_string(kHangs.count()) + " xdotool " + args +
               " >/dev/null 2>&1";
    }

    // Starts the program, opens the rates editor with F5 (which connects with the presets
    // and leaves rows pending), and waits until Firebird has caught SIGTERM for itself.
    pid_t startConnected()
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const std::string root = db_.root();
            ::setenv("DISPLAY", display_.name().c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            ::setenv("CONTABILIZAR_POS_HKLM", (root + "/HKLM.reg").c_str(), 1);
            ::setenv("CONTABILIZAR_POS_CONFIG", (root + "/app.ini").c_str(), 1);
            ::execl(POS_PROGRAM, POS_PROGRAM, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const std::string window = "search --sync --limit 1 --name 'Contabilizar ventas de contado'";
        // No window manager here: the window is given the keyboard directly.
        EXPECT_EQ(std::system(xdotool(window + " windowfocus --sync").c_str()), 0);
        EXPECT_EQ(std::system(xdotool("key F5").c_str()), 0);
        const unsigned long long term = 1ull << (SIGTERM - 1);
        for (const auto end = std::chrono::steady_clock::now() + kHangs;
             !(caughtSignals(pid) & term) && std::chrono::steady_clock::now() < end;)
            std::this_thread::sleep_for(100ms);
        EXPECT_TRUE(caughtSignals(pid) & term) << "the database library set no handler: the case is not met";
        std::this_thread::sleep_for(300ms);   // the editor is up
        return pid;
    }

    postest::VirtualDisplay display_;
    postest::CompanyDb db_;
};

TEST_F(ProgramSignals, TerminateAndInterruptEndItAsClosingTheWindowDoes)
{
    const plat::text::Cp1252 rates = "select count(*) from AJUSTE_CIERRE;";
    const std::string before = db_.runIsql(rates);
    struct Way {
        const char* what;
        int signal;   // 0: Esc closes the window
    } ways[] = {{"Esc", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    int closedStatus = -1;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        const pid_t pid = startConnected();
        if (way.signal)
            ::kill(pid, way.signal);
        else
            EXPECT_EQ(std::system(xdotool("key Escape").c_str()), 0);
        const int status = waitFor(pid, kHangs);
        if (status == -1) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            ADD_FAILURE() << "still running " << kHangs.count() << " s later";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
        if (!way.signal)
            closedStatus = status;
        else
            EXPECT_EQ(status, closedStatus);
        // The rates editor's pending rows went with the program.
        EXPECT_EQ(db_.runIsql(rates), before);
    }
}

} // namespace
