// Waiting for another thread in tests: poll a condition until it holds or a
// generous deadline passes. The verdict is always the condition, never the
// time spent, so a slow machine makes a test slower, not red.
#pragma once

#include <chrono>
#include <thread>
#include <utility>

namespace z31::testing {

// Polls `done`, calling `between` after each miss, until `done` holds (true)
// or `deadline` has passed (false). `between` is where a test runs an event
// loop or otherwise lets the other side make progress.
template <class Predicate, class Between>
bool waitFor(Predicate done, std::chrono::milliseconds deadline, Between between)
{
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        between();
    }
    return true;
}

// The plain form: a 1 ms nap between polls.
template <class Predicate>
bool waitFor(Predicate done, std::chrono::milliseconds deadline = std::chrono::seconds(10))
{
    return waitFor(std::move(done), deadline, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
}

} // namespace z31::testing
