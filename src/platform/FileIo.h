// The C runtime's file calls the survey file is written with, in their Windows
// and POSIX forms. Each fails the C way (-1 or false) and leaves the reason in
// errno, so the caller turns errno into an error once for every system.
#pragma once

#include <cstddef>
#include <filesystem>

namespace z31::FileIo {

using Offset = long long; // bytes from the start of the file

// Opens `path` for reading and writing, positioned at its start. With
// `createOrTruncate` a missing file is made and an existing one emptied;
// without, the file must exist. Others may read the file while we log; on
// Windows nobody else may write it. The descriptor, or -1.
int openReadWrite(const std::filesystem::path& path, bool createOrTruncate);

// Moves to the end: the file's length, or -1.
Offset seekEnd(int fd);
bool seekTo(int fd, Offset at);
// Cuts the file to `at` bytes.
bool cutTo(int fd, Offset at);
// Writes what the system takes of `n` bytes at once: the count, or -1.
long long writeSome(int fd, const char* data, std::size_t n);
// Puts the file's buffers on disk: 0, or -1.
int sync(int fd);
// Puts the file's data (and the length that reaches it) on disk, without
// the times a full sync also writes: 0, or -1.
int syncData(int fd);
// A second descriptor of the same open file (syncing it syncs the file), or -1.
int duplicate(int fd);
// 0, or -1; the descriptor is gone either way.
int close(int fd);

} // namespace z31::FileIo
