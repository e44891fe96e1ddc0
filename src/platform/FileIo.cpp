/*
 * Wraps the file descriptor calls of Windows and POSIX behind one set of functions, the platform
 * chosen when compiling.
 */
#include "platform/FileIo.h"

#include <cerrno>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace z31::FileIo {

#ifdef _WIN32

int openReadWrite(const std::filesystem::path& path, bool createOrTruncate)
{
    // Binary mode keeps newline bytes from being translated, so offsets match the bytes written;
    // _O_NOINHERIT keeps child processes from holding the file open.
    int flags = _O_RDWR | _O_BINARY | _O_NOINHERIT;
    if (createOrTruncate)
        flags |= _O_CREAT | _O_TRUNC;
    int fd = -1;
    if (_wsopen_s(&fd, path.c_str(), flags, _SH_DENYWR, _S_IREAD | _S_IWRITE) != 0)
        fd = -1;
    return fd;
}

Offset seekEnd(int fd) { return _lseeki64(fd, 0, SEEK_END); }
bool seekTo(int fd, Offset at) { return _lseeki64(fd, at, SEEK_SET) == at; }
bool cutTo(int fd, Offset at) { return _chsize_s(fd, at) == 0; }
long long writeSome(int fd, const char* data, std::size_t n)
{
    // _write returns an int, so one call is capped at 1 GiB to keep the count positive. A request
    // of 3 GiB writes at most the first third, and the caller has to go on from the returned
    // count.
    const unsigned chunk = n > 0x40000000u ? 0x40000000u : static_cast<unsigned>(n);
    return _write(fd, data, chunk);
}
// _commit is FlushFileBuffers on the descriptor's handle, its failure
// turned into errno.
int sync(int fd) { return _commit(fd); }
int syncData(int fd) { return _commit(fd); }
int duplicate(int fd) { return _dup(fd); }
int close(int fd) { return _close(fd); }

#else

int openReadWrite(const std::filesystem::path& path, bool createOrTruncate)
{
    int flags = O_RDWR | O_CLOEXEC;
    if (createOrTruncate)
        flags |= O_CREAT | O_TRUNC;
    int fd = -1;
    // A signal can interrupt open() before it has done anything, so only that error is tried
    // again.
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

Offset seekEnd(int fd) { return ::lseek(fd, 0, SEEK_END); }
bool seekTo(int fd, Offset at) { return ::lseek(fd, at, SEEK_SET) == at; }
bool cutTo(int fd, Offset at) { return ::ftruncate(fd, at) == 0; }
long long writeSome(int fd, const char* data, std::size_t n) { return ::write(fd, data, n); }
int sync(int fd) { return ::fsync(fd); }
int syncData(int fd) { return ::fdatasync(fd); }
// A plain dup() would lose the close-on-exec flag that openReadWrite() sets.
int duplicate(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }
int close(int fd) { return ::close(fd); }

#endif

} // namespace z31::FileIo
