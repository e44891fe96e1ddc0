#include "LogView.h"

#include "gps/NmeaReader.h"
#include "logging/ReadingHandler.h"

#include <cstdlib>

namespace z31::logger {

namespace {

// Message texts separate their lines with CR LF; one line of output each.
std::string oneLine(const std::string& text)
{
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            line += " / ";
            ++i;
        } else if (text[i] == '\r' || text[i] == '\n') {
            line += " / ";
        } else {
            line += text[i];
        }
    }
    return line;
}

} // namespace

double steadyMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void LogView::note(const std::string& text)
{
    std::fprintf(out_, "z31 log: %s\n", text.c_str());
    std::fflush(out_);
}

MessageAnswer LogView::showMessage(const std::string& title, const std::string& text, MessageButtons buttons)
{
    ++messages_;
    lastMessage_ = title + ": " + oneLine(text);
    if (buttons == MessageButtons::YesNo) {
        // The only question of a run is "Exit Logging?", asked when the run
        // is ending anyway; nobody is there to say No.
        std::fprintf(out_, "z31 log: %s: %s [Yes/No] answered Yes\n", title.c_str(), oneLine(text).c_str());
        std::fflush(out_);
        return MessageAnswer::Yes;
    }
    std::fprintf(out_, "z31 log: %s: %s\n", title.c_str(), oneLine(text).c_str());
    std::fflush(out_);
    return MessageAnswer::Ok;
}

void LogView::setSupervisionTimer(int) { ++timerGeneration_; }

void LogView::showReading(const ReadingDisplay& display)
{
    // Stamped first: the record has just been written.
    if (latency_ && display.recorded)
        std::fprintf(latency_, "%ld %.3f\n", std::strtol(display.countText.c_str(), nullptr, 10), steadyMs());
    if (instrumentSilent_) {
        instrumentSilent_ = false;
        note("instrument: frames again");
    }
}

void LogView::clearGpsPanel()
{
    note("GPS: no data for " + std::to_string(GPS_NO_DATA_PERIOD_MS / 1000) + " s, the port is reopened");
}

void LogView::showInstrumentReconnected()
{
    instrumentSilent_ = false;
    note("instrument: port reopened, frames again");
}

void LogView::showLostConnectionNotice(const std::array<std::string_view, 3>& lines)
{
    if (instrumentSilent_)
        return;
    instrumentSilent_ = true;
    note("instrument: " + std::string(lines[0]) + " " + std::string(lines[1]) + " " + std::string(lines[2]));
}

} // namespace z31::logger
