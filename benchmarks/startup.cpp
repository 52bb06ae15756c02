// Start-up as the operator sees it: the whole program (build/contabilizar-pos), from
// starting the process to its main window mapped on an X server, beside a minimal Qt
// Widgets program (one empty window, build/minimal_qt_window) started the same way. On
// $DISPLAY when it is set, else on an Xvfb of its own. Each round starts both, taking
// turns going first; once its window is mapped and it has had half a second to paint,
// a program is ended with SIGTERM, and its peak resident memory is what the kernel
// reports when it has ended. The program starts with an installation of its own: a
// registry export naming a folder with a server list of three entries.
//
// Targets: the program's window mapped within 0.5 s of its start, and its peak memory
// under 80 MiB (medians of the rounds).
//
//   bench_startup [rounds]      default: 9
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include "Rounds.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// An Xvfb of this benchmark's own, on a display that nobody uses, ended with it.
class OwnXvfb {
public:
    OwnXvfb()
    {
        std::mt19937 pick(static_cast<unsigned>(getpid()));
        for (int attempt = 0; attempt < 50 && pid_ <= 0; ++attempt) {
            const int n = 50 + static_cast<int>(pick() % 50);
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (std::filesystem::exists(lock) || std::filesystem::exists(socket))
                continue;
            display_ = ":" + std::to_string(n);
            const char* argv[] = {"Xvfb", display_.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24", nullptr};
            posix_spawn_file_actions_t quiet;
            posix_spawn_file_actions_init(&quiet);
            posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
            if (posix_spawnp(&pid_, "Xvfb", &quiet, nullptr, const_cast<char**>(argv), environ) != 0)
                pid_ = -1;
            posix_spawn_file_actions_destroy(&quiet);
            if (pid_ <= 0)
                throw std::runtime_error("cannot start Xvfb");
            // Ready once its socket answers; a display taken meanwhile makes it exit.
            for (int i = 0; i < 100; ++i) {
                if (xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr); !xcb_connection_has_error(c)) {
                    xcb_disconnect(c);
                    return;
                } else {
                    xcb_disconnect(c);
                }
                int status = 0;
                if (waitpid(pid_, &status, WNOHANG) == pid_) {
                    pid_ = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        if (pid_ <= 0)
            throw std::runtime_error("no display for Xvfb");
    }
    ~OwnXvfb()
    {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

struct Launch {
    double mappedS = 0;   // start to the first window of the process mapped
    double peakMiB = 0;
    bool endedCleanly = false;   // exit status 0 after SIGTERM
};

class Watcher {
public:
    explicit Watcher(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr))
    {
        if (xcb_connection_has_error(c_))
            throw std::runtime_error("cannot connect to the X server " + display);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, sizeof name - 1, name), nullptr);
        pidAtom_ = a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(a);
        xcb_flush(c_);
    }
    ~Watcher() { xcb_disconnect(c_); }

    // Starts the program and returns once a top-level window of its own is mapped.
    Launch run(const std::string& program, char** env)
    {
        drain();
        Launch l;
        const char* argv[] = {program.c_str(), nullptr};
        pid_t pid = -1;
        const auto t0 = Clock::now();
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), env) != 0)
            throw std::runtime_error("cannot start " + program);
        const int fd = xcb_get_file_descriptor(c_);
        bool mapped = false;
        while (!mapped) {
            xcb_generic_event_t* e = xcb_poll_for_event(c_);
            if (!e) {
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 20000) <= 0) {
                    kill(pid, SIGKILL);
                    waitpid(pid, nullptr, 0);
                    throw std::runtime_error(program + " mapped no window within 20 s");
                }
                continue;
            }
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const double at = secondsSince(t0);
                const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (ownerPid(m->window) == pid) {
                    l.mappedS = at;
                    mapped = true;
                }
            }
            std::free(e);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(pid, SIGTERM);
        int status = 0;
        rusage ru{};
        wait4(pid, &status, 0, &ru);
        l.peakMiB = ru.ru_maxrss / 1024.0;
        l.endedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return l;
    }

private:
    pid_t ownerPid(xcb_window_t w)
    {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = -1;
        if (r && xcb_get_property_value_length(r) == 4)
            pid = static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(r)));
        std::free(r);
        return pid;
    }
    void drain()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_))
            std::free(e);
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
};

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    // The installation: a registry export and a server list of a few entries.
    char templ[] = "/tmp/pos-bench-startup-XXXXXX";
    if (!mkdtemp(templ))
        return 1;
    const std::string dir = templ;
    std::ofstream(dir + "/HKLM.reg", std::ios::binary)
        << "Windows Registry Editor Version 5.00\r\n\r\n"
           "[HKEY_LOCAL_MACHINE\\Software\\Veltro\\Tarnix2018]\r\n\"Directorio\"=\"" << dir << "\"\r\n";
    std::ofstream(dir + "/SERVIDORES.cfg", std::ios::binary) << "localhost\r\n192.168.0.2:\r\n/srv/firebird\r\n";

    std::unique_ptr<OwnXvfb> xvfb;
    const char* given = std::getenv("DISPLAY");
    std::string display = given && *given ? given : "";
    if (display.empty()) {
        xvfb = std::make_unique<OwnXvfb>();
        display = xvfb->display();
    }

    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
            v.rfind("CONTABILIZAR_POS_", 0) != 0)
            vars.push_back(v);
    }
    vars.push_back("DISPLAY=" + display);
    vars.push_back("QT_QPA_PLATFORM=xcb");
    vars.push_back("CONTABILIZAR_POS_HKLM=" + dir + "/HKLM.reg");
    vars.push_back("CONTABILIZAR_POS_CONFIG=" + dir + "/contabilizar-pos.ini");
    std::vector<char*> env;
    for (std::string& v : vars)
        env.push_back(v.data());
    env.push_back(nullptr);

    Watcher watcher(display);
    std::vector<double> progS, progMiB, minS, minMiB;
    bool clean = true;
    for (int r = 0; r < rounds; ++r) {
        const auto program = [&] {
            const Launch l = watcher.run(POS_PROGRAM, env.data());
            progS.push_back(l.mappedS);
            progMiB.push_back(l.peakMiB);
            clean = clean && l.endedCleanly;
        };
        const auto minimal = [&] {
            const Launch l = watcher.run(POS_MINIMAL_QT_WINDOW, env.data());
            minS.push_back(l.mappedS);
            minMiB.push_back(l.peakMiB);
        };
        bench::inTurns(r, program, minimal);
    }
    std::filesystem::remove_all(dir);

    const bench::Spread ps = bench::spread(progS), pm = bench::spread(progMiB), ms = bench::spread(minS),
                       mm = bench::spread(minMiB);
    const bool timeMet = ps.median < 0.5, memoryMet = pm.median < 80;
    std::printf("display %s%s, %d rounds, process start to its first window mapped\n", display.c_str(),
                xvfb ? " (an Xvfb of its own)" : "", rounds);
    std::printf("contabilizar-pos:   min %.3f s  median %.3f s   peak memory min %5.1f  median %5.1f MiB\n", ps.min,
                ps.median, pm.min, pm.median);
    std::printf("minimal Qt window:  min %.3f s  median %.3f s   peak memory min %5.1f  median %5.1f MiB\n", ms.min,
                ms.median, mm.min, mm.median);
    std::printf("window mapped: median %.3f s (target < 0.5 s) %s; x minimal %.2f\n", ps.median,
                timeMet ? "met" : "NOT met", ps.median / std::max(1e-6, ms.median));
    std::printf("peak memory: median %.1f MiB (target < 80 MiB) %s; x minimal %.2f\n", pm.median,
                memoryMet ? "met" : "NOT met", pm.median / std::max(1e-6, mm.median));
    if (!clean)
        std::printf("note: the program did not end with status 0 on SIGTERM\n");
    return timeMet && memoryMet ? 0 : 2;
}
