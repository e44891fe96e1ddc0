// A pseudo-terminal standing in for one serial port of the simulator, and the
// COM<n> link in the ports folder that lets the program open it by number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace z31::sim {

// The simulator keeps both ends open: the master to talk through, and the
// slave so the line settings stay raw and the terminal is never hung up while
// no client has the port open. Like a real port, which receives nothing while
// closed and holds a few kilobytes while open, the queue towards the client
// is emptied whenever a client opens the device and whenever it has filled
// up, so a late client sees fresh data and the simulator never blocks.
class SimPty {
public:
    SimPty() = default;
    ~SimPty();
    SimPty(const SimPty&) = delete;
    SimPty& operator=(const SimPty&) = delete;

    bool open(std::string& error);
    void close();
    int masterFd() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

    // Writes all bytes without blocking.
    void send(const std::string& bytes);
    // Bytes dropped so far because nobody read them.
    std::uint64_t droppedBytes() const { return dropped_; }
    // Reads what the client wrote, without blocking; returns the byte count.
    std::size_t receive(std::uint8_t* buffer, std::size_t size);

    // Descriptor that becomes readable when a client opens the device; -1 when
    // the system cannot watch it (the full-queue rule still holds then).
    int openWatchFd() const { return watch_; }
    // Handles what openWatchFd() reported: empties the queue if a client opened.
    void handleOpenWatch();

private:
    void flushQueue();

    int master_ = -1;
    int slave_ = -1;
    int watch_ = -1;
    std::uint64_t dropped_ = 0;
    std::string slavePath_;
};

// Makes `link` a symbolic link to `target`. An existing link is replaced when
// it is dangling or points at a pseudo-terminal (an earlier simulator's);
// a link to a real device and anything that is not a link are left alone and
// reported in `error`.
bool linkPort(const std::filesystem::path& link, const std::string& target, std::string& error);
// Removes `link` if it still points at `target` (another simulator may have
// taken the name over since).
void unlinkPort(const std::filesystem::path& link, const std::string& target);

} // namespace z31::sim
