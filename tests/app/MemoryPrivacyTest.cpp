// The real program, logged in by typing under a virtual X server, holds the password in
// clear twice: in the connection's kept parameters ("password=..." in Windows-1252) and in
// the password edit (UTF-16). Another process of the same user reads its memory through
// /proc/<pid>/mem, as gcore or a debugger would, and then the program crashes the way a
// fault crashes it, with core dumps allowed: neither may find the password.
//
// Root holds CAP_SYS_PTRACE and reads any process's memory, the program's marking
// notwithstanding, so under root (as CI runs) the reader and the program run as root
// stripped of every capability: two ordinary processes of one user, where only the
// program's own marking can keep the reader out. Under another user they run as it is. The same run against the program with that marking
// made a no-op (a preloaded prctl) must find both copies, in memory and in the core: it
// shows that the copies are there to be found and that the look would find them.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/securebits.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/CompanyDb.h"
#include "support/VirtualDisplay.h"

namespace {

using namespace std::chrono_literals;

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Where the two copies turned up, or why the memory could not be read.
struct Found {
    int readError = 0;   // errno of opening the process's maps or memory; 0: read
    bool parameters = false;
    bool edit = false;
};

// The two forms the password takes in the program.
struct Needles {
    std::string parameters;   // the kept connection parameter, in Windows-1252
    std::string edit;         // the edit's text, UTF-16LE
};

Needles needlesFor(const std::string& asciiPassword)
{
    Needles n{"password=" + asciiPassword, {}};
    for (char c : asciiPassword)
        n.edit += std::string{c, '\0'};
    return n;
}

// Looks through `length` bytes of fd from `from` on, a piece at a time; the pieces
// overlap by a needle's length, so that no copy is missed where two pieces meet.
void lookIn(int fd, std::uint64_t from, std::uint64_t length, const Needles& n, Found& f)
{
    constexpr std::size_t kPiece = 8 << 20;
    const std::size_t overlap = std::max(n.parameters.size(), n.edit.size());
    std::string piece;
    for (std::uint64_t at = 0; at < length;) {
        piece.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, length - at)));
        const ssize_t got = ::pread(fd, piece.data(), piece.size(), static_cast<off_t>(from + at));
        if (got <= 0)
            return;
        piece.resize(static_cast<std::size_t>(got));
        f.parameters = f.parameters || piece.find(n.parameters) != std::string::npos;
        f.edit = f.edit || piece.find(n.edit) != std::string::npos;
        if (at + piece.size() >= length)
            return;
        at += piece.size() > overlap ? piece.size() - overlap : piece.size();
    }
}

// Every writable mapping of the process, as a debugger of the same user reads it.
Found lookInMemory(pid_t pid, const Needles& n)
{
    Found f;
    const std::string proc = "/proc/" + std::to_string(pid);
    std::FILE* maps = std::fopen((proc + "/maps").c_str(), "r");
    if (!maps) {
        f.readError = errno;
        return f;
    }
    const int mem = ::open((proc + "/mem").c_str(), O_RDONLY);
    if (mem < 0) {
        f.readError = errno;
        std::fclose(maps);
        return f;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long long from = 0, to = 0;
        char perms[8] = {};
        if (std::sscanf(line, "%llx-%llx %7s", &from, &to, perms) == 3 && perms[0] == 'r' && perms[1] == 'w')
            lookIn(mem, from, to - from, n, f);
    }
    ::close(mem);
    std::fclose(maps);
    return f;
}

Found lookInFile(const std::string& path, const Needles& n)
{
    Found f;
    struct stat st{};
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0 || ::fstat(fd, &st) != 0)
        f.readError = errno;
    else
        lookIn(fd, 0, static_cast<std::uint64_t>(st.st_size), n, f);
    if (fd >= 0)
        ::close(fd);
    return f;
}

// Leaves the process without any capability, for good: root's capabilities are not given
// back at the next exec either (SECBIT_NOROOT), so the program it starts has none.
bool dropEveryCapability()
{
    if (::prctl(PR_SET_SECUREBITS, SECBIT_NOROOT | SECBIT_NOROOT_LOCKED, 0, 0, 0) != 0)
        return false;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    return ::syscall(SYS_capset, &header, none) == 0;
}

std::string randomPassword()
{
    static const char kChars[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    std::random_device rd;
    std::string p = "Pw";
    for (int i = 0; i < 22; ++i)
        p += kChars[rd() % (sizeof kChars - 1)];
    return p;
}

// What one run saw.
struct Outcome {
    bool loggedIn = false;
    Found memory;
    bool coreDumped = false;   // the crash's wait status says so
    bool coreHere = false;     // the kernel wrote a core file into the program's folder
    Found core;
    std::string output;        // what the program wrote to its standard output and error
};

class MemoryPrivacy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(display_.name().empty()) << "Xvfb did not start (apt install xvfb)";
        ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is missing (apt install xdotool)";
        const std::string yama = readText("/proc/sys/kernel/yama/ptrace_scope");
        if (!yama.empty() && std::atoi(yama.c_str()) >= 2)
            GTEST_SKIP() << "Yama's ptrace_scope " << yama << " lets no ordinary process read another's memory";
        const std::string root = db_.root();
        writeText(root + "/HKLM.reg", "Windows Registry Editor Version 5.00\r\n\r\n"
                                      "[HKEY_LOCAL_MACHINE\\Software\\Veltro\\Tarnix2018]\r\n"
                                      "\"Directorio\"=\"" + root + "\"\r\n");
        writeText(root + "/SERVIDORES.cfg", db_.serverEntry() + "\r\n");
    }

    std::string xdotool(const std::string& args) const
    {
        return "DISPLAY=" + display_.name() + " timeout 60 xdotool " + args + " >/dev/null 2>&1";
    }

    // Starts the program (with `preload` in LD_PRELOAD when not empty) under a reader,
    // logs in by typing `password`, has the reader look into its memory, then crashes it.
    Outcome run(const std::string& password, const std::string& preload)
    {
        Outcome r;
        char folderTemplate[] = "/tmp/pos-privacy-XXXXXX";
        const std::string folder = ::mkdtemp(folderTemplate);
        ::mkdir((folder + "/run").c_str(), 0700);
        ::mkdir((folder + "/lock").c_str(), 0700);
        const Needles needles = needlesFor(password);

        int toReader[2], fromReader[2];
        if (::pipe(toReader) != 0 || ::pipe(fromReader) != 0)
            return r;
        const pid_t reader = ::fork();
        if (reader == 0) {
            ::close(toReader[1]);
            ::close(fromReader[0]);
            readerMain(toReader[0], fromReader[1], folder, preload, needles);
        }
        ::close(toReader[0]);
        ::close(fromReader[1]);
        std::FILE* said = ::fdopen(fromReader[0], "r");
        pid_t program = -1;
        if (std::fscanf(said, " program %d", &program) != 1 || program <= 0) {
            ADD_FAILURE() << "the reader did not start the program";
            std::fclose(said);
            ::close(toReader[1]);
            ::waitpid(reader, nullptr, 0);
            return r;
        }

        // The window comes up with the server picker focused; Tab walks the user name,
        // the password and the company code, and leaving the company code connects.
        const std::string window = "search --sync --limit 1 --name 'Contabilizar ventas de contado'";
        EXPECT_EQ(std::system(xdotool(window + " windowfocus --sync").c_str()), 0);
        const std::vector<std::string> typing = {"key Tab", "type --delay 20 " + db_.user().bytes(),
                                                 "key Tab", "type --delay 20 " + password,
                                                 "key Tab", "type --delay 20 01",
                                                 "key Tab"};
        for (const std::string& keys : typing)
            EXPECT_EQ(std::system(xdotool(keys).c_str()), 0) << keys;
        // The embedded engine makes its lock file when the database is attached; by then
        // both copies exist, and the step ends a moment later.
        for (int i = 0; i < 300 && !r.loggedIn; ++i) {
            r.loggedIn = hasEntryStartingWith(folder + "/lock", "fb_lock_");
            if (!r.loggedIn)
                std::this_thread::sleep_for(100ms);
        }
        std::this_thread::sleep_for(500ms);

        ::write(toReader[1], "m", 1);
        int error = 0, parameters = 0, edit = 0;
        EXPECT_EQ(std::fscanf(said, " memory %d %d %d", &error, &parameters, &edit), 3);
        r.memory = {error, parameters != 0, edit != 0};
        ::write(toReader[1], "c", 1);
        int dumped = 0;
        EXPECT_EQ(std::fscanf(said, " crashed %d", &dumped), 1);
        r.coreDumped = dumped != 0;
        std::fclose(said);
        ::close(toReader[1]);
        ::waitpid(reader, nullptr, 0);
        if (::kill(program, 0) == 0) {
            ::kill(program, SIGKILL);
            ADD_FAILURE() << "the program outlived its reader";
        }

        for (const std::string& name : entries(folder))
            if (name.rfind("core", 0) == 0) {
                r.coreHere = true;
                r.core = lookInFile(folder + "/" + name, needles);
            }
        r.output = readText(folder + "/program.txt");
        std::filesystem::remove_all(folder);
        return r;
    }

    static bool corePatternNamesAFileHere()
    {
        const std::string pattern = readText("/proc/sys/kernel/core_pattern");
        return pattern.rfind("core", 0) == 0 && pattern.find('/') == std::string::npos;
    }

    postest::VirtualDisplay display_;
    postest::CompanyDb db_;

private:
    static std::vector<std::string> entries(const std::string& dir)
    {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(dir.c_str())) {
            while (const dirent* e = ::readdir(d))
                names.emplace_back(e->d_name);
            ::closedir(d);
        }
        return names;
    }
    static bool hasEntryStartingWith(const std::string& dir, const std::string& prefix)
    {
        for (const std::string& name : entries(dir))
            if (name.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

    // The reader, a child of the test: without capabilities, it starts the program as its
    // own child (so that even Yama's "children only" rule lets it look), then on "m"
    // reports what it finds in the program's memory and on "c" crashes it and reports
    // whether the crash dumped core.
    [[noreturn]] void readerMain(int commands, int reports, const std::string& folder, const std::string& preload,
                                 const Needles& needles)
    {
        rlimit cores{};
        ::getrlimit(RLIMIT_CORE, &cores);
        cores.rlim_cur = cores.rlim_max = ::geteuid() == 0 ? RLIM_INFINITY : cores.rlim_max;
        ::setrlimit(RLIMIT_CORE, &cores);
        if (::geteuid() == 0 && !dropEveryCapability())
            ::_exit(3);
        const pid_t program = ::fork();
        if (program == 0) {
            ::close(commands);
            ::close(reports);
            if (::chdir(folder.c_str()) != 0)
                ::_exit(127);
            const std::string root = db_.root();
            ::clearenv();
            ::setenv("DISPLAY", display_.name().c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            ::setenv("HOME", folder.c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", (folder + "/run").c_str(), 1);
            ::setenv("FIREBIRD_LOCK", (folder + "/lock").c_str(), 1);
            ::setenv("CONTABILIZAR_POS_HKLM", (root + "/HKLM.reg").c_str(), 1);
            ::setenv("CONTABILIZAR_POS_CONFIG", (folder + "/none.ini").c_str(), 1);
            if (!preload.empty())
                ::setenv("LD_PRELOAD", preload.c_str(), 1);
            std::freopen((folder + "/program.txt").c_str(), "w", stdout);
            std::freopen((folder + "/program.txt").c_str(), "a", stderr);
            ::execl(POS_PROGRAM, POS_PROGRAM, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::string line = "program " + std::to_string(program) + "\n";
        ::write(reports, line.data(), line.size());
        char command = 0;
        if (::read(commands, &command, 1) == 1 && command == 'm') {
            const Found f = lookInMemory(program, needles);
            line = "memory " + std::to_string(f.readError) + " " + std::to_string(f.parameters) + " " +
                   std::to_string(f.edit) + "\n";
            ::write(reports, line.data(), line.size());
        }
        int status = 0;
        if (::read(commands, &command, 1) == 1 && command == 'c') {
            ::kill(program, SIGSEGV);
            ::waitpid(program, &status, 0);
            line = "crashed " + std::to_string(WIFSIGNALED(status) && WCOREDUMP(status) ? 1 : 0) + "\n";
            ::write(reports, line.data(), line.size());
        } else {
            ::kill(program, SIGKILL);
            ::waitpid(program, &status, 0);
        }
        ::_exit(0);
    }
};

TEST_F(MemoryPrivacy, ALoggedInProgramsPasswordIsNeitherReadNorDumped)
{
    // With suid_dumpable 0 (the kernel's default) a process that is not dumpable leaves no
    // core at all; with 1 or 2 the kernel may still dump it, readable by root only.
    const bool noCoreOfTheMarked = std::atoi(readText("/proc/sys/fs/suid_dumpable").c_str()) == 0;
    rlimit cores{};
    ::getrlimit(RLIMIT_CORE, &cores);
    const bool coresAllowed = ::geteuid() == 0 || cores.rlim_max != 0;
    const bool coreComesHere = coresAllowed && corePatternNamesAFileHere();
    if (!noCoreOfTheMarked || !coreComesHere)
        std::cerr << "the crash's core is checked in part: fs.suid_dumpable "
                  << readText("/proc/sys/fs/suid_dumpable") << " kernel.core_pattern "
                  << readText("/proc/sys/kernel/core_pattern");

    {
        SCOPED_TRACE("the program as built");
        const Outcome r = run(randomPassword(), {});
        ASSERT_TRUE(r.loggedIn) << "the program never attached the database: " << r.output;
        EXPECT_TRUE(r.memory.readError == EACCES || r.memory.readError == EPERM)
            << "the memory was read (errno " << r.memory.readError << ")";
        EXPECT_FALSE(r.memory.parameters);
        EXPECT_FALSE(r.memory.edit);
        if (noCoreOfTheMarked) {
            EXPECT_FALSE(r.coreDumped);
            EXPECT_FALSE(r.coreHere);
        }
    }
    {
        SCOPED_TRACE("the program with its marking made a no-op");
        const Outcome r = run(randomPassword(), POS_KEEP_DUMPABLE);
        ASSERT_TRUE(r.loggedIn) << "the program never attached the database: " << r.output;
        EXPECT_EQ(r.memory.readError, 0);
        EXPECT_TRUE(r.memory.parameters);
        EXPECT_TRUE(r.memory.edit);
        if (coresAllowed) {
            EXPECT_TRUE(r.coreDumped);
        }
        if (coreComesHere) {
            ASSERT_TRUE(r.coreHere);
            EXPECT_TRUE(r.core.parameters);
            EXPECT_TRUE(r.core.edit);
        }
    }
}

} // namespace
