// The numbers the settings file stores for the choice fields of SurveyConfig,
// by name. The fields stay plain ints: the file keeps its numbers, and a value
// outside its list stays as read (see ConfigLists.h), so code compares a field
// with these names rather than converting it.
#pragma once

namespace z31 {

// surveyMode, runSurveyMode (RunMode holds the same values for a run)
inline constexpr int SURVEY_MODE_AUTO = 0;
inline constexpr int SURVEY_MODE_WHEEL = 1;
inline constexpr int SURVEY_MODE_MANUAL = 2;

// component: what the instrument records
inline constexpr int COMPONENT_BOTH = 0;
inline constexpr int COMPONENT_INPHASE = 1;

// dipoleMode
inline constexpr int DIPOLE_VERTICAL = 0;
inline constexpr int DIPOLE_HORIZONTAL = 1;

// em31Type
inline constexpr int EM31_STANDARD = 0;
inline constexpr int EM31_SHORT = 1;

// gpsInput: off, every fix, manual, or the average of 2, 5, 10 or 20 fixes
inline constexpr int GPS_INPUT_DISABLED = 0;
inline constexpr int GPS_INPUT_ENABLED = 1;
inline constexpr int GPS_INPUT_MANUAL = 2;
inline constexpr int GPS_INPUT_AVERAGE_2 = 3;
inline constexpr int GPS_INPUT_AVERAGE_5 = 4;
inline constexpr int GPS_INPUT_AVERAGE_10 = 5;
inline constexpr int GPS_INPUT_AVERAGE_20 = 6;

// nmeaData: the kind of sentences the receiver sends
inline constexpr int NMEA_GGA_GSA = 0;
inline constexpr int NMEA_GGA = 1;
inline constexpr int NMEA_POS = 2;
inline constexpr int NMEA_LLK = 3;
inline constexpr int NMEA_LLQ = 4;
inline constexpr int NMEA_GLL = 5;
inline constexpr int NMEA_GGK = 6;
inline constexpr int NMEA_RTS_PSEUDO_GGA = 7;
inline constexpr int NMEA_PSEUDO_GLL = 8;
inline constexpr int NMEA_DATA_KINDS = 9;

// pauseKey: which key pauses a recording
inline constexpr int PAUSE_KEY_ANY = 0;
inline constexpr int PAUSE_KEY_ENTER = 1;
inline constexpr int PAUSE_KEY_SPACE = 2;
inline constexpr int PAUSE_KEY_P = 3;

// coordinateDisplay, backgroundCoordinates
inline constexpr int COORDINATES_GEODETIC = 0;
inline constexpr int COORDINATES_UTM_METRES = 1;
inline constexpr int COORDINATES_UTM_FEET = 2;
inline constexpr int COORDINATES_UTM_US_FEET = 3;

// rtsUnits: the unit of a total station's grid values
inline constexpr int RTS_UNITS_METRES_OR_FEET = 0;
inline constexpr int RTS_UNITS_US_SURVEY_FEET = 1;

// mapUnits
inline constexpr int MAP_UNITS_METRES = 0;
inline constexpr int MAP_UNITS_FEET = 1;
inline constexpr int MAP_UNITS_US_SURVEY_FEET = 2;

// colourMapView
inline constexpr int VIEW_POSITIONS = 0;
inline constexpr int VIEW_CONDUCTIVITY = 1;
inline constexpr int VIEW_INPHASE = 2;

// mapGridType
inline constexpr int GRID_TYPE_BASIC = 0;
inline constexpr int GRID_TYPE_PARALLEL_LINES = 1;

// gridLinesFor: which readings scale the profile grid follows
inline constexpr int GRID_LINES_FOR_CONDUCTIVITY = 0;
inline constexpr int GRID_LINES_FOR_INPHASE = 1;

// backgroundFileType
inline constexpr int BACKGROUND_FILE_SURVEY = 0;
inline constexpr int BACKGROUND_FILE_COLUMNS = 1;
inline constexpr int BACKGROUND_FILE_COLUMNS_WITH_LABELS = 2;

} // namespace z31
