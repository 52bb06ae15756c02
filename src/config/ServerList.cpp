#include "config/ServerList.h"

#include "platform/files/Files.h"
#include "platform/text/Cp1252.h"

#include <algorithm>
#include <cstring>

namespace pos::config {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

// Closes the file however the reading ends.
struct FileHandle {
    int h;
    ~FileHandle() { plat::files::FileClose(h); }
};

} // namespace

QString ServerEntries::at(qsizetype index) const
{
    const std::size_t i = static_cast<std::size_t>(index);
    const std::size_t run = i / kStride;
    std::uint64_t start = d_->runStarts[run];
    for (std::size_t k = run * kStride; k < i; ++k)
        start += d_->lengths[k];
    return plat::text::Cp1252::toQString(std::string_view(d_->bytes).substr(start, d_->lengths[i]));
}

QStringList ServerEntries::toStringList() const
{
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(at(i));
    return out;
}

ServerEntries::Data& ServerEntries::detach()
{
    if (!d_)
        d_ = std::make_shared<Data>();
    else if (d_.use_count() > 1)
        d_ = std::make_shared<Data>(*d_);
    return *d_;
}

void ServerEntries::append(std::string_view bytes)
{
    Data& d = detach();
    const std::size_t n = std::min(bytes.size(), kMaxEntryBytes);
    if (d.lengths.size() % kStride == 0)
        d.runStarts.push_back(d.bytes.size());
    d.bytes.append(bytes.data(), n);
    if (d.longest < 0 || n > d.lengths[static_cast<std::size_t>(d.longest)])
        d.longest = qsizetype(d.lengths.size());
    d.lengths.push_back(static_cast<std::uint8_t>(n));
}

void ServerEntries::squeeze()
{
    if (!d_)
        return;
    Data& d = detach();
    d.bytes.shrink_to_fit();
    d.lengths.shrink_to_fit();
    d.runStarts.shrink_to_fit();
}

QString serverListPath(const QString& installDir)
{
    return installDir + QStringLiteral("\\SERVIDORES.cfg");
}

void readServerList(const QString& path, ServerEntries& serverList)
{
    const int h = plat::files::FileOpen(path, plat::files::fmOpenRead);
    if (h <= 0)
        return;
    FileHandle file{h};
    const std::int64_t size = plat::files::FileSeek(h, 0, 2);
    plat::files::FileSeek(h, 0, 0);

    // The file is read in blocks, but consumed byte by byte as a one-byte reader would:
    // the byte after a CR is dropped unseen even when it opens the next block, and a CR
    // as the last byte simply ends the reading. The line buffer holds a line's first 255
    // bytes; a NUL among them ends the entry there.
    char line[ServerEntries::kMaxEntryBytes];
    std::size_t len = 0;
    bool dropNext = false;
    std::vector<char> block(kBlock);
    std::int64_t consumed = 0;
    while (consumed < size) {
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(size - consumed, kBlock));
        const std::int64_t got = plat::files::FileRead(h, block.data(), want);
        if (got <= 0)
            break;   // the file shrank or failed: what was read so far stands
        consumed += got;
        const char* p = block.data();
        const char* const end = p + got;
        while (p < end) {
            if (dropNext) {
                dropNext = false;
                ++p;
                continue;
            }
            // The run up to the next line end, taken at once.
            const char* stop = std::find_if(p, end, [](char c) { return c == '\r' || c == '\n'; });
            const auto take = std::min<std::size_t>(static_cast<std::size_t>(stop - p), sizeof line - len);
            std::memcpy(line + len, p, take);
            len += take;
            if (stop == end)
                break;
            serverList.append(std::string_view(line, strnlen(line, len)));
            len = 0;
            dropNext = *stop == '\r';
            p = stop + 1;
        }
    }
    // Whatever follows the last line end is no entry.
    serverList.squeeze();
}

void readServerList(const QString& path, QStringList& serverList)
{
    ServerEntries entries;
    readServerList(path, entries);
    serverList += entries.toStringList();
}

} // namespace pos::config
