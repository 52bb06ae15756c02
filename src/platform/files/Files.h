#pragma once
// The file routines the tool needs: open without sharing, seek, read, close, over
// small integer handles. Paths are QString with Windows separators: on POSIX a backslash
// is a path separator, so "\SERVIDORES.cfg" names the root of the file system; the name
// reaches the file system in its own encoding (UTF-8), as Qt encodes file names.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <QString>

namespace plat::files {

// The open mode: access in the low bits (the tool only reads), sharing in the next ones.
constexpr int fmOpenRead = 0x0000;
constexpr int fmShareDenyNone = 0x0040;

// Opens an existing regular file for reading; anything else (a directory, a FIFO, a device) is a
// file that cannot be opened, and the opening never waits on it. A name that holds a NUL
// names no file. Unless the mode asks for fmShareDenyNone, nobody else may
// hold the file while it is open: POSIX has no sharing modes, so this is an advisory
// exclusive lock that every opener through these routines honours, and a file
// already held fails. Returns a handle above 0, or -1; never throws.
int FileOpen(const QString& path, int mode);

// origin 0: from the start, 1: from the current position, 2: from the end.
// Returns the new position, or -1.
std::int64_t FileSeek(int handle, std::int64_t offset, int origin);

// Reads up to count bytes; returns how many were read (0 at the end), or -1.
std::int64_t FileRead(int handle, void* buffer, std::size_t count);

void FileClose(int handle);

// The path as the file system here spells it: every backslash turned into a slash.
QString nativePath(const QString& path);

// The bytes of a whole regular file, named as the file system spells it (no separator
// change), opened with others allowed in. Anything but a regular file is a file that
// cannot be read, without waiting on it. Nothing when it cannot be read, with the reason
// in why ("not a regular file", or the system's text, for stderr).
std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::string* why = nullptr);

} // namespace plat::files
