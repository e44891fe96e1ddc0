// The EM31-MK2 reader: a byte state machine that finds frames in the serial
// stream, and the worker thread that feeds it from the instrument port.
//
// Threads: the worker thread (or a test) calls feed(); the UI thread writes
// framesPerReading, resets frameCounter and seeds the two ticks at run start.
// Each reading is announced with its frame (text and arrival tick) by value,
// so the UI thread never reaches back into the reader for it. Everything the
// two sides share is atomic or guarded by frameMutex_.
#pragma once

#include "instrument/Em31Frame.h"
#include "platform/SerialPort.h"
#include "platform/Ticks.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace z31 {

// Clip played on every sixth frame while logging with audio ticks on.
inline constexpr std::string_view SOUND_RESULT = "SOUND_RESULT";

// Rejections and restarts of the frame finder, for the operator's diagnosis
// (a stream of bad frame marks suggests a wrong baud rate or a noisy line).
struct Em31LinkCounters {
    std::uint64_t validFrames = 0;
    std::uint64_t badFrameMark = 0;     // carriage return without "T" 12 characters before it
    std::uint64_t overflowRestarts = 0; // 181 bytes without a frame: accumulation restarted
};

class Em31Link {
public:
    // Called on the reader thread whenever framesPerReading frames have been
    // counted, with the valid frame that completed the count; the receiver is
    // expected to queue the work, frame included, to its own thread.
    using ReadingCallback = std::function<void(Em31Frame frame)>;
    // Called on the reader thread with a clip name; must return at once.
    using AlertCallback = std::function<void(std::string_view clip)>;

    Em31Link() = default;
    ~Em31Link();
    Em31Link(const Em31Link&) = delete;
    Em31Link& operator=(const Em31Link&) = delete;

    // Set both before start(); they are read by the reader thread without a lock.
    void setReadingCallback(ReadingCallback callback) { onReading_ = std::move(callback); }
    void setAlertCallback(AlertCallback callback) { onAlert_ = std::move(callback); }

    // Brings the frame finder back to its start state: empty accumulation
    // buffer, frameCounter 0, audio tick count 0. start() does this itself.
    void reset();

    // One byte from the instrument, with the tick at which it was read.
    void feed(std::uint8_t byte, Tick now);

    // Starts the reader thread on an open port: purges the port, then reads
    // single bytes until stop() or until the port reports Closed. Returns false
    // when a reader thread is already running. `port` and `ticks` must outlive it.
    bool start(SerialPort& port, const TickSource& ticks);
    // Sets the stop flag and joins the thread. The thread notices the flag
    // after its current read (at most one read timeout). Safe to call twice.
    void stop();
    // True while the reader thread's loop runs (false again once the port closed).
    bool running() const { return running_.load(); }

    // --- Shared state ---
    int frameLength() const { return EM31_FRAME_LENGTH; }
    int framesPerReading() const { return framesPerReading_.load(); }
    void setFramesPerReading(int frames) { framesPerReading_.store(frames < 1 ? 1 : frames); }
    int frameCounter() const { return frameCounter_.load(); }
    void resetFrameCounter() { frameCounter_.store(0); }
    Tick lastFrameTick() const { return lastFrameTick_.load(); }
    void setLastFrameTick(Tick t) { lastFrameTick_.store(t); }
    Tick supervisionTick() const { return supervisionTick_.load(); }
    void setSupervisionTick(Tick t) { supervisionTick_.store(t); }
    // Set by the run control: audio ticks on, run state Logging, run mode not Manual.
    void setAudioTicksActive(bool active) { audioTicksActive_.store(active); }

    // The newest valid frame; empty before the first one.
    std::optional<Em31Frame> latestFrame() const;

    Em31LinkCounters counters() const;

private:
    void onValidFrame(int crIndex, Tick now);
    // Counts one frame toward a reading; a valid one (`frame`) announces it.
    void countFrame(const Em31Frame* frame);
    void run(SerialPort& port, const TickSource& ticks);

    // Accumulation buffer, owned by the feeding thread. The index is
    // incremented before each store, so after a reset the first byte lands at
    // position 1 and after a completed frame (index -1) at position 0.
    static constexpr int ACCUMULATION_SIZE = 200;
    static constexpr int ACCUMULATION_LIMIT = 180;
    std::array<char, ACCUMULATION_SIZE> accumulation_{};
    int index_ = 0;
    int audioTickCount_ = 0;

    std::atomic<int> framesPerReading_{1};
    std::atomic<int> frameCounter_{0};
    std::atomic<Tick> lastFrameTick_{0};
    std::atomic<Tick> supervisionTick_{0};
    std::atomic<bool> audioTicksActive_{false};

    std::atomic<std::uint64_t> validFrames_{0};
    std::atomic<std::uint64_t> badFrameMark_{0};
    std::atomic<std::uint64_t> overflowRestarts_{0};

    mutable std::mutex frameMutex_;
    std::array<char, EM31_FRAME_LENGTH> frame_{};
    Tick frameTick_ = 0;
    bool haveFrame_ = false;

    ReadingCallback onReading_;
    AlertCallback onAlert_;

    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
    SerialPort* port_ = nullptr; // of the reader started last (start and stop run on one thread)
    std::atomic<bool> running_{false};
};

} // namespace z31
