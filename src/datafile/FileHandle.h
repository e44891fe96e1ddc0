// The open survey file at the level of the operating system: one handle,
// whole-buffer appends that either land completely or not at all, and a sync
// that puts everything written on disk. Not thread-safe; DataFile serialises.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace z31 {

class FileHandle {
public:
    enum class Mode {
        CreateOrTruncate, // a new survey file
        OpenExisting,     // a file to append to; fails when it does not exist
    };

    FileHandle() = default;
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool open(const std::filesystem::path& path, Mode mode, std::error_code& error);
    bool isOpen() const { return fd_ >= 0; }

    // Writes every byte at the end of the file. If the system takes only part
    // of it (disk full, quota), the file is cut back to its previous length so
    // it stays a whole number of records, and the system's reason is returned.
    bool append(std::string_view bytes, std::error_code& error);

    // Flushes the system's buffers for this file to the disk.
    bool sync(std::error_code& error);

    // A second handle of this file, for syncing it while others append
    // through this one (the two share the file; closing either leaves the
    // other valid). -1 with `error` when the system refuses.
    int duplicate(std::error_code& error) const;
    // Puts the data written through any handle of the file on disk and closes
    // the duplicate `fd`.
    static bool syncDataAndClose(int fd, std::error_code& error);

    bool close(std::error_code& error);

private:
    int fd_ = -1;
};

} // namespace z31
