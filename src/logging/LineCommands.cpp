/*
 * Moves line and station values between the run's settings and the dialogs. newLineValues proposes
 * the next line as text and applyNewLine reads the edited text back, while applyQuickLine makes
 * the same kind of step directly on the settings. Only Quick Line counts its line here; after New
 * Line, countNewLine is a separate call.
 */
#include "logging/LineCommands.h"

#include "config/SetupDialogValues.h"

namespace z31 {

namespace {

constexpr int ONE_WAY = 1;

// West and East, South and North swap.
int oppositeDirection(int lineDirection) { return 3 - lineDirection; }

} // namespace

NewLineValues newLineValues(const SurveyConfig& cfg)
{
    const bool oneWay = cfg.lineSequence == ONE_WAY;
    NewLineValues v;
    v.currentLine = cfg.surveyLine;
    v.lastStation = formatFixed(cfg.currentStation, 3);
    // The line name is read as a number: "12.00" with increment 1 proposes "13.00", and a name
    // that is no number counts as 0.
    v.newLine = formatFixed(nextLineNumber(cfg), 2);
    v.lineIncrement = formatFixed(cfg.lineIncrement, 2);
    v.lineSequence = cfg.lineSequence;
    v.lineDirection = oneWay ? cfg.lineDirection : oppositeDirection(cfg.lineDirection);
    v.startStation = formatFixed(oneWay ? cfg.startStation : cfg.currentStation, 3);
    v.stationIncrement = formatFixed(oneWay ? cfg.stationIncrement : -cfg.stationIncrement, 3);
    return v;
}

void applyNewLine(SurveyConfig& cfg, RunStatus& status, const NewLineValues& values)
{
    cfg.surveyLine = values.newLine.substr(0, NEW_LINE_NAME_MAX);
    cfg.lineIncrement = readDialogNumber(values.lineIncrement);
    cfg.lineSequence = values.lineSequence;
    cfg.lineDirection = values.lineDirection;
    cfg.startStation = readDialogNumber(values.startStation);
    // Copies the start station just read, so it must follow that assignment.
    cfg.currentStation = cfg.startStation;
    cfg.stationIncrement = readDialogNumber(values.stationIncrement);
    status.stationAdvance = 0;
}

double nextLineNumber(const SurveyConfig& cfg) { return readDialogNumber(cfg.surveyLine) + cfg.lineIncrement; }

void applyQuickLine(SurveyConfig& cfg, RunStatus& status)
{
    const double number = nextLineNumber(cfg);
    countNewLine(status);
    cfg.surveyLine = formatFixed(number, 2);
    // With start 0, current 100, increment 5 and direction 1, Alternate gives start 100, increment
    // -5 and direction 2. One Way returns to station 0 and keeps 5 and 1.
    if (cfg.lineSequence == ONE_WAY) {
        cfg.currentStation = cfg.startStation;
    } else {
        cfg.stationIncrement = -cfg.stationIncrement;
        cfg.lineDirection = oppositeDirection(cfg.lineDirection);
    }
    cfg.startStation = cfg.currentStation;
}

std::string quickLineQuestion(double lineNumber) { return "New Line: " + formatFixed(lineNumber, 2); }

void countNewLine(RunStatus& status)
{
    ++status.lineCount;
    // Readings are counted per line, lines over the run.
    status.lineReadingCount = 0;
}

NewStationValues newStationValues(const SurveyConfig& cfg)
{
    NewStationValues v;
    v.currentLine = cfg.surveyLine;
    v.startStation = formatFixed(cfg.startStation, 3);
    v.currentStation = formatFixed(cfg.currentStation, 3);
    return v;
}

void applyNewStation(SurveyConfig& cfg, RunStatus& status, double station)
{
    // The line's start station stays as it was.
    cfg.currentStation = station;
    status.stationAdvance = 0;
}

} // namespace z31
