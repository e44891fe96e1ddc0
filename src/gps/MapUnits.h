// Length units of map and display coordinates, and the factors between them.
#pragma once

namespace z31 {

enum class LengthUnit { Metres, Feet, UsSurveyFeet };

// Exact definitions of the two feet.
constexpr double METRES_PER_FOOT = 0.3048;
constexpr double METRES_PER_US_SURVEY_FOOT = 0.304800609601219;

// Grid coordinates received from the GPS go to feet with these rounded factors.
// 3.28084 differs from 1 / 0.3048 in the sixth significant digit (about 3 mm per km);
// it is kept where received grid coordinates are converted so stored values match
// what earlier recordings hold.
constexpr double GRID_FEET_PER_METRE = 3.28084;
constexpr double GRID_US_SURVEY_FEET_PER_METRE = 3.2808333333333355;

// mapUnits: 0 metres, 1 feet, 2 US survey feet; anything else is taken as metres.
LengthUnit unitOfMapUnits(int mapUnits);

// coordinateDisplay: 2 "UTM feet", 3 "UTM US Feet"; 1 "UTM meters" and everything else
// (including 0 "Geodetic", which shows no grid unit) give metres.
LengthUnit unitOfCoordinateDisplay(int coordinateDisplay);

double metresPerUnit(LengthUnit unit);

// UTM results, background points and displayed values: divide by the exact factor.
double metresToUnit(double metres, LengthUnit unit);
double unitToMetres(double value, LengthUnit unit);

// Grid coordinates received from the GPS: multiply by the rounded factors above.
double gridMetresToUnit(double metres, LengthUnit unit);

// "m", "ft" or "USft", as shown after coordinates.
const char* unitSuffix(LengthUnit unit);

} // namespace z31
