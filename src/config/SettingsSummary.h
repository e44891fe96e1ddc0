// The start screen's two-column summary of the current settings
// ("CURRENT PROGRAM SETTINGS"): its texts and where each one is drawn, given
// the box's extent and a way to measure text widths in the summary font.
#pragma once

#include "config/SurveyConfig.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace z31 {

struct SummaryRow {
    std::string leftLabel, leftValue, rightLabel, rightValue;
};
using SummaryRows = std::array<SummaryRow, 5>;

SummaryRows settingsSummaryRows(const SurveyConfig& cfg);

// Spacing of one of the two summary fonts.
struct SummaryMetrics {
    int fontHeight = 20; // 20 (weight 200) normally, 16 (weight 400) on small portrait screens
    int fontWeight = 200;
    int titleStep = 25;
    int rowStep = 25;
    int gap = 40;
    int labelWidth = 160;
};

// The small font is used on portrait screens with a client height below 900.
SummaryMetrics summaryMetrics(bool portrait, int clientHeight);

struct SummaryText {
    int x = 0;
    int y = 0; // top of the text line
    std::string text;
    bool centred = false; // x is the centre of the text
};

// Every text of the summary with its position. `textWidth` measures a text in
// the summary font (pixels). The label width grows to the widest label + 6.
std::vector<SummaryText> settingsSummaryLayout(const SurveyConfig& cfg, const SummaryMetrics& metrics, int left,
                                               int right, int top,
                                               const std::function<int(const std::string&)>& textWidth);

// The two column positions alone (left x, right x), for tests and drawing.
struct SummaryColumns {
    int leftX = 0;
    int rightX = 0;
};
SummaryColumns summaryColumns(const SummaryMetrics& metrics, int left, int right, int widestLeftValue,
                              int widestRightValue);

} // namespace z31
