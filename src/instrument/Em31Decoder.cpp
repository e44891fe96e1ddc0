#include "instrument/Em31Decoder.h"

#include "config/RunState.h"
#include "config/SettingValues.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace z31 {

namespace {

constexpr int EM31_TYPE_SHORT = 1;
// The short instrument's inphase reads 3.35 times the standard one's.
constexpr double SHORT_INPHASE_DIVISOR = 3.35;
// Inphase in the Both component is always on the 10 scale.
constexpr double BOTH_INPHASE_FACTOR = -0.0025;

constexpr std::size_t STATUS_OFFSET = 1;
constexpr std::size_t FIRST_VALUE_OFFSET = 2;
constexpr std::size_t SECOND_VALUE_OFFSET = 7;
constexpr std::size_t VALUE_WIDTH = 5;

struct RangeRow {
    std::int16_t range;
    double factor; // instrument counts to mS/m (or volts in a battery frame)
};

// Indexed by the range code in status bits 0..2.
constexpr std::array<RangeRow, 8> RANGE_TABLE{{
    {1000, -0.25}, // 0
    {10, -0.0025}, // 1
    {10, -0.0025}, // 2
    {10, -0.0025}, // 3
    {100, -0.025}, // 4
    {10, -0.0025}, // 5
    {1000, -0.25}, // 6
    {10, -0.0025}, // 7
}};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The value field at `offset`, at most VALUE_WIDTH characters, shorter when
// the frame is cut off.
std::string_view valueField(std::string_view frame, std::size_t offset)
{
    if (offset >= frame.size())
        return {};
    return frame.substr(offset, VALUE_WIDTH);
}

} // namespace

double Em31FieldValue(std::string_view field)
{
    std::size_t i = 0;
    while (i < field.size() && isSpace(field[i]))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    // A number starts with a digit, or a point followed by a digit.
    const bool startsNumber =
        i < field.size() && (isDigit(field[i]) || (field[i] == '.' && i + 1 < field.size() && isDigit(field[i + 1])));
    if (!startsNumber)
        return 0.0;
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(field.data() + i, field.data() + field.size(), value, std::chars_format::general);
    (void)end;
    if (error != std::errc())
        return 0.0;
    return negative ? -value : value;
}

Em31Reading DecodeEm31Frame(std::string_view frame, const SurveyConfig& config, ProfileSlots& slots)
{
    slots = ProfileSlots{};
    Em31Reading r;

    unsigned s = STATUS_OFFSET < frame.size() ? static_cast<unsigned char>(frame[STATUS_OFFSET]) : 0u;
    r.batteryFrame = static_cast<int>(s % 2); // bit 0 is both part of the range code and the battery flag
    s &= 0x7Fu;                               // bit 7 carries nothing

    r.marker = (s & 0x40u) ? 'M' : 'N';
    if (runModeOf(config.surveyMode) == RunMode::Manual)
        r.marker = 'N'; // in Manual mode the trigger records a reading instead of marking one
    r.dipole = (s & 0x20u) ? 'V' : 'H';
    // Bits 4 and 3 have no effect for this instrument.
    const RangeRow& row = RANGE_TABLE[s & 0x07u];
    r.range = row.range;
    const double f = row.factor;

    const double a = Em31FieldValue(valueField(frame, FIRST_VALUE_OFFSET));
    const double b = Em31FieldValue(valueField(frame, SECOND_VALUE_OFFSET));
    const double shortDivisor = config.em31Type == EM31_TYPE_SHORT ? SHORT_INPHASE_DIVISOR : 1.0;
    const bool inphaseOnly = config.component == COMPONENT_INPHASE;

    if (r.batteryFrame) {
        r.conductivity = a * f;
        r.inphase = b * f;
    } else if (inphaseOnly) {
        // The instrument sends the inphase in the first value; the raw count is
        // kept in conductivity, which this component does not show.
        r.inphase = a * f * 0.25 / shortDivisor;
        r.conductivity = a;
    } else {
        r.conductivity = a * f;
        r.inphase = b * BOTH_INPHASE_FACTOR / shortDivisor;
    }

    const bool vertical = r.dipole == 'V';
    r.dipoleIndex = vertical ? 0 : 1;
    const std::size_t conductivitySlot = vertical ? 0 : 1;
    const std::size_t inphaseSlot = vertical ? 2 : 3;
    if (!inphaseOnly) {
        slots.value[conductivitySlot] = r.conductivity;
        slots.valid[conductivitySlot] = true;
    }
    slots.value[inphaseSlot] = r.inphase;
    slots.valid[inphaseSlot] = true;
    return r;
}

} // namespace z31
