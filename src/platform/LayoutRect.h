// Rectangles and points in pixels, as the engine's layouts hand them to the
// widgets that apply them.
#pragma once

namespace z31 {

struct LayoutRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const LayoutRect&) const = default;
};

struct LayoutPoint {
    int x = 0;
    int y = 0;
    bool operator==(const LayoutPoint&) const = default;
};

} // namespace z31
