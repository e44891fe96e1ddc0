/*
 * Turns the integer unit settings into a LengthUnit and scales lengths between metres and that
 * unit, using two separate sets of factors. metresToUnit and unitToMetres share metresPerUnit and
 * so undo each other up to rounding; gridMetresToUnit has no matching inverse here.
 */
#include "gps/MapUnits.h"

#include "config/SettingValues.h"

namespace z31 {

LengthUnit unitOfMapUnits(int mapUnits)
{
    switch (mapUnits) {
    case MAP_UNITS_FEET: return LengthUnit::Feet;
    case MAP_UNITS_US_SURVEY_FEET: return LengthUnit::UsSurveyFeet;
    default: return LengthUnit::Metres;
    }
}

LengthUnit unitOfCoordinateDisplay(int coordinateDisplay)
{
    switch (coordinateDisplay) {
    case COORDINATES_UTM_FEET: return LengthUnit::Feet;
    case COORDINATES_UTM_US_FEET: return LengthUnit::UsSurveyFeet;
    default: return LengthUnit::Metres;
    }
}

double metresPerUnit(LengthUnit unit)
{
    switch (unit) {
    case LengthUnit::Feet: return METRES_PER_FOOT;
    case LengthUnit::UsSurveyFeet: return METRES_PER_US_SURVEY_FOOT;
    case LengthUnit::Metres: break;
    }
    // Metres breaks out to here, as would a value outside the enumerators.
    return 1.0;
}

double metresToUnit(double metres, LengthUnit unit)
{
    return unit == LengthUnit::Metres ? metres : metres / metresPerUnit(unit);
}

double unitToMetres(double value, LengthUnit unit)
{
    return unit == LengthUnit::Metres ? value : value * metresPerUnit(unit);
}

// unitToMetres does not undo this exactly: 500000 m gives 1640420 ft here, which unitToMetres
// turns into 500000.016 m, while metresToUnit gives about 1640419.948 ft.
double gridMetresToUnit(double metres, LengthUnit unit)
{
    switch (unit) {
    case LengthUnit::Feet: return metres * GRID_FEET_PER_METRE;
    case LengthUnit::UsSurveyFeet: return metres * GRID_US_SURVEY_FEET_PER_METRE;
    case LengthUnit::Metres: break;
    }
    return metres;
}

const char* unitSuffix(LengthUnit unit)
{
    switch (unit) {
    case LengthUnit::Feet: return "ft";
    case LengthUnit::UsSurveyFeet: return "USft";
    case LengthUnit::Metres: break;
    }
    return "m";
}

} // namespace z31
