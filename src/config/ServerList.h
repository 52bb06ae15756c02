#pragma once
// The list of database servers: "SERVIDORES.cfg" in the suite's installation
// directory, one entry per line.
#include <string>
#include <vector>

namespace pos::config {

// The directory followed by "\SERVIDORES.cfg", nothing added or normalised: an empty
// directory names the root, a directory ending in a backslash gives two in a row.
std::string serverListPath(const std::string& installDir);

// Appends the entries of the file at path to serverList. Each CR or LF ends a line and
// a CR swallows the byte after it, whatever it is; each line end gives one entry, the
// line's bytes up to its first NUL; the bytes after the last line end give nothing.
// A line keeps at most its first 255 bytes: the rest of a longer line, up to its line
// end, is dropped, so a long line gives one entry cut at 255 bytes. A file that cannot
// be opened (missing, held by another opener, unreadable) adds nothing and says
// nothing; a read that fails before the measured size ends the reading there, as the
// end of the file would.
void readServerList(const std::string& path, std::vector<std::string>& serverList);

} // namespace pos::config
