#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include <QFile>

namespace plat::files {
namespace {

// Opens a file only when it is a regular one. A FIFO without a writer, a terminal or a
// device would hold a plain open, or the reads after it, forever; a directory opens on
// POSIX but is no file to read. So the open itself never waits (O_NONBLOCK), anything
// but a regular file is closed again at once, and the reads on a regular file block as
// usual. -1 with errno set when the file cannot be had.
int openRegular(const char* native, int flags)
{
    const int fd = ::open(native, flags | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = why;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

QString nativePath(const QString& path)
{
    QString p = path;
    return p.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

int FileOpen(const QString& path, int mode) try {
    // The system would take the name only up to the NUL, and open another file.
    if (path.contains(QChar(0)))
        return -1;
    int fd = openRegular(QFile::encodeName(nativePath(path)).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    // Callers take a handle of 0 as a failure: never hand out descriptor 0.
    if (fd == 0) {
        const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
        ::close(fd);
        if (moved < 0)
            return -1;
        fd = moved;
    }
    if ((mode & 0xF0) != fmShareDenyNone && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
} catch (const std::exception&) {
    return -1;
}

std::int64_t FileSeek(int handle, std::int64_t offset, int origin)
{
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
    if (whence < 0)
        return -1;
    return ::lseek(handle, static_cast<off_t>(offset), whence);
}

std::int64_t FileRead(int handle, void* buffer, std::size_t count)
{
    for (;;) {
        const ssize_t n = ::read(handle, buffer, count);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

void FileClose(int handle)
{
    // Closing the descriptor releases the lock with it.
    if (handle >= 0)
        ::close(handle);
}

std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::string* why)
{
    const int fd = openRegular(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (why)
            *why = errno == EINVAL ? "not a regular file" : std::strerror(errno);
        return std::nullopt;
    }
    std::string contents;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        contents.reserve(static_cast<std::size_t>(st.st_size));
    char block[64 * 1024];
    for (;;) {
        const std::int64_t n = FileRead(fd, block, sizeof block);
        if (n == 0)
            break;
        if (n < 0) {
            if (why)
                *why = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        contents.append(block, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return contents;
}

} // namespace plat::files
