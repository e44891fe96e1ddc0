#include "SimPty.h"

#include "ScratchFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace z31::sim {

namespace {

std::string sysError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool setNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

} // namespace

SimPty::~SimPty() { close(); }

bool SimPty::open(std::string& error)
{
    close();
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) {
        error = sysError("posix_openpt");
        return false;
    }
    char name[128];
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname_r(master_, name, sizeof name) != 0) {
        error = sysError("grantpt/unlockpt/ptsname");
        close();
        return false;
    }
    slavePath_ = name;
    // Raw 8N1 at 9600 baud, as both devices speak: no CR/LF translation, no
    // echo, no line editing, so frames pass byte for byte. Opening and closing
    // the slave once also puts the master into its hung-up state, which is
    // how a missing client shows from then on.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slave < 0) {
        error = sysError(name);
        close();
        return false;
    }
    termios t{};
    bool ok = ::tcgetattr(slave, &t) == 0;
    if (ok) {
        ::cfmakeraw(&t);
        t.c_cflag |= CLOCAL | CREAD;
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        ::cfsetispeed(&t, B9600);
        ::cfsetospeed(&t, B9600);
        ok = ::tcsetattr(slave, TCSANOW, &t) == 0;
    }
    if (!ok) {
        error = sysError("line settings");
        ::close(slave);
        close();
        return false;
    }
    ::close(slave);
    if (!setNonBlocking(master_)) {
        error = sysError("fcntl");
        close();
        return false;
    }
    present_ = false;
    return true;
}

void SimPty::close()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
    present_ = false;
}

void SimPty::refresh()
{
    if (master_ < 0)
        return;
    pollfd p{master_, 0, 0};
    const bool present = ::poll(&p, 1, 0) >= 0 && !(p.revents & (POLLHUP | POLLERR | POLLNVAL));
    if (present_ && !present)
        discardQueued();
    present_ = present;
}

void SimPty::discardQueued()
{
    // The kernel keeps what the master wrote until a slave reads it; only a
    // slave descriptor can flush it. May fail while a client holds the device
    // exclusively: then the data stays, bounded by the kernel's queue.
    const int slave = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slave < 0)
        return;
    int queued = 0;
    if (::ioctl(slave, TIOCINQ, &queued) == 0 && queued > 0)
        dropped_ += static_cast<std::uint64_t>(queued);
    ::tcflush(slave, TCIFLUSH);
    ::close(slave);
}

void SimPty::send(const std::string& bytes)
{
    refresh();
    if (!present_) {
        dropped_ += bytes.size();
        return;
    }
    std::size_t done = 0;
    bool discarded = false;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !discarded) {
            // The queue is full: the client does not read. Drop what waits
            // there, as a driver does when its receive buffer overflows.
            discardQueued();
            discarded = true;
            continue;
        }
        break;
    }
    dropped_ += bytes.size() - done;
}

std::size_t SimPty::receive(std::uint8_t* buffer, std::size_t size)
{
    if (master_ < 0 || !present_ || size == 0)
        return 0;
    for (;;) {
        const ssize_t n = ::read(master_, buffer, size);
        if (n > 0)
            return static_cast<std::size_t>(n);
        if (n < 0 && errno == EINTR)
            continue;
        return 0;
    }
}

bool linkPort(const fs::path& link, const std::string& target, std::string& error)
{
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(link, ec);
    if (fs::exists(st)) {
        if (!fs::is_symlink(st)) {
            error = link.string() + " exists and is not a link; it is left alone";
            return false;
        }
        const fs::path old = fs::read_symlink(link, ec);
        const bool dangling = !fs::exists(link, ec);
        const bool pty = old.string().rfind("/dev/pts/", 0) == 0;
        if (!dangling && !pty) {
            error = link.string() + " links to " + old.string() +
                    ", a device that is not a simulator port; it is left alone";
            return false;
        }
    }
    // Made under a temporary name and renamed over the old one, so the name
    // never points nowhere for a client that is just opening it.
    tool::ScratchFile temp(link.string() + ".sim" + std::to_string(::getpid()));
    temp.remove();
    fs::create_symlink(target, temp.path(), ec);
    if (ec) {
        error = "cannot create " + temp.path().string() + ": " + ec.message();
        return false;
    }
    if (!temp.moveTo(link, ec)) {
        error = "cannot create " + link.string() + ": " + ec.message();
        return false;
    }
    return true;
}

void unlinkPort(const fs::path& link, const std::string& target)
{
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(link, ec)))
        return;
    if (fs::read_symlink(link, ec).string() == target && !ec)
        fs::remove(link, ec);
}

} // namespace z31::sim
