#include "gps/GpsMonitor.h"

namespace z31 {

void GpsMonitor::start(Tick now)
{
    line_.clear();
    inSentence_ = false;
    lastLineTick_ = now;
}

std::optional<std::string> GpsMonitor::feed(std::uint8_t byte, Tick now)
{
    if (byte == '\n') {
        if (!inSentence_ || line_.empty())
            return std::nullopt;
        inSentence_ = false;
        // Only a carriage return is dropped: a receiver that ends its lines
        // with a bare line feed keeps its last checksum digit.
        if (line_.back() == '\r')
            line_.pop_back();
        std::string line;
        line.swap(line_);
        lastLineTick_ = now;
        return line;
    }
    if (byte == '$') {
        line_.assign(1, '$');
        inSentence_ = true;
        return std::nullopt;
    }
    if (line_.size() > MAX_LINE_BYTES) {
        line_.clear();
        inSentence_ = false;
    }
    if (inSentence_)
        line_.push_back(static_cast<char>(byte));
    return std::nullopt;
}

std::optional<std::string> GpsMonitor::poll(Tick now)
{
    if (ticksSince(now, lastLineTick_) <= NO_DATA_PERIOD_MS)
        return std::nullopt;
    line_.clear();
    inSentence_ = false;
    lastLineTick_ = now;
    return std::string(GPS_MONITOR_NO_DATA);
}

} // namespace z31
