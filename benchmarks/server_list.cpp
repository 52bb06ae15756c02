// The server list reader on a 10 MB file, beside a plain line reader: QFile::readLine
// with the same rules (CR LF or LF ends a line, a longer line keeps its first 255
// bytes, text after the last line end is no entry) into the same kept form, each entry's
// Windows-1252 bytes, which the window decodes as it shows them. Both must read the same
// entries. The two take turns going first, round by round.
// Target: the reader within 1.2x of the line reader (median of the rounds' ratios).
//
//   bench_server_list [rounds]      default: 7
#include "Rounds.h"
#include "config/ServerList.h"
#include "platform/text/Cp1252.h"

#include <QFile>

#include <algorithm>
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

// QFile::readLine, line by line, into the same kept form.
pos::config::ServerEntries lineReader(const QString& path)
{
    pos::config::ServerEntries list;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return list;
    char line[64 * 1024];
    for (;;) {
        const qint64 n = f.readLine(line, sizeof line);
        if (n <= 0)
            break;
        qint64 len = n;
        if (line[len - 1] != '\n')
            break;   // text after the last line end (the test file's lines are short)
        --len;
        if (len > 0 && line[len - 1] == '\r')
            --len;
        list.append(std::string_view(line, std::min<qint64>(len, 255)));
    }
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    char templ[] = "/tmp/pos-bench-XXXXXX";
    if (!mkdtemp(templ))
        return 1;
    const std::string dir = templ;
    const QString path = QString::fromStdString(dir + "/SERVIDORES.cfg");
    {
        std::ofstream out(path.toStdString(), std::ios::binary);
        std::size_t written = 0;
        for (unsigned i = 0; written < 10'000'000; ++i) {
            const std::string line = "192.168.0." + std::to_string(i % 256) + ":/srv/firebird/empresa" +
                                     std::to_string(i) + (i % 3 ? "\r\n" : "\n");
            out << line;
            written += line.size();
        }
    }
    const auto bytes = std::filesystem::file_size(path.toStdString());

    std::vector<double> readerS, lineS, ratio;
    bool same = true;
    std::size_t entries = 0;
    for (int r = 0; r < rounds; ++r) {
        double a = 0, b = 0;
        pos::config::ServerEntries byReader, byLines;
        const auto reader = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            pos::config::readServerList(path, byReader);
            a = secondsSince(t0);
        };
        const auto lines = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            byLines = lineReader(path);
            b = secondsSince(t0);
        };
        bench::inTurns(r, reader, lines);
        same = same && byReader.toStringList() == byLines.toStringList();
        entries = static_cast<std::size_t>(byReader.size());
        readerS.push_back(a);
        lineS.push_back(b);
        ratio.push_back(a / std::max(1e-6, b));
    }
    std::filesystem::remove_all(dir);

    const auto [ra, rm] = bench::spread(readerS);
    const auto [la, lm] = bench::spread(lineS);
    const auto [qa, qm] = bench::spread(ratio);
    const bool met = same && qm <= 1.2;
    std::printf("file: %ju bytes, %zu entries, %d rounds\n", static_cast<std::uintmax_t>(bytes), entries, rounds);
    std::printf("readServerList:                   min %.3f s  median %.3f s\n", ra, rm);
    std::printf("QFile::readLine, same kept form:  min %.3f s  median %.3f s\n", la, lm);
    std::printf("ratio: min %.2f  median %.2f (target: median <= 1.2) %s\n", qa, qm, met ? "met" : "NOT met");
    if (!same)
        std::printf("the two read different entries\n");
    return met ? 0 : 2;
}
