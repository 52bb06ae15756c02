#pragma once
// The list of database servers: "SERVIDORES.cfg" in the suite's installation
// directory, one entry per line.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pos::config {

// The entries of a server list, in file order, kept as the file's Windows-1252 bytes and
// decoded when one is asked for. A list may hold millions of entries (10 MB of bare line
// ends is ten million empty ones): a string object each would cost gigabytes, here an
// entry costs its bytes and one byte for its length, which never passes 255.
// Copies share what they hold, so handing the list to the picker costs nothing.
class ServerEntries {
public:
    static constexpr std::size_t kMaxEntryBytes = 255;

    qsizetype size() const { return d_ ? qsizetype(d_->lengths.size()) : 0; }
    bool empty() const { return size() == 0; }
    // The entry at index (0 <= index < size()), decoded from Windows-1252.
    QString at(qsizetype index) const;
    QStringList toStringList() const;
    // The index of the first of the entries with the most bytes; -1 when there is none.
    qsizetype longestIndex() const { return d_ ? d_->longest : -1; }

    void clear() { d_.reset(); }
    // Appends one entry: its bytes, at most kMaxEntryBytes of them.
    void append(std::string_view bytes);
    // Gives back memory reserved for appending that the list does not use.
    void squeeze();

private:
    // Where each run of kStride entries starts in bytes: an entry's place is the sum of
    // at most kStride - 1 lengths past its run's start.
    static constexpr std::size_t kStride = 64;
    struct Data {
        std::string bytes;
        std::vector<std::uint8_t> lengths;
        std::vector<std::uint64_t> runStarts;
        qsizetype longest = -1;
    };
    Data& detach();
    std::shared_ptr<Data> d_;
};

// The directory followed by "\SERVIDORES.cfg", nothing added or normalised: an empty
// directory names the root, a directory ending in a backslash gives two in a row.
QString serverListPath(const QString& installDir);

// Appends the entries of the file at path to serverList. The file is 8-bit text in
// Windows-1252, as the suite writes it, and its rules are the bytes': each CR or LF ends a
// line and a CR swallows the byte after it, whatever it is; each line end gives one
// entry, the line's bytes up to its first NUL; the bytes after the last line end give
// nothing.
// A line keeps at most its first 255 bytes: the rest of a longer line, up to its line
// end, is dropped, so a long line gives one entry cut at 255 bytes. A file that cannot
// be opened (missing, held by another opener, unreadable) adds nothing and says
// nothing; a read that fails before the measured size ends the reading there, as the
// end of the file would.
void readServerList(const QString& path, ServerEntries& serverList);
// The same, decoded into strings: for a list known to be short.
void readServerList(const QString& path, QStringList& serverList);

} // namespace pos::config
