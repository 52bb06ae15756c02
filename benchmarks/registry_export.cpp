// Times the registry export reader, and its peak memory, on generated 10 MB exports of
// the shapes that hurt a careless reader: a key path of millions of components, many
// [-key] removals, many values of the key looked up, a long continued hex value, and the
// registry editor's UTF-16LE. Goal: each in under 1 s and 100 MB.
#include "platform/registry/Registry.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr std::size_t kSize = 10 * 1000 * 1000;
const std::string kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";
const std::string kKey = "[HKEY_LOCAL_MACHINE\\Software\\Veltro\\Tarnix2018]\r\n";
const std::string kValue = "\"Directorio\"=\"C:\\\\Tarnix\"\r\n";

std::string deepPath()
{
    std::string s = kHeader + kKey + kValue + "[HKEY_LOCAL_MACHINE";
    while (s.size() < kSize)
        s += "\\a";
    return s + "]\r\n";
}

std::string manyRemovals()
{
    // Keys made and removed again, some above the key looked up, which comes back at the end.
    std::string s = kHeader;
    for (int n = 0; s.size() < kSize; ++n) {
        const std::string k = "HKEY_LOCAL_MACHINE\\Software\\Veltro\\K" + std::to_string(n);
        s += "[" + k + "\\Sub]\r\n\"X\"=\"1\"\r\n[-" + k + "]\r\n";
        if (n % 100 == 0)
            s += "[-HKEY_LOCAL_MACHINE\\Software]\r\n";
    }
    return s + kKey + kValue;
}

std::string manyValues()
{
    std::string s = kHeader + kKey + kValue;
    for (int n = 0; s.size() < kSize; ++n)
        s += "\"V" + std::to_string(n) + "\"=\"value " + std::to_string(n) + "\"\r\n";
    return s;
}

std::string longHex()
{
    std::string s = kHeader + kKey + kValue + "\"Blob\"=hex:";
    while (s.size() < kSize)
        s += "00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,\\\r\n  ";
    return s + "ff\r\n";
}

std::string utf16(const std::string& utf8)
{
    std::string s = "\xFF\xFE";
    s.reserve(2 + utf8.size() * 2);
    for (char c : utf8) {
        s += c;
        s += '\0';
    }
    return s;
}

double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

long peakKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

struct Result {
    double seconds;
    long peakKb;
    bool found;
};

// Reads the installation directory from the export in a process of its own, so that
// each reading's peak memory is its own.
Result measure(const std::string& hive)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {-1, -1, false};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::ofstream("/proc/self/clear_refs") << "5";   // the peak starts from here
        const auto t0 = std::chrono::steady_clock::now();
        plat::registry::Registry reg;
        reg.setLocalMachineHive(hive);
        reg.setRootKey(plat::registry::HKEY_LOCAL_MACHINE);
        Result r{};
        r.found = reg.OpenKey(u"\\Software\\Veltro\\Tarnix2018", false) && reg.ReadString(u"Directorio") == u"C:\\Tarnix";
        r.seconds = secondsSince(t0);
        r.peakKb = peakKb();
        (void)!::write(fds[1], &r, sizeof r);
        ::_exit(0);
    }
    ::close(fds[1]);
    Result r{-1, -1, false};
    (void)!::read(fds[0], &r, sizeof r);
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return r;
}

} // namespace

int main()
{
    char templ[] = "/tmp/pos-bench-XXXXXX";
    if (!mkdtemp(templ))
        return 1;
    const std::string path = std::string(templ) + "/HKLM.reg";

    struct Shape {
        const char* what;
        std::string (*make)();
        bool utf16;
    } shapes[] = {
        {"key path of 5,000,000 components", deepPath, false},
        {"many [-key] removals", manyRemovals, false},
        {"many values of the key", manyValues, false},
        {"one hex value continued over many lines", longHex, false},
        {"many values, UTF-16LE", manyValues, true},
    };
    std::printf("registry export reader, 10 MB exports (goal: each under 1 s and 100 MB peak)\n");
    bool allMet = true;
    for (const Shape& shape : shapes) {
        std::size_t bytes = 0;
        {
            const std::string text = shape.utf16 ? utf16(shape.make()) : shape.make();
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
            bytes = text.size();
        }
        const Result r = measure(path);
        const bool met = r.found && r.seconds < 1.0 && r.peakKb < 100 * 1024;
        allMet = allMet && met;
        std::printf("  %-42s %5.1f MB  %6.3f s  peak %6.1f MB  %s\n", shape.what, bytes / 1e6, r.seconds,
                    r.peakKb / 1024.0, !r.found ? "KEY NOT READ" : met ? "ok" : "OVER GOAL");
    }
    std::remove(path.c_str());
    ::rmdir(templ);
    std::printf("%s\n", allMet ? "all within the goal" : "some over the goal");
    return allMet ? 0 : 1;
}
