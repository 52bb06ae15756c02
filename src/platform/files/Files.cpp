#include "platform/files/Files.h"

#include "platform/files/Encoding.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

namespace plat::files {

std::string nativePath(const std::string& path)
{
    std::string p = path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return cp1252ToUtf8(p);
}

int FileOpen(const std::string& path, int mode) try {
    const int access = mode & 0x3;
    const int flags = (access == fmOpenWrite ? O_WRONLY : access == fmOpenReadWrite ? O_RDWR : O_RDONLY)
                      | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(nativePath(path).c_str(), flags);
    if (fd < 0)
        return -1;
    // A directory opens on POSIX but is no file to read; Windows refuses it here.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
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

} // namespace plat::files
