// A pseudo-terminal standing in for one serial port of the simulator, and the
// COM<n> link in the ports folder that lets the program open it by number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace z31::sim {

// Only the master end stays open here. The terminal then reports a hang-up
// whenever no client has the device open, and like a real line with nobody
// listening, whatever the device sends meanwhile is lost: a client that opens
// the port late sees fresh data, never a backlog, and the simulator never
// blocks. Line settings (raw 8N1) are set once and outlive the clients.
class SimPty {
public:
    SimPty() = default;
    ~SimPty();
    SimPty(const SimPty&) = delete;
    SimPty& operator=(const SimPty&) = delete;

    bool open(std::string& error);
    void close();
    const std::string& slavePath() const { return slavePath_; }

    // Looks whether a client has the device open (call once per loop turn);
    // when the last client has just gone, what it left unread is discarded.
    void refresh();
    bool clientPresent() const { return present_; }
    // The master to wait on for client bytes, or -1 while no client is there
    // (a hung-up master would wake every wait).
    int pollFd() const { return present_ ? master_ : -1; }

    // Writes all bytes without blocking; with no client, or a client that
    // has stopped reading and let the queue fill, they are dropped.
    void send(const std::string& bytes);
    // Bytes dropped so far because nobody read them.
    std::uint64_t droppedBytes() const { return dropped_; }
    // Reads what the client wrote, without blocking; returns the byte count.
    std::size_t receive(std::uint8_t* buffer, std::size_t size);

private:
    void discardQueued();

    int master_ = -1;
    bool present_ = false;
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
