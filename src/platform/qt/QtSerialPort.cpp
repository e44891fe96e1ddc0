#include "platform/qt/QtSerialPort.h"

#include "platform/PortNames.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSerialPort>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <set>

namespace z31 {

namespace {

// The receive queue stands in for the driver's input buffer. It is kept well
// above the 4096 bytes the GPS asks for, because a reader waits while the
// window handles a position and must not lose the sentences behind it.
constexpr std::size_t MIN_INPUT_LIMIT = 64 * 1024;

// Per-byte and constant parts of the write timeout, in milliseconds.
constexpr int WRITE_TIMEOUT_PER_BYTE_MS = 10;
constexpr int WRITE_TIMEOUT_CONSTANT_MS = 50;

// Devices open in this process. The serial library's lock file already keeps
// other processes out; this also keeps a second object of this one out, even
// where no lock folder is writable.
std::mutex claimedMutex;
std::set<std::string> claimedDevices;

bool claimDevice(const std::string& device)
{
    std::lock_guard lock(claimedMutex);
    return claimedDevices.insert(device).second;
}

void releaseDevice(const std::string& device)
{
    std::lock_guard lock(claimedMutex);
    claimedDevices.erase(device);
}

int systemErrorCode(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::NoError: return PORT_OK;
    case QSerialPort::DeviceNotFoundError: return PORT_ERROR_NOT_FOUND;
    // Also a device locked or held open by another process.
    case QSerialPort::PermissionError: return PORT_ERROR_ACCESS_DENIED;
    case QSerialPort::OpenError: return PORT_ERROR_SHARING;
    case QSerialPort::TimeoutError: return PORT_ERROR_TIMEOUT;
    // Resource, unsupported-setting and unknown errors have no code of their
    // own in the report; lastErrorText() keeps the library's explanation.
    default: return PORT_ERROR_GENERAL;
    }
}

QSerialPort::DataBits dataBits(int bits)
{
    switch (bits) {
    case 5: return QSerialPort::Data5;
    case 6: return QSerialPort::Data6;
    case 7: return QSerialPort::Data7;
    default: return QSerialPort::Data8;
    }
}

QSerialPort::Parity parity(Parity p)
{
    switch (p) {
    case Parity::Even: return QSerialPort::EvenParity;
    case Parity::Odd: return QSerialPort::OddParity;
    default: return QSerialPort::NoParity;
    }
}

// The receiver of the port's queued calls, in its I/O thread.
class IoContext final : public QObject {
    Q_OBJECT
public:
    explicit IoContext(std::function<void()> runJobs) : runJobs_(std::move(runJobs)) {}
    Q_INVOKABLE void runQueuedJobs() { runJobs_(); }

private:
    std::function<void()> runJobs_;
};

} // namespace

QtSerialPort::QtSerialPort() { startIoThread(); }

QtSerialPort::~QtSerialPort()
{
    close();
    if (ioThread_) {
        ioThread_->quit();
        ioThread_->wait();
        // Deleted here once the thread has ended rather than by deleteLater
        // inside it: the thread's last use of the context is then ordered
        // before this by jobsMutex_, which the thread checker sees, and not
        // only by Qt's own locks, which it does not.
        delete context_;
        context_ = nullptr;
    }
}

bool QtSerialPort::startIoThread()
{
    std::lock_guard lock(threadMutex_);
    if (ioThread_)
        return true;
    // Without the application object the thread's event loop would not run
    // and every blocking invocation would wait forever.
    if (!QCoreApplication::instance())
        return false;
    auto thread = std::make_unique<QThread>();
    thread->setObjectName(QStringLiteral("serial port I/O"));
    context_ = new IoContext([this] { runQueuedJobs(); });
    context_->moveToThread(thread.get());
    thread->start();
    ioThread_ = std::move(thread);
    return true;
}

void QtSerialPort::runInIoThread(const std::function<void()>& job)
{
    QThread* thread = nullptr;
    {
        std::lock_guard lock(threadMutex_);
        thread = ioThread_.get();
    }
    if (!thread)
        return; // never started, so no device was ever opened
    if (QThread::currentThread() == thread) {
        job();
        return;
    }
    // The job crosses under jobsMutex_ and the queued call carries nothing:
    // the order the blocking call gives lies inside Qt, where the thread
    // checker cannot see it, so the job and the caller's variables it writes
    // would look unordered there. A queued call may find the queue empty
    // because an earlier one ran this job with its own; it still returns
    // only after the job ran.
    {
        std::lock_guard lock(jobsMutex_);
        jobs_.push_back(&job);
    }
    QMetaObject::invokeMethod(context_, "runQueuedJobs", Qt::BlockingQueuedConnection);
    // The job ran under this mutex: taking it orders its results before what follows.
    std::lock_guard lock(jobsMutex_);
}

void QtSerialPort::runQueuedJobs()
{
    std::lock_guard lock(jobsMutex_);
    while (!jobs_.empty()) {
        const std::function<void()>* job = jobs_.front();
        jobs_.pop_front();
        (*job)();
    }
}

int QtSerialPort::open(int comIndex, const SerialLineSettings& settings)
{
    close();
    auto fail = [this](int code, const char* why) {
        std::lock_guard lock(mutex_);
        lastError_ = why;
        return code;
    };
    if (!startIoThread())
        return fail(PORT_ERROR_GENERAL, "no QCoreApplication: the port's I/O thread cannot run");
    const std::string device = systemPortName(comIndex);
    if (device.empty())
        return fail(PORT_ERROR_NOT_FOUND, "no such COM port number");
    if (!claimDevice(device))
        return fail(PORT_ERROR_ACCESS_DENIED, "the device is already open in this program");

    int code = PORT_OK;
    runInIoThread([&] { code = openInIoThread(device, settings); });
    if (code != PORT_OK)
        releaseDevice(device);
    return code;
}

int QtSerialPort::openInIoThread(const std::string& device, const SerialLineSettings& settings)
{
    auto* port = new QSerialPort(context_);
    port->setPortName(QString::fromStdString(device));
    port->setBaudRate(settings.baudRate);
    port->setDataBits(dataBits(settings.dataBits));
    port->setParity(parity(settings.parity));
    port->setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    if (!port->open(QIODevice::ReadWrite)) {
        const int code = systemErrorCode(port->error());
        std::lock_guard lock(mutex_);
        lastError_ = port->errorString().toStdString();
        delete port;
        return code == PORT_OK ? PORT_ERROR_GENERAL : code;
    }
    // Bluetooth and USB virtual ports and pseudo-terminals may lack the modem
    // lines; a refused DTR or RTS does not stop the data.
    port->setDataTerminalReady(settings.dtr);
    port->setRequestToSend(settings.rts);
    port->clearError();

    QObject::connect(port, &QSerialPort::readyRead, context_, [this] { drainInput(); });
    // An unplugged adapter: the reader sees Closed, as after a failed read.
    QObject::connect(port, &QSerialPort::errorOccurred, context_, [this](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::ResourceError)
            closeInIoThread();
    });
    port_ = port;
    device_ = device;

    std::lock_guard lock(mutex_);
    input_.clear();
    inputLimit_ = std::max<std::size_t>(MIN_INPUT_LIMIT, settings.bufferSize > 0 ? settings.bufferSize : 0);
    readTimeoutMs_ = std::max(0, settings.readTimeoutMs);
    lastError_.clear();
    open_ = true;
    return PORT_OK;
}

void QtSerialPort::drainInput()
{
    if (!port_)
        return;
    const QByteArray bytes = port_->readAll();
    {
        std::lock_guard lock(mutex_);
        if (!open_)
            return;
        for (char c : bytes) {
            if (input_.size() >= inputLimit_) {
                ++overrun_;
                continue;
            }
            input_.push_back(static_cast<std::uint8_t>(c));
        }
    }
    arrived_.notify_all();
}

void QtSerialPort::wakeReader()
{
    {
        std::lock_guard lock(mutex_);
        wake_ = true;
    }
    arrived_.notify_all();
}

bool QtSerialPort::isOpen() const
{
    std::lock_guard lock(mutex_);
    return open_;
}

ReadResult QtSerialPort::readByte(std::uint8_t& byte)
{
    std::unique_lock lock(mutex_);
    if (!open_)
        return ReadResult::Closed;
    arrived_.wait_for(lock, std::chrono::milliseconds(readTimeoutMs_),
                      [this] { return !open_ || !input_.empty() || wake_; });
    wake_ = false;
    if (!open_)
        return ReadResult::Closed;
    if (input_.empty())
        return ReadResult::Timeout;
    byte = input_.front();
    input_.pop_front();
    return ReadResult::Byte;
}

bool QtSerialPort::write(const void* data, std::size_t size)
{
    if (!isOpen())
        return false;
    if (size == 0)
        return true;
    bool ok = false;
    runInIoThread([&] {
        if (!port_)
            return;
        const auto n = static_cast<qint64>(size);
        if (port_->write(static_cast<const char*>(data), n) != n)
            return;
        const int timeoutMs = static_cast<int>(std::min<std::size_t>(size, 100000)) * WRITE_TIMEOUT_PER_BYTE_MS +
                              WRITE_TIMEOUT_CONSTANT_MS;
        ok = port_->waitForBytesWritten(timeoutMs) || port_->bytesToWrite() == 0;
    });
    return ok;
}

void QtSerialPort::purge()
{
    // On the I/O thread, so no readyRead can slip in between the two clears.
    runInIoThread([this] {
        if (port_)
            port_->clear(QSerialPort::AllDirections);
        std::lock_guard lock(mutex_);
        input_.clear();
    });
}

void QtSerialPort::close()
{
    // Wake the reader first: the I/O thread may be busy with a write.
    {
        std::lock_guard lock(mutex_);
        open_ = false;
        input_.clear();
    }
    arrived_.notify_all();
    runInIoThread([this] { closeInIoThread(); });
}

void QtSerialPort::closeInIoThread()
{
    {
        std::lock_guard lock(mutex_);
        open_ = false;
        input_.clear();
    }
    arrived_.notify_all();
    if (!port_)
        return;
    QObject::disconnect(port_, nullptr, context_, nullptr);
    port_->close(); // releases the device and its lock at once
    // Later, because this may run inside one of the port's own signals.
    port_->deleteLater();
    port_ = nullptr;
    releaseDevice(device_);
    device_.clear();
}

std::string QtSerialPort::lastErrorText() const
{
    std::lock_guard lock(mutex_);
    return lastError_;
}

std::uint64_t QtSerialPort::overrunBytes() const
{
    std::lock_guard lock(mutex_);
    return overrun_;
}

} // namespace z31

#include "QtSerialPort.moc"
