// The quality warnings' field: the causes fitted to its lines, the longest
// form in which all fit, newest first; and, at each window size of the layout
// tables, every pair of causes (and all four) inside the field, none cut off.
#include "panels/StatusPanelLayout.h"
#include "panels/WarningLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace z31 {
namespace {

// The layout tests' stand-in for the fonts: 6 pixels a character in the panel font.
int fakeWidth(std::string_view text, PanelFont font)
{
    // A text's width is its character count times the pitch, so the results expected below can be
    // worked out by hand.
    const int pitch = font == PanelFont::Panel ? 6 : font == PanelFont::Value ? 7 : 9;
    return static_cast<int>(text.size()) * pitch;
}

// The widest texts each cause gives (numbers at their widest).
const std::vector<WarningTexts> CAUSES = {
    {"Too fast: readings 12.34 m apart (target 0.50 m)", "Too fast 12.34 m", "FAST"},
    {"Coverage hole: 12.34 m gap beside the line (allowed 0.50 m)", "Hole 12.34 m", "HOLE"},
    {"GPS below the warning mask for 3600 s", "GPS poor 3600 s", "GPS"},
    {"Battery low: 9.9 V (warning below 10.0 V)", "Battery 9.9 V", "BATT"},
};

TEST(WarningLines, TheLongestFormInWhichEveryCauseFits)
{
    // At 6 pixels a character the full forms take 37 * 6 = 222 and 41 * 6 = 246 pixels, the brief
    // ones 90 and 78. Both full forms fit a width of 300 only with a line each: joined by "; "
    // they need 480 pixels, the brief forms 180 and the tags 54.
    const std::vector<WarningTexts> two = {CAUSES[2], CAUSES[3]};
    struct Case {
        const char* name;
        int width, lines;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"one cause a line", 300, 2, {CAUSES[2].full, CAUSES[3].full}},
        {"one line: the brief forms", 300, 1, {"GPS poor 3600 s; Battery 9.9 V"}},
        {"too narrow for both brief forms", 120, 1, {"GPS; BATT"}},
        {"two narrow lines: brief forms a line", 100, 2, {"GPS poor 3600 s", "Battery 9.9 V"}},
        {"not even the tags: one a line, the rest on the last", 20, 1, {"GPS; BATT"}},
    };
    // In the last case the joined tags need 54 pixels and get 20, yet the line is expected whole:
    // causes that cannot fit are kept, not dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fitWarningLines(two, c.width, c.lines, fakeWidth), c.expected);
    }
    EXPECT_TRUE(fitWarningLines({}, 300, 2, fakeWidth).empty());
    EXPECT_TRUE(fitWarningLines(two, 300, 0, fakeWidth).empty()) << "a layout without the field";
}

TEST(WarningLines, EveryPairOfCausesFitsTheFieldAtEachWindowSize)
{
    struct Size {
        int w, h, lineHeight;
        bool portrait;
    };
    const Size sizes[] = {{1280, 762, 18, false},
                          {1280, 1024, 18, false},
                          {800, 562, 16, false},
                          {800, 1242, 18, true},
                          {640, 986, 16, true}};
    // The 4 * 3 = 12 ordered pairs and the set of all four make 13 sets for each size. A pair is
    // tried both ways round because the position check further down depends on which cause comes
    // first.
    std::vector<std::vector<WarningTexts>> sets;
    for (std::size_t i = 0; i < CAUSES.size(); ++i)
        for (std::size_t j = 0; j < CAUSES.size(); ++j)
            if (i != j)
                sets.push_back({CAUSES[i], CAUSES[j]}); // the newer one first
    sets.push_back(CAUSES);
    for (const Size& z : sizes) {
        StatusPanelInputs in;
        in.width = z.w, in.height = z.h, in.lineHeight = z.lineHeight, in.portrait = z.portrait;
        in.largeScreen = z.lineHeight > 16;
        in.mapVisible = true;
        // The field's place comes from the real layout functions and only the text measures are
        // faked, so a layout change that leaves the field too small fails here.
        in.areas = loggingWindowLayout({z.w, z.h, z.lineHeight, z.portrait, true, true});
        in.measure = fakeWidth;
        in.textHeight = {z.lineHeight - 2, z.lineHeight - 2, 20};
        const StatusPanelLayout s = layoutStatusPanels(in);
        const PanelFieldPlace& field = s.field(PanelField::QualityWarnings);
        ASSERT_TRUE(field.shown);
        ASSERT_GE(s.qualityWarningLines, 1);
        // With a line height of 18 the panel font is given 16 pixels, so a field of two lines must
        // be 32 high.
        EXPECT_EQ(field.rect.height, s.qualityWarningLines * (z.lineHeight - 2)) << "a panel-font line each";
        for (const std::vector<WarningTexts>& set : sets) {
            SCOPED_TRACE(testing::Message() << z.w << "x" << z.h << ": " << set[0].tag << " then " << set[1].tag
                                            << (set.size() > 2 ? " and the rest" : ""));
            const std::vector<std::string> lines =
                fitWarningLines(set, field.rect.width, s.qualityWarningLines, fakeWidth, field.font);
            ASSERT_FALSE(lines.empty());
            EXPECT_LE(static_cast<int>(lines.size()), s.qualityWarningLines);
            std::string all;
            for (const std::string& l : lines) {
                EXPECT_LE(fakeWidth(l, field.font), field.rect.width) << l;
                // The line break keeps a form from being found across the end of one line and the
                // start of the next.
                all += l + "\n";
            }
            // Every cause is there in one of its forms, the newest first.
            std::size_t previous = 0;
            for (const WarningTexts& c : set) {
                // npos is the largest size_t, so min() passes over forms that are not found and
                // leaves npos only when none is there. The assertion then stops the test before
                // npos can become the position the next cause is compared with.
                std::size_t at = std::string::npos;
                for (const std::string* form : {&c.full, &c.brief, &c.tag})
                    at = std::min(at, all.find(*form));
                ASSERT_NE(at, std::string::npos) << c.tag;
                EXPECT_GE(at, previous) << c.tag << " in its place";
                previous = at;
            }
        }
    }
}

} // namespace
} // namespace z31
