#include "platform/WinSerialPort.h"

#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <chrono>

namespace z31 {

namespace {

// One ReadFile waits at most this long (ms): it returns at the first byte on
// Windows, and Wine returns what came within it. Short enough that a stop, a
// wake and an arrival time are never late by more than this; long enough
// that an idle reader costs next to nothing.
constexpr DWORD READ_SLICE_MS = 20;
constexpr std::size_t READ_CHUNK = 4096; // bytes per ReadFile
// Per-byte and constant parts of the write timeout, in milliseconds.
constexpr DWORD WRITE_TIMEOUT_PER_BYTE_MS = 10;
constexpr DWORD WRITE_TIMEOUT_CONSTANT_MS = 50;

HANDLE asHandle(void* h) { return static_cast<HANDLE>(h); }

BYTE parityCode(Parity p)
{
    switch (p) {
    case Parity::Even: return EVENPARITY;
    case Parity::Odd: return ODDPARITY;
    default: return NOPARITY;
    }
}

int openErrorCode(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return PORT_ERROR_NOT_FOUND;
    case ERROR_ACCESS_DENIED: return PORT_ERROR_ACCESS_DENIED;
    case ERROR_SHARING_VIOLATION: return PORT_ERROR_SHARING;
    case ERROR_SEM_TIMEOUT: return PORT_ERROR_TIMEOUT;
    // The report shows any other code as the system's error number.
    default: return error == 0 ? PORT_ERROR_GENERAL : static_cast<int>(error);
    }
}

} // namespace

WinSerialPort::~WinSerialPort() { close(); }

int WinSerialPort::open(int comIndex, const SerialLineSettings& settings)
{
    close();
    if (comIndex < 0 || comIndex > 254)
        return PORT_ERROR_NOT_FOUND;
    // The device namespace form opens every COM number, also 10 and above.
    const std::wstring name = L"\\\\.\\COM" + std::to_wstring(comIndex + 1);
    HANDLE h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return openErrorCode(GetLastError());

    if (settings.bufferSize > 0)
        SetupComm(h, static_cast<DWORD>(settings.bufferSize), static_cast<DWORD>(settings.bufferSize));

    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(h, &dcb)) {
        const DWORD error = GetLastError();
        CloseHandle(h);
        return openErrorCode(error);
    }
    dcb.BaudRate = static_cast<DWORD>(settings.baudRate);
    dcb.ByteSize = static_cast<BYTE>(settings.dataBits);
    dcb.Parity = parityCode(settings.parity);
    dcb.StopBits = settings.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = settings.parity != Parity::None;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fTXContinueOnXoff = TRUE;
    dcb.fAbortOnError = FALSE; // a framing error must not stall the reads
    dcb.fDtrControl = settings.dtr ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    dcb.fRtsControl = settings.rts ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    if (!SetCommState(h, &dcb)) {
        const DWORD error = GetLastError();
        CloseHandle(h);
        return openErrorCode(error);
    }
    // Lines the device may not have (a virtual port, a pseudo-terminal under
    // Wine): a refusal does not stop the data, so it does not stop the run.
    EscapeCommFunction(h, settings.dtr ? SETDTR : CLRDTR);
    EscapeCommFunction(h, settings.rts ? SETRTS : CLRRTS);

    // A read returns at its first byte, or empty after READ_SLICE_MS.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
    timeouts.ReadTotalTimeoutConstant = READ_SLICE_MS;
    timeouts.WriteTotalTimeoutMultiplier = WRITE_TIMEOUT_PER_BYTE_MS;
    timeouts.WriteTotalTimeoutConstant = WRITE_TIMEOUT_CONSTANT_MS;
    if (!SetCommTimeouts(h, &timeouts)) {
        const DWORD error = GetLastError();
        CloseHandle(h);
        return openErrorCode(error);
    }
    DWORD errors = 0;
    ClearCommError(h, &errors, nullptr);
    PurgeComm(h, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);

    std::lock_guard lock(mutex_);
    handle_ = h;
    open_ = true;
    readTimeoutMs_ = std::max(0, settings.readTimeoutMs);
    wake_ = false;
    purged_ = true;
    return PORT_OK;
}

bool WinSerialPort::isOpen() const
{
    std::lock_guard lock(mutex_);
    return open_;
}

bool WinSerialPort::enter()
{
    std::lock_guard lock(mutex_);
    if (!open_)
        return false;
    ++inside_;
    return true;
}

void WinSerialPort::leave()
{
    {
        std::lock_guard lock(mutex_);
        --inside_;
    }
    idle_.notify_all();
}

ReadResult WinSerialPort::readByte(std::uint8_t& byte)
{
    if (purged_.exchange(false)) {
        buffer_.clear();
        next_ = 0;
    }
    if (next_ < buffer_.size()) {
        if (!isOpen())
            return ReadResult::Closed;
        byte = buffer_[next_++];
        return ReadResult::Byte;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(readTimeoutMs_);
    buffer_.resize(READ_CHUNK);
    do {
        if (wake_.exchange(false)) {
            buffer_.clear();
            return isOpen() ? ReadResult::Timeout : ReadResult::Closed;
        }
        if (!enter())
            return ReadResult::Closed;
        DWORD got = 0;
        const BOOL ok = ReadFile(asHandle(handle_), buffer_.data(), static_cast<DWORD>(buffer_.size()), &got, nullptr);
        const DWORD error = ok ? 0 : GetLastError();
        leave();
        if (!ok && error != ERROR_OPERATION_ABORTED) {
            // The device went away (an unplugged adapter): the reader sees
            // Closed, as it does after any failed read, and reopens.
            close();
            buffer_.clear();
            return ReadResult::Closed;
        }
        if (purged_.exchange(false))
            got = 0; // read before the purge: discarded with the rest
        if (got > 0) {
            buffer_.resize(got);
            next_ = 1;
            byte = buffer_[0];
            return ReadResult::Byte;
        }
    } while (Clock::now() < end);
    buffer_.clear();
    next_ = 0;
    return isOpen() ? ReadResult::Timeout : ReadResult::Closed;
}

bool WinSerialPort::write(const void* data, std::size_t size)
{
    if (size == 0)
        return isOpen();
    if (!enter())
        return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(asHandle(handle_), data, static_cast<DWORD>(size), &written, nullptr);
    leave();
    return ok && written == size;
}

void WinSerialPort::purge()
{
    if (!enter())
        return;
    PurgeComm(asHandle(handle_), PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
    leave();
    purged_ = true;
}

void WinSerialPort::wakeReader() { wake_ = true; }

void WinSerialPort::close()
{
    HANDLE h = nullptr;
    {
        std::unique_lock lock(mutex_);
        if (!open_)
            return;
        open_ = false;
        h = asHandle(handle_);
        // A read inside the driver ends within its slice; cancelling it ends
        // it at once where the driver allows.
        if (inside_ > 0)
            CancelIoEx(h, nullptr);
        idle_.wait(lock, [this] { return inside_ == 0; });
        handle_ = nullptr;
    }
    wake_ = true;
    CloseHandle(h);
}

} // namespace z31

#endif
