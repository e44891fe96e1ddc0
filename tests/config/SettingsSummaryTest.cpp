/*
 * Turns survey settings into label and value texts, then into positioned texts, and checks each
 * stage. Screen shape and size give the metrics, and the metrics give the column positions. Layout
 * combines them with the rows into one flat list, and text width is passed in as a function, so no
 * real font is needed.
 */
#include "config/SettingsSummary.h"

#include <gtest/gtest.h>

namespace z31 {
namespace {

SurveyConfig defaults()
{
    SurveyConfig cfg;
    setDefaults(cfg);
    return cfg;
}

TEST(SettingsSummary, DefaultRows)
{
    const SummaryRows rows = settingsSummaryRows(defaults());
    EXPECT_EQ(rows[0].leftLabel, "Update Rate:");
    // The rate is the inverse of the default 0.2 s reading period: 1 / 0.2 = 5.
    EXPECT_EQ(rows[0].leftValue, "5.00 Hz");
    EXPECT_EQ(rows[0].rightValue, "Standard");
    EXPECT_EQ(rows[1].leftValue, "1");
    EXPECT_EQ(rows[1].rightValue, "Vertical");
    EXPECT_EQ(rows[2].leftValue, "1.00");
    EXPECT_EQ(rows[2].rightValue, "any key");
    EXPECT_EQ(rows[3].leftValue, "0.000");
    EXPECT_EQ(rows[3].rightValue, "Enabled");
    EXPECT_EQ(rows[4].leftLabel, "Station Increment:");
    EXPECT_EQ(rows[4].leftValue, "1.000");
    EXPECT_EQ(rows[4].rightLabel, "GPS Data:");
    EXPECT_EQ(rows[4].rightValue, "GGA");
}

TEST(SettingsSummary, InstrumentDisabledAndGpsVariants)
{
    SurveyConfig cfg = defaults();
    cfg.instrumentEnabled = 0;
    SummaryRows rows = settingsSummaryRows(cfg);
    EXPECT_EQ(rows[0].leftValue, "N/A");
    EXPECT_EQ(rows[0].rightValue, "Disabled");
    // GPS input is unchanged here, yet it reads Auto instead of Enabled because the instrument is
    // off.
    EXPECT_EQ(rows[3].rightValue, "Auto");

    struct Case {
        int gpsInput, nmeaData, slam;
        const char* input;
        const char* data;
    };
    // Input 0 hides the data type whatever nmeaData holds, and input 2 shows GGA/GSA even with
    // nmeaData 0. The SLAM flag changes the name of type 7; 42 is outside the list.
    const Case cases[] = {
        {0, 1, 0, "Disabled", "N/A"},       {2, 0, 0, "Manual", "GGA/GSA"},     {6, 7, 0, "Average 20", "Pseudo GGA"},
        {1, 7, 1, "Enabled", "p-GGA SLAM"}, {1, 8, 0, "Enabled", "Pseudo GLL"}, {1, 42, 0, "Enabled", ""},
    };
    for (const Case& c : cases) {
        // Starting afresh brings the instrument back on; left off, input 1 would read Auto.
        cfg = defaults();
        cfg.gpsInput = c.gpsInput;
        cfg.nmeaData = c.nmeaData;
        cfg.pseudoGgaSlam = c.slam;
        rows = settingsSummaryRows(cfg);
        EXPECT_EQ(rows[3].rightValue, c.input) << c.gpsInput;
        EXPECT_EQ(rows[4].rightValue, c.data) << c.nmeaData;
    }
}

TEST(SettingsSummary, ColumnsAndNarrowArea)
{
    const SummaryMetrics big = summaryMetrics(false, 762);
    EXPECT_EQ(big.fontHeight, 20);
    EXPECT_EQ(big.labelWidth, 160);
    const SummaryMetrics small = summaryMetrics(true, 948);
    EXPECT_EQ(small.fontHeight, 20); // portrait but not below 900
    // The narrower labels need both portrait and a size below 900: 762 in landscape still gets
    // 160.
    EXPECT_EQ(summaryMetrics(true, 850).labelWidth, 130);

    // Wide box: columns either side of the centre.
    SummaryColumns cols = summaryColumns(big, 20, 1000, 80, 100);
    EXPECT_EQ(cols.leftX, 510 - (160 + 80 + 40));
    EXPECT_EQ(cols.rightX, 550);
    // Narrow box: the right column moves left so its values end at `right`.
    cols = summaryColumns(big, 20, 560, 80, 100);
    // Centre 290 + 40 would put the column at 330 and its end at 590, so it moves back to 300.
    EXPECT_EQ(cols.rightX + 160 + 100, 560);
    // The left column never starts before x = 40.
    EXPECT_EQ(summaryColumns(big, 0, 300, 80, 100).leftX, 40);
}

TEST(SettingsSummary, LayoutPlacesTitleHeadingsAndRows)
{
    SurveyConfig cfg = defaults();
    const auto width = [](const std::string& s) { return static_cast<int>(s.size()) * 8; };
    const auto texts = settingsSummaryLayout(cfg, summaryMetrics(false, 762), 20, 1000, 100, width);
    // Title and two headings come first, then each row as left label, left value, right label,
    // right value.
    ASSERT_EQ(texts.size(), 3u + 5u * 4u);
    EXPECT_EQ(texts[0].text, "CURRENT PROGRAM SETTINGS");
    EXPECT_TRUE(texts[0].centred);
    EXPECT_EQ(texts[0].x, 510);
    EXPECT_EQ(texts[1].y, 125);
    EXPECT_EQ(texts[2].text, "SYSTEM SETUP");
    EXPECT_EQ(texts[2].x, texts[5].x + 50); // right column + 50
    EXPECT_EQ(texts[3].y, 150);
    EXPECT_EQ(texts[4].x, texts[3].x + 160); // value after the label width
    EXPECT_EQ(texts.back().y, 150 + 4 * 25);
    EXPECT_EQ(texts.back().text, "GGA");

    // A wide font: values move right of the widest label instead of into it.
    const auto wide = [](const std::string& s) { return static_cast<int>(s.size()) * 12; };
    const auto wideTexts = settingsSummaryLayout(cfg, summaryMetrics(false, 762), 20, 1000, 100, wide);
    // 18 characters * 12 + 6 = 222, which exceeds the standard 160.
    const int labelWidth = 12 * static_cast<int>(std::string("Station Increment:").size()) + 6;
    EXPECT_EQ(wideTexts[4].x - wideTexts[3].x, labelWidth);
}

} // namespace
} // namespace z31
