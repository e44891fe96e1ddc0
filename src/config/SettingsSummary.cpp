/*
 * Builds the settings summary as a list of texts with positions and draws nothing itself.
 * settingsSummaryLayout takes the texts from settingsSummaryRows, widens the label column with the
 * caller's measuring function, gets the column positions from summaryColumns and then works
 * downwards from the top. The metrics passed in must belong to the font that the function
 * measures, or columns and texts will not match.
 */
#include "config/SettingsSummary.h"

#include "config/ConfigLists.h"
#include "config/SettingValues.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <vector>

namespace z31 {

namespace {

std::string gpsInputText(const SurveyConfig& cfg)
{
    switch (cfg.gpsInput) {
    case GPS_INPUT_DISABLED: return "Disabled";
    // The same stored value reads "Auto" without the instrument and "Enabled" with it.
    case GPS_INPUT_ENABLED: return cfg.instrumentEnabled < 1 ? "Auto" : "Enabled";
    case GPS_INPUT_MANUAL: return "Manual";
    case GPS_INPUT_AVERAGE_2: return "Average 2";
    case GPS_INPUT_AVERAGE_5: return "Average 5";
    case GPS_INPUT_AVERAGE_10: return "Average 10";
    case GPS_INPUT_AVERAGE_20: return "Average 20";
    // The record can hold a number outside the list, as read from the file; its value is left
    // blank.
    default: return "";
    }
}

std::string gpsDataText(const SurveyConfig& cfg)
{
    // Indexed by the NMEA_ values 0 to 8, so the order must follow those constants.
    static constexpr std::string_view kinds[] = {"GGA/GSA", "GGA", "POS",        "LLK",       "LLQ",
                                                 "GLL",     "GGK", "Pseudo GGA", "Pseudo GLL"};
    // Also catches negative values.
    if (cfg.gpsInput < GPS_INPUT_ENABLED)
        return "N/A";
    if (cfg.nmeaData == NMEA_RTS_PSEUDO_GGA && cfg.pseudoGgaSlam == 1)
        return "p-GGA SLAM";
    return std::string(listText(kinds, cfg.nmeaData));
}

} // namespace

SummaryRows settingsSummaryRows(const SurveyConfig& cfg)
{
    SummaryRows rows;
    // A zero or negative period would print "inf"; the record never holds one
    // after the dialogs, but a hand-edited settings file may.
    const double rate = cfg.readingPeriod > 0.0 ? 1.0 / cfg.readingPeriod : 0.0;
    // A period of 0.5 shows "2.00 Hz". Without the instrument both values of this row are
    // replaced, whatever the record holds.
    rows[0] = {"Update Rate:", cfg.instrumentEnabled > 0 ? format("%.2f Hz", rate) : "N/A", "EM31-MK2 Type:",
               cfg.instrumentEnabled < 1 ? "Disabled" : std::string(listText(lists::EM31_TYPE_TEXTS, cfg.em31Type))};
    rows[1] = {"Survey Line:", cfg.surveyLine,
               "Dipole Mode:", std::string(listText(lists::DIPOLE_MODE_TEXTS, cfg.dipoleMode))};
    rows[2] = {"Line Increment:", format("%.2f", cfg.lineIncrement),
               "Pause Key:", std::string(listText(lists::PAUSE_KEY_TEXTS, cfg.pauseKey))};
    rows[3] = {"Start Station:", format("%.3f", cfg.startStation), "GPS Input:", gpsInputText(cfg)};
    // stationIncrement has no line of its own in the settings file, so it must be up to date
    // before this call.
    rows[4] = {"Station Increment:", format("%.3f", cfg.stationIncrement), "GPS Data:", gpsDataText(cfg)};
    return rows;
}

SummaryMetrics summaryMetrics(bool portrait, int clientHeight)
{
    // A portrait height of 899 gets the small set, 900 the defaults. The values follow the member
    // order of SummaryMetrics.
    if (portrait && clientHeight < 900)
        return SummaryMetrics{16, 400, 23, 18, 40, 130};
    return SummaryMetrics{};
}

// Places the columns on either side of the centre, each a gap away from it. With left 0, right
// 600, label width 160, gap 40 and widest values 80 and 110, the centre is 300. The left column
// would start at 20 and is raised to 40; the right one starts at 340, would end at 610, and so
// moves to 330.
SummaryColumns summaryColumns(const SummaryMetrics& m, int left, int right, int widestLeftValue, int widestRightValue)
{
    const int c = left + (right - left) / 2;
    SummaryColumns cols;
    cols.leftX = std::max(40, c - (m.labelWidth + widestLeftValue + m.gap));
    cols.rightX = std::max(300, c + m.gap);
    // Comes last, so fitting the right edge takes precedence over the minimum of 300.
    if (cols.rightX + m.labelWidth + widestRightValue > right)
        cols.rightX = right - m.labelWidth - widestRightValue;
    return cols;
}

std::vector<SummaryText> settingsSummaryLayout(const SurveyConfig& cfg, const SummaryMetrics& metrics, int left,
                                               int right, int top,
                                               const std::function<int(const std::string&)>& textWidth)
{
    const int c = left + (right - left) / 2;
    const SummaryRows rows = settingsSummaryRows(cfg);
    // The label column is at least as wide as its widest label, so a font
    // wider than the one the spacing was chosen for never runs a label into
    // its value.
    SummaryMetrics m = metrics;
    for (const SummaryRow& row : rows)
        m.labelWidth = std::max({m.labelWidth, textWidth(row.leftLabel) + 6, textWidth(row.rightLabel) + 6});
    // Sample texts stand for the widest values, so the columns stay put when a setting changes.
    const SummaryColumns cols = summaryColumns(m, left, right, textWidth("1885.000"), textWidth("Pseudo GGA"));
    std::vector<SummaryText> out;
    int y = top;
    out.push_back({c, y, "CURRENT PROGRAM SETTINGS", true});
    y += m.titleStep;
    out.push_back({cols.leftX, y, "SURVEY PARAMETERS", false});
    out.push_back({cols.rightX + 50, y, "SYSTEM SETUP", false});
    y += m.titleStep;
    // With the default steps and top 0, the rows start at 50 and the last is at 150.
    for (const SummaryRow& row : rows) {
        out.push_back({cols.leftX, y, row.leftLabel, false});
        out.push_back({cols.leftX + m.labelWidth, y, row.leftValue, false});
        out.push_back({cols.rightX, y, row.rightLabel, false});
        out.push_back({cols.rightX + m.labelWidth, y, row.rightValue, false});
        y += m.rowStep;
    }
    return out;
}

} // namespace z31
