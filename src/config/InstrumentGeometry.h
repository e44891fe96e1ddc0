// Where the parts of the instrument geometry picture lie in a box of a given
// size: the EM31-MK2 boom to scale, the GPS antenna at its offsets, and the
// arrow of the direction of travel. Seen from above, travel is up the box; the
// boom lies across it with the transmitter end on the left. The antenna lies at
// (gpsOffsetX, gpsOffsetY) metres from the instrument's centre, X to the right
// of the direction of travel and Y ahead of it, so the swath extents
// (0.5 * width + gpsOffsetX to the left of the track) read straight off it.
#pragma once

namespace z31 {

struct GeometryPoint {
    int x = 0;
    int y = 0;
    bool operator==(const GeometryPoint&) const = default;
};

struct GeometryBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int right() const { return x + width; }   // exclusive
    int bottom() const { return y + height; } // exclusive
    bool operator==(const GeometryBox&) const = default;
};

// Boom length and drawn width in metres for em31Type 0 "Standard" / 1 "Short"
// (any other value draws the Standard instrument).
double boomLengthMetres(int em31Type);
double boomWidthMetres(int em31Type);

struct InstrumentGeometryLayout {
    double pixelsPerMetre = 0.0;
    GeometryBox area;      // where boom and antenna may lie (labels included)
    GeometryBox boom;      // the boom rectangle
    GeometryPoint centre;  // the instrument's reference point (boom middle)
    GeometryPoint antenna; // centre of the GPS antenna mark
    int antennaRadius = 0;
    GeometryPoint antennaLabel;   // top centre of the "GPS" label line, above the
                                  // mark when it lies ahead of the boom, else below
    bool antennaOffScale = false; // too far to draw to scale: pulled in to the area's edge
    GeometryPoint arrowTail;      // direction of travel: a line from tail up to tip,
    GeometryPoint arrowTip;       // which is also the point of the arrow head
    GeometryPoint arrowHeadLeft;  // base corners of the head, 6 pixels apart,
    GeometryPoint arrowHeadRight; // 10 pixels below the tip
};

// Layout for a box of boxWidth x boxHeight pixels (coordinates relative to the
// box's top-left corner). labelPixels is the height of a label line; room for one
// is kept above the boom for "Tx"/"Rx" and beside the antenna for "GPS". The scale is set by the Standard boom, so
// a Short boom is drawn shorter at the same scale; it only shrinks when the
// antenna lies too far away to fit, and never below a quarter of the area's
// width for the Standard boom, beyond which the antenna is pulled in and marked
// off scale. Every part lies inside the box for any offsets (NaN reads as 0).
InstrumentGeometryLayout instrumentGeometryLayout(int boxWidth, int boxHeight, int em31Type, double gpsOffsetX,
                                                  double gpsOffsetY, int labelPixels = 14);

} // namespace z31
