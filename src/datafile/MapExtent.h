// A box of survey coordinates in map units, the units a survey file records
// positions in. The file readers report the extent of a file's swath bars in
// it; the map checks it against its tile slots (map/MapArea.h).
#pragma once

namespace z31 {

struct MapExtent {
    double minEasting = 0.0;
    double maxEasting = 0.0;
    double minNorthing = 0.0;
    double maxNorthing = 0.0;
};

} // namespace z31
