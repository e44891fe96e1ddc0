#include "SimPty.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace z31::sim {

namespace {

std::string sysError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Bytes waiting for the client beyond which the queue counts as unread; about
// the receive buffer of a serial driver.
constexpr int QUEUE_LIMIT = 4000;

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
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error = sysError("grantpt/unlockpt");
        close();
        return false;
    }
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        error = sysError("ptsname");
        close();
        return false;
    }
    slavePath_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slave_ < 0) {
        error = sysError(name);
        close();
        return false;
    }
    // Raw 8N1 at 9600 baud, as both devices speak: no CR/LF translation, no
    // echo, no line editing, so frames pass byte for byte.
    termios t{};
    if (::tcgetattr(slave_, &t) != 0) {
        error = sysError("tcgetattr");
        close();
        return false;
    }
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    if (::tcsetattr(slave_, TCSANOW, &t) != 0) {
        error = sysError("tcsetattr");
        close();
        return false;
    }
    if (!setNonBlocking(master_)) {
        error = sysError("fcntl");
        close();
        return false;
    }
    // Our own slave is already open, so every open seen from now on is a client's.
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ >= 0 && ::inotify_add_watch(watch_, name, IN_OPEN) < 0) {
        ::close(watch_);
        watch_ = -1;
    }
    return true;
}

void SimPty::handleOpenWatch()
{
    if (watch_ < 0)
        return;
    alignas(inotify_event) char events[1024];
    bool opened = false;
    for (;;) {
        const ssize_t n = ::read(watch_, events, sizeof events);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(events + at);
            opened = opened || (e->mask & IN_OPEN);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    if (opened)
        flushQueue();
}

void SimPty::flushQueue()
{
    if (slave_ < 0)
        return;
    int queued = 0;
    if (::ioctl(slave_, TIOCINQ, &queued) == 0 && queued > 0)
        dropped_ += static_cast<std::uint64_t>(queued);
    ::tcflush(slave_, TCIFLUSH);
}

void SimPty::close()
{
    if (watch_ >= 0)
        ::close(watch_);
    watch_ = -1;
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    slave_ = -1;
    master_ = -1;
}

void SimPty::send(const std::string& bytes)
{
    if (master_ < 0) {
        dropped_ += bytes.size();
        return;
    }
    // A queue this full means nobody reads the port: drop what waits there, as
    // a driver does when its receive buffer overflows.
    int queued = 0;
    if (slave_ >= 0 && ::ioctl(slave_, TIOCINQ, &queued) == 0 && queued >= QUEUE_LIMIT)
        flushQueue();
    std::size_t done = 0;
    bool flushed = false;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !flushed && slave_ >= 0) {
            // The queue is full: nobody reads this port. Drop what waits there
            // so the newest data goes in.
            flushQueue();
            flushed = true;
            continue;
        }
        break;
    }
    dropped_ += bytes.size() - done;
}

std::size_t SimPty::receive(std::uint8_t* buffer, std::size_t size)
{
    if (master_ < 0 || size == 0)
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
            error = link.string() + " links to " + old.string()
                    + ", a device that is not a simulator port; it is left alone";
            return false;
        }
    }
    // Made under a temporary name and renamed over the old one, so the name
    // never points nowhere for a client that is just opening it.
    const fs::path temp = link.string() + ".sim" + std::to_string(::getpid());
    fs::remove(temp, ec);
    fs::create_symlink(target, temp, ec);
    if (ec) {
        error = "cannot create " + temp.string() + ": " + ec.message();
        return false;
    }
    fs::rename(temp, link, ec);
    if (ec) {
        error = "cannot create " + link.string() + ": " + ec.message();
        fs::remove(temp, ec);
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
