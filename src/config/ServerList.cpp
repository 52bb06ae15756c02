#include "config/ServerList.h"

#include "platform/files/Files.h"
#include "platform/text/Cp1252.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <QStringDecoder>

namespace pos::config {
namespace {

constexpr std::size_t kLineBuffer = 256;   // 255 bytes of a line and its closing NUL
constexpr std::size_t kBlock = 64 * 1024;

// Closes the file however the reading ends.
struct FileHandle {
    int h;
    ~FileHandle() { plat::files::FileClose(h); }
};

} // namespace

QString serverListPath(const QString& installDir)
{
    return installDir + QStringLiteral("\\SERVIDORES.cfg");
}

void readServerList(const QString& path, QStringList& serverList)
{
    const int h = plat::files::FileOpen(path, plat::files::fmOpenRead);
    if (h <= 0)
        return;
    FileHandle file{h};
    const std::int64_t size = plat::files::FileSeek(h, 0, 2);
    plat::files::FileSeek(h, 0, 0);

    // The file is read in blocks, but consumed byte by byte as a one-byte reader would:
    // the byte after a CR is dropped unseen even when it opens the next block, and a CR
    // as the last byte simply ends the reading.
    QStringDecoder decode = plat::text::Cp1252::decoder();
    char line[kLineBuffer] = {};
    std::size_t len = 0;
    bool dropNext = false;
    auto block = std::make_unique<char[]>(kBlock);
    std::int64_t consumed = 0;
    while (consumed < size) {
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(size - consumed, kBlock));
        const std::int64_t got = plat::files::FileRead(h, block.get(), want);
        if (got <= 0)
            break;   // the file shrank or failed: what was read so far stands
        consumed += got;
        for (std::int64_t k = 0; k < got; ++k) {
            const char b = block[static_cast<std::size_t>(k)];
            if (dropNext) {
                dropNext = false;
                continue;
            }
            if (b == '\r' || b == '\n') {
                serverList.append(decode(QByteArrayView(line, static_cast<qsizetype>(strnlen(line, len)))));
                len = 0;
                dropNext = b == '\r';
            } else if (len < kLineBuffer - 1) {
                line[len++] = b;
            }
        }
    }
    // Whatever follows the last line end is no entry.
}

} // namespace pos::config
