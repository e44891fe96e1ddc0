#include "datafile/FileHandle.h"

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

namespace z31 {

namespace {

std::error_code lastSystemError(int fallback = EIO)
{
    const int e = errno != 0 ? errno : fallback;
    return {e, std::generic_category()};
}

#ifdef _WIN32
using Offset = long long;
Offset seekEnd(int fd) { return _lseeki64(fd, 0, SEEK_END); }
bool seekTo(int fd, Offset at) { return _lseeki64(fd, at, SEEK_SET) == at; }
bool cutTo(int fd, Offset at) { return _chsize_s(fd, at) == 0; }
long long writeSome(int fd, const char* data, std::size_t n)
{
    const unsigned chunk = n > 0x40000000u ? 0x40000000u : static_cast<unsigned>(n);
    return _write(fd, data, chunk);
}
int syncFile(int fd) { return _commit(fd); }
int closeFile(int fd) { return _close(fd); }
#else
using Offset = off_t;
Offset seekEnd(int fd) { return ::lseek(fd, 0, SEEK_END); }
bool seekTo(int fd, Offset at) { return ::lseek(fd, at, SEEK_SET) == at; }
bool cutTo(int fd, Offset at) { return ::ftruncate(fd, at) == 0; }
long long writeSome(int fd, const char* data, std::size_t n) { return ::write(fd, data, n); }
int syncFile(int fd) { return ::fsync(fd); }
int closeFile(int fd) { return ::close(fd); }
#endif

} // namespace

FileHandle::~FileHandle()
{
    std::error_code ignored;
    close(ignored);
}

bool FileHandle::open(const std::filesystem::path& path, Mode mode, std::error_code& error)
{
    std::error_code ignored;
    close(ignored);
    errno = 0;
#ifdef _WIN32
    int flags = _O_RDWR | _O_BINARY | _O_NOINHERIT;
    if (mode == Mode::CreateOrTruncate)
        flags |= _O_CREAT | _O_TRUNC;
    // Others may read the survey while we log; nobody else may write it.
    if (_wsopen_s(&fd_, path.c_str(), flags, _SH_DENYWR, _S_IREAD | _S_IWRITE) != 0)
        fd_ = -1;
#else
    int flags = O_RDWR | O_CLOEXEC;
    if (mode == Mode::CreateOrTruncate)
        flags |= O_CREAT | O_TRUNC;
    do {
        fd_ = ::open(path.c_str(), flags, 0666);
    } while (fd_ < 0 && errno == EINTR);
#endif
    if (fd_ < 0) {
        error = lastSystemError();
        return false;
    }
    if (seekEnd(fd_) < 0) {
        error = lastSystemError();
        close(ignored);
        return false;
    }
    error.clear();
    return true;
}

bool FileHandle::append(std::string_view bytes, std::error_code& error)
{
    if (fd_ < 0) {
        error = std::make_error_code(std::errc::bad_file_descriptor);
        return false;
    }
    errno = 0;
    const Offset start = seekEnd(fd_);
    if (start < 0) {
        error = lastSystemError();
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const long long n = writeSome(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing without a reason would loop for ever.
        error = lastSystemError(ENOSPC);
        break;
    }
    if (done == bytes.size()) {
        error.clear();
        return true;
    }
    if (done > 0) {
        // Best effort: a device that cannot be cut (not a regular file) keeps
        // its partial bytes, and the next append still goes to its end.
        cutTo(fd_, start);
        seekTo(fd_, start);
    }
    return false;
}

bool FileHandle::sync(std::error_code& error)
{
    if (fd_ < 0) {
        error = std::make_error_code(std::errc::bad_file_descriptor);
        return false;
    }
    errno = 0;
    if (syncFile(fd_) != 0) {
        error = lastSystemError();
        return false;
    }
    error.clear();
    return true;
}

bool FileHandle::close(std::error_code& error)
{
    error.clear();
    if (fd_ < 0)
        return true;
    errno = 0;
    const int result = closeFile(fd_);
    // The handle is gone whatever close says; retrying could close a reused one.
    fd_ = -1;
    if (result != 0) {
        error = lastSystemError();
        return false;
    }
    return true;
}

} // namespace z31
