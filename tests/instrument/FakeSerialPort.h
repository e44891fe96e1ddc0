// A scripted serial port for the reader thread and the command exchange.
//
// With a ManualTicks clock every empty read advances the clock by the read
// timeout and returns at once, so the command exchange's time window runs in
// fake time. Without one, an empty read waits (up to 10 ms of real time) for
// bytes pushed by another thread, like the real port does.
#pragma once

#include "platform/SerialPort.h"
#include "platform/Ticks.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace z31::testing {

class FakeSerialPort final : public SerialPort {
public:
    static constexpr Tick READ_TIMEOUT_MS = 10;

    explicit FakeSerialPort(ManualTicks* clock = nullptr) : clock_(clock) {}

    int open(int, const SerialLineSettings&) override
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        events_.push_back("open");
        return PORT_OK;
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
            if (clock_) {
                clock_->advance(READ_TIMEOUT_MS);
                return ReadResult::Timeout;
            }
            changed_.wait_for(lock, std::chrono::milliseconds(READ_TIMEOUT_MS),
                              [this] { return !input_.empty() || !open_; });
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
    void close() override
    {
        std::lock_guard lock(mutex_);
        open_ = false;
        events_.push_back("close");
        changed_.notify_all();
    }

    // --- Test side ---
    void push(std::string_view bytes)
    {
        std::lock_guard lock(mutex_);
        input_.insert(input_.end(), bytes.begin(), bytes.end());
        changed_.notify_all();
    }
    // Replies queued one by one after each two-character command written.
    void scriptReplies(std::vector<std::string> replies)
    {
        std::lock_guard lock(mutex_);
        replies_.assign(replies.begin(), replies.end());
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
    std::string written() const
    {
        std::lock_guard lock(mutex_);
        return written_;
    }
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

private:
    ManualTicks* clock_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    std::deque<std::uint8_t> input_;
    std::deque<std::string> replies_;
    std::string written_;
    std::vector<std::string> events_;
    int purges_ = 0;
};

// Polls `done` until it holds or a generous deadline passes; the verdict is
// the condition, never the time spent.
template <class Predicate>
bool waitFor(Predicate done, std::chrono::milliseconds deadline = std::chrono::seconds(10))
{
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace z31::testing
