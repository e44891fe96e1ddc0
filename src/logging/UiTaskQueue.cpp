#include "logging/UiTaskQueue.h"

namespace z31 {

void UiTaskQueue::post(Task task)
{
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    added_.notify_all();
}

std::function<void(UiTaskQueue::Task)> UiTaskQueue::poster()
{
    return [this](Task task) { post(std::move(task)); };
}

int UiTaskQueue::runPending()
{
    std::deque<Task> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    // Run outside the lock: a task may post again or wait for a reader that
    // is itself posting. Tasks posted meanwhile wait for the next call, so a
    // busy reader cannot keep this loop from returning.
    int ran = 0;
    for (Task& task : batch) {
        if (task)
            task();
        ++ran;
    }
    return ran;
}

int UiTaskQueue::waitAndRun(std::chrono::milliseconds timeout)
{
    {
        std::unique_lock lock(mutex_);
        if (!added_.wait_for(lock, timeout, [this] { return !tasks_.empty(); }))
            return 0;
    }
    return runPending();
}

std::size_t UiTaskQueue::size() const
{
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

} // namespace z31
