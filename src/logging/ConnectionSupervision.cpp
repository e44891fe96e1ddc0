#include "logging/ConnectionSupervision.h"

#include "logging/AlertRules.h"

#include <cstdio>

namespace z31 {

ConnectionSupervision::ConnectionSupervision(const Em31Link& link, DataFile& dataFile, SupervisionView& view,
                                             AlertPlayer& alerts, const SurveyConfig& config)
    : link_(link), dataFile_(dataFile), view_(view), alerts_(alerts), config_(config)
{
}

std::int32_t ConnectionSupervision::gapMs(Tick now, Tick supervisionTick)
{
    return static_cast<std::int32_t>(now - supervisionTick);
}

std::string ConnectionSupervision::connectionBreakText()
{
    // The event text has room for two counts; this instrument has one of each.
    char text[16];
    std::snprintf(text, sizeof text, "%1dCONN BRK %1d", 1, 1);
    return text;
}

SupervisionOutcome ConnectionSupervision::onTimer(Tick now, RunState runState)
{
    SupervisionOutcome outcome;
    if (runState == RunState::Closed)
        return outcome;
    if (gapMs(now, link_.supervisionTick()) <= CONNECTION_LIMIT_MS)
        return outcome;
    outcome.connectionLost = true;

    if (runState == RunState::Logging) {
        view_.clearCurveFrameDrawn();
        // Stamped when written, so each tick of a long silence leaves its own time.
        if (dataFile_.writeEventRecord(connectionBreakText(), EVENT_MARK))
            outcome.recordWritten = true;
        else
            outcome.writeFailed = true;
    }

    view_.showLostConnectionNotice(LOST_CONNECTION_NOTICE);
    view_.redrawSecondProfileWindow();
    view_.focusLoggingWindow();

    playAlertFor(alerts_, AlertEvent::InstrumentSilent, config_);
    return outcome;
}

} // namespace z31
