// The survey-line and station commands of a run: what the New Line and New
// Station dialogs show, and what their OK and Quick Line change in the run's
// settings and facts. Writing the records, saving the settings and redrawing
// are the session's part (LoggingSession); these functions only move values.
#pragma once

#include "config/SurveyConfig.h"
#include "logging/RunStatus.h"

#include <string>

namespace z31 {

// The line name the file's "L" record holds; New Line keeps no more.
inline constexpr std::size_t NEW_LINE_NAME_MAX = 12;

// "New Survey Line": the field texts and list choices, in dialog order.
struct NewLineValues {
    std::string currentLine;      // read-only: surveyLine
    std::string lastStation;      // read-only: currentStation, "%.3f"
    std::string newLine;          // value of surveyLine + lineIncrement, "%.2f"
    std::string lineIncrement;    // "%.2f"
    int lineSequence = 0;         // 0 "Alternate", 1 "One Way"
    int lineDirection = 0;        // 0 "West", 1 "South", 2 "North", 3 "East"
    std::string startStation;     // "%.3f"
    std::string stationIncrement; // "%.3f"

    bool operator==(const NewLineValues&) const = default;
};

// What the dialog opens with. One Way proposes the same direction, start
// station and increment again; Alternate turns round: the opposite direction,
// starting where the last line ended, with the increment negated.
NewLineValues newLineValues(const SurveyConfig& cfg);

// OK of New Line: the line name (cut to NEW_LINE_NAME_MAX characters), line
// increment, sequence and direction, the start station (also the current
// station) and the station increment; stationAdvance = 0, so the first
// reading of the line gets the start station itself. Number fields read as
// dialog numbers (not a number: 0).
void applyNewLine(SurveyConfig& cfg, RunStatus& status, const NewLineValues& values);

// Value of surveyLine + lineIncrement: the number of the next line.
double nextLineNumber(const SurveyConfig& cfg);

// Yes of Quick Line: the next line number becomes the line name ("%.2f");
// One Way goes back to the start station, Alternate turns round (direction
// and increment reversed); either way the line starts at the current
// station. stationAdvance is left as it is. Counts the line.
void applyQuickLine(SurveyConfig& cfg, RunStatus& status);

// Quick Line's Yes/No question.
inline constexpr const char* QUICK_LINE_TITLE = "Quick Line";
// "New Line: %.2f" of the proposed line number.
std::string quickLineQuestion(double lineNumber);

// The New Line and Quick Line bookkeeping once the header is written.
void countNewLine(RunStatus& status);

// "New Station": the read-only texts and the empty new-station field.
struct NewStationValues {
    std::string currentLine;    // surveyLine
    std::string startStation;   // "%.3f"
    std::string currentStation; // "%.3f"
    std::string newStation;     // empty when the dialog opens

    bool operator==(const NewStationValues&) const = default;
};

NewStationValues newStationValues(const SurveyConfig& cfg);

// OK of New Station: the current station becomes `station`; stationAdvance = 0.
void applyNewStation(SurveyConfig& cfg, RunStatus& status, double station);

// The comment dialog's note: the record holds this many characters.
inline constexpr std::size_t COMMENT_MAX = 11;

} // namespace z31
