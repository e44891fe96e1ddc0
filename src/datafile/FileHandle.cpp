#include "datafile/FileHandle.h"

#include "platform/FileIo.h"

#include <cerrno>

namespace z31 {

namespace {

std::error_code lastSystemError(int fallback = EIO)
{
    const int e = errno != 0 ? errno : fallback;
    return {e, std::generic_category()};
}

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
    fd_ = FileIo::openReadWrite(path, mode == Mode::CreateOrTruncate);
    if (fd_ < 0) {
        error = lastSystemError();
        return false;
    }
    if (FileIo::seekEnd(fd_) < 0) {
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
    const FileIo::Offset start = FileIo::seekEnd(fd_);
    if (start < 0) {
        error = lastSystemError();
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const long long n = FileIo::writeSome(fd_, bytes.data() + done, bytes.size() - done);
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
        FileIo::cutTo(fd_, start);
        FileIo::seekTo(fd_, start);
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
    if (FileIo::sync(fd_) != 0) {
        error = lastSystemError();
        return false;
    }
    error.clear();
    return true;
}

int FileHandle::duplicate(std::error_code& error) const
{
    if (fd_ < 0) {
        error = std::make_error_code(std::errc::bad_file_descriptor);
        return -1;
    }
    errno = 0;
    const int fd = FileIo::duplicate(fd_);
    if (fd < 0)
        error = lastSystemError();
    else
        error.clear();
    return fd;
}

bool FileHandle::syncDataAndClose(int fd, std::error_code& error)
{
    errno = 0;
    const bool synced = FileIo::syncData(fd) == 0;
    error = synced ? std::error_code() : lastSystemError();
    FileIo::close(fd);
    return synced;
}

bool FileHandle::close(std::error_code& error)
{
    error.clear();
    if (fd_ < 0)
        return true;
    errno = 0;
    const int result = FileIo::close(fd_);
    // The handle is gone whatever close says; retrying could close a reused one.
    fd_ = -1;
    if (result != 0) {
        error = lastSystemError();
        return false;
    }
    return true;
}

} // namespace z31
