#include "gps/GpsLink.h"

namespace z31 {

std::string GpsLink::lastSentence() const
{
    std::lock_guard lock(sentenceMutex_);
    return lastSentence_;
}

void GpsLink::setLastSentence(std::string_view sentence)
{
    std::lock_guard lock(sentenceMutex_);
    lastSentence_.assign(sentence); // reuses the capacity: no allocation per sentence
}

} // namespace z31
