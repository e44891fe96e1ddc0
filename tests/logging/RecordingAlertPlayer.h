// An AlertPlayer that records the names it is asked to play, from any thread.
#pragma once

#include "platform/Alerts.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace z31::test {

class RecordingAlertPlayer final : public AlertPlayer {
public:
    void playAlert(std::string_view name) override
    {
        std::lock_guard lock(mutex_);
        played_.emplace_back(name);
    }

    std::vector<std::string> played() const
    {
        std::lock_guard lock(mutex_);
        return played_;
    }

    void clear()
    {
        std::lock_guard lock(mutex_);
        played_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> played_;
};

} // namespace z31::test
