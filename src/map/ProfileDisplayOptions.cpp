/*
 * Copies the four dialog curves between the settings record and a value struct, and clamps list
 * indexes and drawing values into range.
 */
#include "map/ProfileDisplayOptions.h"

#include <algorithm>

namespace z31 {

ProfileDisplayValues profileDisplayValues(const SurveyConfig& cfg)
{
    ProfileDisplayValues v;
    for (int i = 0; i < PROFILE_DIALOG_CURVES; ++i) {
        v.colours[i] = cfg.profileColour[i];
        v.thickness[i] = cfg.profileThickness[i];
    }
    v.gridLinesFor = cfg.gridLinesFor;
    return v;
}

bool applyProfileDisplayValues(SurveyConfig& cfg, const ProfileDisplayValues& v)
{
    // Taken before the loop overwrites cfg; a later copy would equal v and the result would always
    // be false.
    const ProfileDisplayValues before = profileDisplayValues(cfg);
    for (int i = 0; i < PROFILE_DIALOG_CURVES; ++i) {
        cfg.profileColour[i] = v.colours[i];
        cfg.profileThickness[i] = v.thickness[i];
    }
    cfg.gridLinesFor = v.gridLinesFor;
    return before.colours != v.colours || before.thickness != v.thickness || before.gridLinesFor != v.gridLinesFor;
}

int thicknessListIndex(int pixels) { return pixels >= 1 && pixels <= 4 ? pixels - 1 : -1; }

// The -1 of an empty selection clamps to 0 and so gives 1 pixel.
int thicknessFromListIndex(int index) { return std::clamp(index, 0, 3) + 1; }

ColourButtonLine colourButtonLine(int width, int thickness, bool pressed)
{
    ColourButtonLine l;
    l.x1 = 3;
    // Below width 8 the right end would pass the left one: width 6 gives 1, raised to 3.
    l.x2 = std::max(width - 5, l.x1);
    l.y1 = pressed ? 6 : 10;
    l.y2 = pressed ? 14 : 10;
    l.penWidth = std::clamp(thickness, 1, 4);
    return l;
}

CustomColours emptyCustomColours()
{
    CustomColours c;
    c.fill(rgb(255, 255, 255));
    return c;
}

} // namespace z31
