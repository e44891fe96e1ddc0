#include "instrument/Em31Link.h"

#include <algorithm>

namespace z31 {

Em31Link::~Em31Link() { stop(); }

void Em31Link::reset()
{
    accumulation_.fill(0);
    index_ = 0;
    audioTickCount_ = 0;
    frameCounter_.store(0);
}

void Em31Link::feed(std::uint8_t byte, Tick now)
{
    // index_ is at most ACCUMULATION_LIMIT here, so the store stays inside the buffer.
    ++index_;
    accumulation_[static_cast<std::size_t>(index_)] = static_cast<char>(byte);

    if (index_ > ACCUMULATION_LIMIT) {
        // A stream without usable carriage returns: start collecting afresh.
        index_ = -1;
        overflowRestarts_.fetch_add(1, std::memory_order_relaxed);
        return;
    }

    if (byte != '\r' || index_ < EM31_FRAME_LENGTH)
        return; // an early carriage return is simply kept with the other bytes

    // Only the frame mark 12 characters back decides; stray bytes before it
    // and a short line kept in the buffer do not matter.
    if (accumulation_[static_cast<std::size_t>(index_ - EM31_FRAME_LENGTH)] != 'T') {
        // Damaged frames still count toward a reading so the reading rate follows
        // the instrument's clock; the buffer is kept so the next carriage return
        // is tested against the characters before it.
        badFrameMark_.fetch_add(1, std::memory_order_relaxed);
        countFrame(nullptr);
        return;
    }

    onValidFrame(index_, now);
    accumulation_[0] = 0;
    index_ = -1;
}

void Em31Link::onValidFrame(int crIndex, Tick now)
{
    const auto first = accumulation_.begin() + (crIndex - EM31_FRAME_LENGTH);
    const Em31Frame frame{std::string(first, first + EM31_FRAME_LENGTH), now};
    {
        std::lock_guard lock(frameMutex_);
        std::copy(first, first + EM31_FRAME_LENGTH, frame_.begin());
        frameTick_ = now;
        haveFrame_ = true;
    }
    lastFrameTick_.store(now);
    supervisionTick_.store(now);
    validFrames_.fetch_add(1, std::memory_order_relaxed);

    // Audio ticks: a click every sixth frame (about every 0.57 s) while logging.
    if (audioTicksActive_.load()) {
        if (++audioTickCount_ >= 6) {
            audioTickCount_ = 0;
            if (onAlert_)
                onAlert_(SOUND_RESULT);
        }
    }

    countFrame(&frame);
}

void Em31Link::countFrame(const Em31Frame* frame)
{
    // The UI thread may reset the counter or lower framesPerReading at any time;
    // ">=" keeps a counter that is already past a lowered limit from stalling
    // the readings for good.
    const int counted = frameCounter_.fetch_add(1) + 1;
    if (counted < framesPerReading_.load())
        return;
    frameCounter_.store(0);
    if (frame && onReading_)
        onReading_(*frame);
}

std::optional<Em31Frame> Em31Link::latestFrame() const
{
    std::lock_guard lock(frameMutex_);
    if (!haveFrame_)
        return std::nullopt;
    return Em31Frame{std::string(frame_.begin(), frame_.end()), frameTick_};
}

Em31LinkCounters Em31Link::counters() const
{
    return {validFrames_.load(), badFrameMark_.load(), overflowRestarts_.load()};
}

bool Em31Link::start(SerialPort& port, const TickSource& ticks)
{
    if (thread_.joinable()) {
        if (running_.load())
            return false;
        thread_.join(); // the previous reader ended on a closed port
    }
    reset();
    stopRequested_.store(false);
    running_.store(true);
    port_ = &port;
    thread_ = std::thread([this, &port, &ticks] { run(port, ticks); });
    return true;
}

void Em31Link::stop()
{
    stopRequested_.store(true);
    if (port_ && thread_.joinable())
        port_->wakeReader();
    if (thread_.joinable())
        thread_.join();
}

void Em31Link::run(SerialPort& port, const TickSource& ticks)
{
    // Drop whatever queued up before the run so the first frame is a fresh one.
    port.purge();
    std::uint8_t byte = 0;
    while (!stopRequested_.load()) {
        const ReadResult result = port.readByte(byte);
        if (result == ReadResult::Closed)
            break;
        if (result == ReadResult::Byte)
            feed(byte, ticks.now()); // stamped where the byte arrives
    }
    running_.store(false);
}

} // namespace z31
