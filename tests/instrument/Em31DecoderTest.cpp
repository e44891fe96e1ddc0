/*
 * Checks how a twelve-character frame and a survey configuration become a reading plus a set of
 * profile slots. The status character picks the dipole, range, marker and battery mode. The two
 * five-character values behind it are then scaled and stored in the slots of that dipole. The
 * tests vary the status, the configuration, the survey mode and the frame length in turn, and the
 * last one tries the number parser by itself. Short or odd text yields a number, not an error.
 */
#include "instrument/Em31Decoder.h"

#include <gtest/gtest.h>

#include <string>

using namespace z31;

namespace {

// The default values take five characters each, sign included, which makes a 12-character frame.
// The status is appended as one raw char, so codes that are not printable, such as 0xC0, can be
// tried too.
std::string frameWithStatus(unsigned status, const char* values = "-0400-0120")
{
    return std::string("T") + static_cast<char>(status) + values;
}

SurveyConfig configWith(int component, int em31Type, int surveyMode = 0)
{
    SurveyConfig c;
    c.component = component;
    c.em31Type = em31Type;
    c.surveyMode = surveyMode;
    return c;
}

} // namespace

TEST(Em31Decoder, WorkedExample)
{
    ProfileSlots slots;
    slots.valid.fill(true); // must be cleared by the decoder
    // '$' is 0x24: bit 5 selects the vertical dipole and range code 4 selects range 100.
    // Conductivity is then -4000 × -0.025 = 100, and inphase is -120 × -0.0025 = 0.30.
    const Em31Reading r = DecodeEm31Frame("T$-4000-0120", SurveyConfig{}, slots);
    EXPECT_DOUBLE_EQ(r.conductivity, 100.0);
    EXPECT_DOUBLE_EQ(r.inphase, 0.30);
    EXPECT_EQ(r.dipole, 'V');
    EXPECT_EQ(r.dipoleIndex, 0);
    EXPECT_EQ(r.range, 100);
    EXPECT_EQ(r.marker, 'N');
    EXPECT_EQ(r.batteryFrame, 0);

    EXPECT_TRUE(slots.valid[0]);
    EXPECT_DOUBLE_EQ(slots.value[0], 100.0);
    EXPECT_TRUE(slots.valid[2]);
    EXPECT_DOUBLE_EQ(slots.value[2], 0.30);
    // These flags were all set to true above, so a decoder that only adds its own slots and keeps
    // old flags fails here.
    for (std::size_t i : {1u, 3u, 4u, 5u, 6u, 7u})
        EXPECT_FALSE(slots.valid[i]) << "slot " << i;
}

TEST(Em31Decoder, StatusByte)
{
    // Values -0400 and -0120 with the Both component of a Standard instrument.
    struct Case {
        unsigned status;
        char marker;
        char dipole;
        int range;
        int battery;
        double conductivity;
        double inphase;
    };
    // Conductivity is the first value times -range / 4000, so -400 gives 100 at range 1000, 10 at
    // range 100 and 1 at range 10. Inphase stays 0.30 in every row because its factor of -0.0025
    // does not follow the range.
    const Case cases[] = {
        {0xC0, 'M', 'H', 1000, 0, 100.0, 0.30}, // bit 7 ignored
        {0x40, 'M', 'H', 1000, 0, 100.0, 0.30},
        {0x80, 'N', 'H', 1000, 0, 100.0, 0.30},
        {0x60, 'M', 'V', 1000, 0, 100.0, 0.30},
        // Range codes 0..7, with the ineffective bits 3 and 4 set as well.
        {0x18 | 0, 'N', 'H', 1000, 0, 100.0, 0.30},
        {0x18 | 1, 'N', 'H', 10, 1, 1.0, 0.30}, // odd codes are battery frames: b × f
        {0x18 | 2, 'N', 'H', 10, 0, 1.0, 0.30},
        {0x18 | 3, 'N', 'H', 10, 1, 1.0, 0.30},
        {0x18 | 4, 'N', 'H', 100, 0, 10.0, 0.30},
        {0x18 | 5, 'N', 'H', 10, 1, 1.0, 0.30},
        {0x18 | 6, 'N', 'H', 1000, 0, 100.0, 0.30},
        {0x18 | 7, 'N', 'H', 10, 1, 1.0, 0.30},
        {'3', 'N', 'V', 10, 1, 1.0, 0.30}, // 51 = 32 + 16 + 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        ProfileSlots slots;
        const Em31Reading r = DecodeEm31Frame(frameWithStatus(c.status), SurveyConfig{}, slots);
        EXPECT_EQ(r.marker, c.marker);
        EXPECT_EQ(r.dipole, c.dipole);
        EXPECT_EQ(r.dipoleIndex, c.dipole == 'V' ? 0 : 1);
        EXPECT_EQ(r.range, c.range);
        EXPECT_EQ(r.batteryFrame, c.battery);
        EXPECT_DOUBLE_EQ(r.conductivity, c.conductivity);
        EXPECT_DOUBLE_EQ(r.inphase, c.inphase);
        // Conductivity goes to slot 0 for vertical or 1 for horizontal, and inphase two slots
        // further. 1 - first and 3 - first are the other dipole's pair: for horizontal, 1 and 3
        // must be set while 0 and 2 stay clear.
        const std::size_t first = c.dipole == 'V' ? 0 : 1;
        EXPECT_TRUE(slots.valid[first]);
        EXPECT_TRUE(slots.valid[first + 2]);
        EXPECT_FALSE(slots.valid[1 - first]);
        EXPECT_FALSE(slots.valid[3 - first]);
    }
}

TEST(Em31Decoder, ComponentsAndInstrumentTypes)
{
    // Status '$': vertical dipole, range 100, f = -0.025. Battery status '3': range 10, f = -0.0025.
    struct Case {
        const char* name;
        const char* frame;
        int component;
        int em31Type;
        double conductivity;
        double inphase;
        bool conductivitySlot;
    };
    // With component 1 the first value stays raw as conductivity and also yields the inphase of
    // 25.0; the second value plays no part. Type 1 divides inphase by 3.35 but leaves conductivity
    // alone. Battery frames skip both rules: -4800 × -0.0025 = 12.0 and -4760 × -0.0025 = 11.9 for
    // either component.
    const Case cases[] = {
        {"both standard", "T$-4000-0120", 0, 0, 100.0, 0.30, true},
        {"both short", "T$-4000-0120", 0, 1, 100.0, 0.30 / 3.35, true},
        {"inphase standard", "T$-4000-0120", 1, 0, -4000.0, 25.0, false},
        {"inphase short", "T$-4000-0120", 1, 1, -4000.0, 25.0 / 3.35, false},
        {"battery both", "T3-4800-4760", 0, 1, 12.0, 11.9, true},
        {"battery inphase", "T3-4800-4760", 1, 1, 12.0, 11.9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileSlots slots;
        const Em31Reading r = DecodeEm31Frame(c.frame, configWith(c.component, c.em31Type), slots);
        EXPECT_DOUBLE_EQ(r.conductivity, c.conductivity);
        EXPECT_DOUBLE_EQ(r.inphase, c.inphase);
        // With component 1 the reading still holds a conductivity number, but its slot must stay
        // invalid, so the slot value is compared only when the flag is expected.
        EXPECT_EQ(slots.valid[0], c.conductivitySlot);
        if (c.conductivitySlot) {
            EXPECT_DOUBLE_EQ(slots.value[0], c.conductivity);
        }
        EXPECT_TRUE(slots.valid[2]);
        EXPECT_DOUBLE_EQ(slots.value[2], c.inphase);
    }
}

TEST(Em31Decoder, ManualModeNeverMarks)
{
    ProfileSlots slots;
    const std::string marked = frameWithStatus(0x64); // marker, vertical, range 100
    EXPECT_EQ(DecodeEm31Frame(marked, configWith(0, 0, 0), slots).marker, 'M');
    EXPECT_EQ(DecodeEm31Frame(marked, configWith(0, 0, 1), slots).marker, 'M');
    // Mode 2 drops the marker although the status bit is set; modes 0 and 1 pass it on.
    EXPECT_EQ(DecodeEm31Frame(marked, configWith(0, 0, 2), slots).marker, 'N');
}

TEST(Em31Decoder, EachValueIsExactlyFiveCharacters)
{
    ProfileSlots slots;
    // The literal is split because a \x escape swallows every hex digit that follows it. With no
    // sign or space between the values, only the fixed width can separate 12345 from 67890.
    const Em31Reading r = DecodeEm31Frame(
        "T\x04"
        "1234567890",
        SurveyConfig{}, slots);
    EXPECT_DOUBLE_EQ(r.conductivity, 12345 * -0.025);
    EXPECT_DOUBLE_EQ(r.inphase, 67890 * -0.0025);
}

TEST(Em31Decoder, ShortOrEmptyInputIsSafe)
{
    ProfileSlots slots;
    Em31Reading r = DecodeEm31Frame("T$-40", SurveyConfig{}, slots);
    // The first value is cut to "-40" and still counts: -40 × -0.025 = 1.0. The second has no
    // characters left and reads as 0.
    EXPECT_DOUBLE_EQ(r.conductivity, 1.0);
    EXPECT_DOUBLE_EQ(r.inphase, 0.0);
    EXPECT_EQ(r.range, 100);

    r = DecodeEm31Frame("", SurveyConfig{}, slots);
    // A missing status acts like status 0: no dipole bit, no marker bit, and range code 0, which
    // means 1000.
    EXPECT_EQ(r.dipole, 'H');
    EXPECT_EQ(r.marker, 'N');
    EXPECT_EQ(r.range, 1000);
    EXPECT_DOUBLE_EQ(r.conductivity, 0.0);

    // A consumed frame buffer (first character cleared) still decodes its values.
    r = DecodeEm31Frame(std::string("\0$-4000-0120", 12), SurveyConfig{}, slots);
    // The explicit length of 12 keeps the leading zero character, which would otherwise end the
    // string at once.
    EXPECT_DOUBLE_EQ(r.conductivity, 100.0);
}

TEST(Em31Decoder, FieldValueReadsTheLeadingNumber)
{
    struct Case {
        const char* text;
        double value;
    };
    // Parsing stops at the first character that cannot continue a decimal number, so "1e" gives 1
    // and "0x1A" gives 0. A sign must touch its number, hence 0 for "- 5". Unlike strtod, "inf"
    // and "nan" are not accepted.
    const Case cases[] = {
        {"-4000", -4000}, {"-0120", -120}, {"12.5", 12.5}, {"12.5x", 12.5}, {" 12 ", 12},   {"+0042", 42}, {".5", 0.5},
        {"-.25", -0.25},  {"1e2", 100},    {"1e", 1},      {"3-4", 3},      {"12\r34", 12}, {"abc", 0},    {"", 0},
        {"-", 0},         {"- 5", 0},      {".", 0},       {"inf", 0},      {"nan", 0},     {"0x1A", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Em31FieldValue(c.text), c.value) << '"' << c.text << '"';
}
