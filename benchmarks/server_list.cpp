// Times the server list reader on a 10 MB file, against a loop that reads one byte
// per call as a plain one-byte reader would.
#include "config/ServerList.h"
#include "platform/files/Files.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One read call per byte; the same line rules, long lines cut at 255 bytes.
std::size_t naiveCount(const QString& path)
{
    const int h = plat::files::FileOpen(path, plat::files::fmOpenRead);
    if (h <= 0)
        return 0;
    const std::int64_t size = plat::files::FileSeek(h, 0, 2);
    plat::files::FileSeek(h, 0, 0);
    std::vector<std::string> list;
    char line[256] = {};
    std::size_t len = 0;
    char b = 0;
    for (std::int64_t n = 0; n < size;) {
        plat::files::FileRead(h, &b, 1);
        ++n;
        if (b == '\r' || b == '\n') {
            list.emplace_back(line, strnlen(line, len));
            len = 0;
            if (b == '\r') {
                plat::files::FileRead(h, &b, 1);
                ++n;
            }
        } else if (len < 255) {
            line[len++] = b;
        }
    }
    plat::files::FileClose(h);
    return list.size();
}

} // namespace

int main()
{
    char templ[] = "/tmp/pos-bench-XXXXXX";
    if (!mkdtemp(templ))
        return 1;
    const std::string dir = templ;
    const std::string path = dir + "/SERVIDORES.cfg";
    {
        std::ofstream out(path, std::ios::binary);
        std::size_t written = 0;
        for (unsigned i = 0; written < 10'000'000; ++i) {
            const std::string line = "192.168.0." + std::to_string(i % 256) + ":/srv/firebird/empresa" +
                                     std::to_string(i) + (i % 3 ? "\r\n" : "\n");
            out << line;
            written += line.size();
        }
    }
    const auto bytes = std::filesystem::file_size(path);

    auto t0 = std::chrono::steady_clock::now();
    QStringList list;
    pos::config::readServerList(QString::fromStdString(path), list);
    const double blocked = secondsSince(t0);
    std::printf("file: %ju bytes\n", static_cast<std::uintmax_t>(bytes));
    std::printf("readServerList (64 KiB blocks): %.3f s, %zu entries\n", blocked,
                static_cast<std::size_t>(list.size()));

    t0 = std::chrono::steady_clock::now();
    const std::size_t naive = naiveCount(QString::fromStdString(path));
    std::printf("one read call per byte:         %.3f s, %zu entries\n", secondsSince(t0), naive);

    std::filesystem::remove_all(dir);
    return static_cast<std::size_t>(list.size()) == naive ? 0 : 2;
}
