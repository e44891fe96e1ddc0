// A scripted serial port for the readers, the command exchange and whole runs.
//
// The test pushes the bytes the device would send, scripts the replies to
// two-character commands and the results of open(), and reads back an event
// log ("open", "open failed", "purge", "close", "w<char>" per written byte,
// plus anything the test logs itself). Every member is safe to call from the
// reader thread and the test thread at once.
//
// Empty reads wait up to the read timeout of real time for bytes pushed by
// another thread, like the real port does. With a ManualTicks clock and
// advanceClockOnEmptyRead on, an empty read instead moves the clock by the
// read timeout and returns at once, so an exchange's time window runs in fake
// time without the test waiting for it.
#pragma once

#include "platform/SerialPort.h"
#include "platform/Ticks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace z31::testing {

struct ScriptedPortOptions {
    ManualTicks* clock = nullptr;
    // Only with a clock: an empty read advances it instead of waiting.
    bool advanceClockOnEmptyRead = false;
    // How long an empty read waits (the real ports: 250 ms, cut short by wakeReader).
    Tick readTimeoutMs = 10;
    // A port handed over already open, as a reader gets it from its owner.
    bool startsOpen = false;
    // Off: close() logs "close" only when the port was open, so the log shows
    // real closes. On: every call is logged.
    bool logEveryClose = false;
};

class ScriptedSerialPort final : public SerialPort {
public:
    explicit ScriptedSerialPort(ScriptedPortOptions options = {})
        : clock_(options.clock),
          readTimeoutMs_(options.readTimeoutMs),
          logEveryClose_(options.logEveryClose),
          advanceClockOnEmptyRead_(options.advanceClockOnEmptyRead),
          open_(options.startsOpen)
    {
    }

    int open(int comIndex, const SerialLineSettings&) override
    {
        std::lock_guard lock(mutex_);
        lastComIndex_ = comIndex;
        if (failOpen) {
            // The device is gone: the port stays as it was.
            events_.push_back("open failed");
            return PORT_ERROR_NOT_FOUND;
        }
        events_.push_back("open");
        int result = PORT_OK;
        if (!openResults_.empty()) {
            result = openResults_.front();
            openResults_.pop_front();
        }
        open_ = result == PORT_OK;
        return result;
    }
    bool isOpen() const override
    {
        std::lock_guard lock(mutex_);
        return open_;
    }
    ReadResult readByte(std::uint8_t& byte) override
    {
        std::unique_lock lock(mutex_);
        if (!open_)
            return ReadResult::Closed;
        if (input_.empty()) {
            if (clock_ && advanceClockOnEmptyRead_) {
                clock_->advance(readTimeoutMs_);
                return ReadResult::Timeout;
            }
            changed_.wait_for(lock, std::chrono::milliseconds(readTimeoutMs_),
                              [this] { return !input_.empty() || !open_ || wake_; });
            wake_ = false;
            if (!open_)
                return ReadResult::Closed;
            if (input_.empty())
                return ReadResult::Timeout;
        }
        byte = input_.front();
        input_.pop_front();
        return ReadResult::Byte;
    }
    bool write(const void* data, std::size_t size) override
    {
        std::lock_guard lock(mutex_);
        if (!open_)
            return false;
        const auto* bytes = static_cast<const char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            written_ += bytes[i];
            events_.push_back(std::string("w") + bytes[i]);
            // Every completed two-character command gets the next scripted reply.
            if (written_.size() % 2 == 0 && !replies_.empty()) {
                input_.insert(input_.end(), replies_.front().begin(), replies_.front().end());
                replies_.pop_front();
            }
        }
        changed_.notify_all();
        return true;
    }
    void purge() override
    {
        std::lock_guard lock(mutex_);
        input_.clear();
        ++purges_;
        events_.push_back("purge");
    }
    void wakeReader() override
    {
        {
            std::lock_guard lock(mutex_);
            wake_ = true;
        }
        changed_.notify_all();
    }
    void close() override
    {
        std::lock_guard lock(mutex_);
        if (open_ || logEveryClose_)
            events_.push_back("close");
        open_ = false;
        changed_.notify_all();
    }

    // --- Test side ---

    // While set, every open() fails with "not found" and is logged as "open failed".
    std::atomic<bool> failOpen{false};

    // Results of the next open() calls, one each; PORT_OK once they run out.
    void failOpens(std::vector<int> results)
    {
        std::lock_guard lock(mutex_);
        openResults_.assign(results.begin(), results.end());
    }
    // Replies queued one by one after each two-character command written.
    void scriptReplies(std::vector<std::string> replies)
    {
        std::lock_guard lock(mutex_);
        replies_.assign(replies.begin(), replies.end());
    }
    void push(std::string_view bytes)
    {
        std::lock_guard lock(mutex_);
        input_.insert(input_.end(), bytes.begin(), bytes.end());
        changed_.notify_all();
    }
    void setAdvanceClockOnEmptyRead(bool on)
    {
        std::lock_guard lock(mutex_);
        advanceClockOnEmptyRead_ = on;
    }
    void log(std::string event)
    {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::vector<std::string> events() const
    {
        std::lock_guard lock(mutex_);
        return events_;
    }
    int count(const std::string& event) const
    {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count(events_.begin(), events_.end(), event));
    }
    void clearEvents()
    {
        std::lock_guard lock(mutex_);
        events_.clear();
    }
    std::string written() const
    {
        std::lock_guard lock(mutex_);
        return written_;
    }
    // Purges since construction; clearEvents() does not reset it.
    int purges() const
    {
        std::lock_guard lock(mutex_);
        return purges_;
    }
    bool inputDrained() const
    {
        std::lock_guard lock(mutex_);
        return input_.empty();
    }
    // The COM index of the last open() call, -1 before the first.
    int lastComIndex() const
    {
        std::lock_guard lock(mutex_);
        return lastComIndex_;
    }

private:
    ManualTicks* const clock_;
    const Tick readTimeoutMs_;
    const bool logEveryClose_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool wake_ = false;
    bool advanceClockOnEmptyRead_;
    bool open_;
    int lastComIndex_ = -1;
    int purges_ = 0;
    std::deque<int> openResults_;
    std::deque<std::uint8_t> input_;
    std::deque<std::string> replies_;
    std::string written_;
    std::vector<std::string> events_;
};

} // namespace z31::testing
