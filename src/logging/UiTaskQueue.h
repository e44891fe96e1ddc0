// A queue of tasks for one consuming thread: the reader threads post their
// hand-overs here and the thread that plays the UI thread runs them. Used by
// the headless logger as its event loop and by tests; the window program posts
// to the Qt event loop instead.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace z31 {

class UiTaskQueue {
public:
    using Task = std::function<void()>;

    // Any thread.
    void post(Task task);
    // A poster for RunDependencies::post; the queue must outlive its users.
    std::function<void(Task)> poster();

    // The consuming thread: runs the tasks queued so far and returns how many ran.
    int runPending();
    // Waits up to `timeout` for a task, then runs what is queued. Returns the
    // number of tasks run (0 after a timeout).
    int waitAndRun(std::chrono::milliseconds timeout);

    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable added_;
    std::deque<Task> tasks_;
};

} // namespace z31
