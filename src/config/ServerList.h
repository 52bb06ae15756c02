#pragma once
// The list of database servers: "SERVIDORES.cfg" in the suite's installation
// directory, one entry per line.
#include <QString>
#include <QStringList>

namespace pos::config {

// The directory followed by "\SERVIDORES.cfg", nothing added or normalised: an empty
// directory names the root, a directory ending in a backslash gives two in a row.
QString serverListPath(const QString& installDir);

// Appends the entries of the file at path to serverList. The file is 8-bit text in
// Windows-1252, as the suite writes it, and its rules are the bytes': each CR or LF ends a
// line and a CR swallows the byte after it, whatever it is; each line end gives one
// entry, the line's bytes up to its first NUL, decoded from Windows-1252; the bytes after
// the last line end give nothing.
// A line keeps at most its first 255 bytes: the rest of a longer line, up to its line
// end, is dropped, so a long line gives one entry cut at 255 bytes. A file that cannot
// be opened (missing, held by another opener, unreadable) adds nothing and says
// nothing; a read that fails before the measured size ends the reading there, as the
// end of the file would.
void readServerList(const QString& path, QStringList& serverList);

} // namespace pos::config
