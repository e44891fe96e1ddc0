// A blocking hand-over of a sentence to the UI thread that a stopping run
// cannot deadlock. The reader waits for the handler, as a blocking queued call
// would; but the UI thread may itself be inside NmeaReaderThread::stop(),
// joining the reader, and would never run the queued handler. So while the
// handler has not started, the wait gives up as soon as readerRunning drops
// to 0, and the queued task then does nothing when it finally runs. Once the
// handler has started it is waited for: the UI thread is busy running it, not
// joining.
#pragma once

#include "platform/Ticks.h"

#include <atomic>
#include <functional>
#include <string>

namespace z31 {

class NmeaHandOver {
public:
    // Queues a task on the UI thread (for instance a queued Qt invocation).
    using Post = std::function<void(std::function<void()> task)>;
    // The sentence and the tick at which its `$` arrived, so the UI side
    // times the fix by its arrival, not by when the queued call ran.
    using Handler = std::function<void(std::string sentence, Tick arrivalTick)>;

    // `running` is GpsLink::readerRunning; it must outlive every call.
    NmeaHandOver(Post post, const std::atomic<int>& running);

    // Runs handler(sentence, arrivalTick) on the UI thread and waits for it.
    // Returns false when the reader was stopped before the handler started
    // (it will not run).
    bool call(const Handler& handler, std::string sentence, Tick arrivalTick) const;
    // A handler for NmeaReaderHooks that hands over through call().
    Handler wrap(Handler handler) const;

private:
    Post post_;
    const std::atomic<int>& running_;
};

} // namespace z31
