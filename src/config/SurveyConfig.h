// The one record of every persistent setting, with its defaults and derived values.
#pragma once

#include "platform/Colour.h"

#include <array>
#include <cstdint>
#include <string>

namespace z31 {

// The instrument delivers 10.5 frames a second.
constexpr double EM31_FRAME_PERIOD_MS = 1000.0 / 10.5;

constexpr int PROFILE_CURVES = 8;
constexpr std::size_t SURVEY_LINE_MAX = 15;
constexpr std::size_t FOLDER_MAX = 260;

// Default data and background folder: "C:\" on Windows, the user's home folder
// (with a trailing '/') elsewhere.
std::string defaultFolder();

struct SurveyConfig {
    // Survey parameters
    int surveyMode = 0;         // 0 Auto, 1 Wheel, 2 Manual (only Auto offered by the dialog)
    double readingPeriod = 0.2; // seconds between recorded readings
    int component = 0;          // "Both", "Inphase"
    int dipoleMode = 0;         // "Vertical", "Horizontal"
    double startStation = 0.0;
    double stationIncrementAuto = 1.0;
    double stationIncrementWheel = 0.2;
    double stationIncrementManual = 2.0;
    std::string surveyLine = "1"; // at most 15 characters in the file
    double lineIncrement = 1.0;
    int lineSequence = 0;  // "Alternate", "One Way"
    int lineDirection = 2; // "West", "South", "North", "East"

    // System setup
    int instrumentEnabled = 1;
    int em31Type = 0;       // "Standard", "Short"
    int instrumentPort = 3; // COM4
    int pauseKey = 0;
    int speedUnits = 0;        // "meters/s", "feet/s", "km/h", "mph"
    int coordinateDisplay = 0; // "Geodetic", "UTM meters", "UTM feet", "UTM US Feet"
    int audioTicks = 1;
    int disconnectAlarm = 1;

    // GPS input and warning mask
    int gpsInput = 1;
    int nmeaData = 1;         // "GGA"
    int gpsPort = 5;          // COM6
    int gpsBaudIndex = 1;     // 9600
    int gpsDataBitsIndex = 1; // 8 bits
    int gpsParityIndex = 0;
    int gpsStopBitsIndex = 0;
    int pseudoGgaSlam = 0;
    int rtsUnits = 0;
    int gpsMaskEnabled = 1;
    int gpsMinQuality = 1; // "DGPS"
    double gpsMaxDilution = 4.0;
    int gpsMinSatellites = 5;
    int gpsAudioWarning = 1;

    // Geometry (metres)
    double gpsOffsetX = -0.3;
    double gpsOffsetY = 0.0;
    int geometryUnits = 0;

    // Map display
    int mapUnits = 0; // "meters", "feet", "US Survey Feet"
    int colourMapView = 1;
    int mapSwathIndex = 2;     // "1.0"
    int mapSize = 40;          // whole map units
    double gridInterval = 2.0; // map units
    int mapGridType = 0;
    double linesAngle = -20.0; // degrees
    int cursorBandIndex = 1;   // 15 %
    int cursorSize = 3;
    int positionSize = 4;
    Colour cursorColour = rgb(0, 0, 0);
    Colour positionColour = rgb(0, 0, 255);

    // Profiles, scales and speed bar
    std::array<int, PROFILE_CURVES> profileThickness{3, 2, 3, 2, 2, 2, 2, 2};
    std::array<Colour, PROFILE_CURVES> profileColour{rgb(0, 0, 255), rgb(0, 255, 0), rgb(255, 0, 0), rgb(255, 0, 255),
                                                     rgb(0, 0, 255), rgb(0, 255, 0), rgb(255, 0, 0), rgb(255, 0, 255)};
    int gridLinesFor = 0;
    double conductivityMin = 0.0; // mS/m
    double conductivityMax = 500.0;
    double inphaseMin = -25.0; // ppt
    double inphaseMax = 25.0;
    double speedBarMax = 5.0; // in speedUnits

    // Background files
    int backgroundFileType = 0;
    int backgroundDisplay = 1;
    int backgroundCoordinates = 1;
    int backgroundEastingColumn = 0;
    int backgroundNorthingColumn = 1;
    int backgroundLabelsColumn = 2;
    int backgroundDelimiter = 1;

    // Folders and stored-only values
    std::string dataFolder = defaultFolder();
    std::string backgroundFolder = defaultFolder();
    int sensorSizeSpare = 0;
    double spareReal = 5.0;

    // ---- Derived values: never stored in the settings file. recomputeDerived()
    // refreshes them from the fields above; the initial values match the defaults.
    int framesPerReading = 2;    // instrument frames per posted reading (>= 1)
    int readingIntervalMs = 200; // trunc(readingPeriod * 1000), >= 0
    int cursorOuterPixels = 13;  // map cursor, from cursorSize
    int cursorInnerPixels = 6;
    int cursorBandPercent = 15;    // 10 + 5 * cursorBandIndex; see cursorBandPixels()
    double swathLeft = 0.2;        // map units left of the track: 0.5 * width + gpsOffsetX
    double swathRight = 0.8;       // width - swathLeft
    double conductivityStep = 0.1; // colour classes per mS/m (0 for a zero-width scale)
    double inphaseStep = 1.0;      // colour classes per ppt (0 for a zero-width scale)

    // ---- Run copies: the logging engine advances these during a line, so they are
    // set by initRunValues() (start-up, new line/station) and not by recomputeDerived().
    double currentStation = 0.0; // starts at startStation
    // The start station as Survey Setup (or the settings file) last set it:
    // New Line and Quick Line move startStation on, but a new run starts here.
    double setupStartStation = 0.0;
    double stationIncrement = 1.0; // increment in force: stationIncrementAuto
    int runSurveyMode = 0;         // copy of surveyMode used by the logging run

    // ---- Session choices: never stored (the settings file's layout is fixed),
    // so each start of the program begins with the default.
    int gridUnderSwaths = 0; // the live map's grid under the swaths (Map Display Options)
};

// Number of colour classes across a readings scale.
constexpr int COLOUR_CLASSES = 50;

// The one process-wide record. Owned by the user-interface thread.
SurveyConfig& config();

// Assigns every default (and the derived and run values that follow from them).
void setDefaults(SurveyConfig& cfg);

// Recomputes every derived value from the stored fields.
void recomputeDerived(SurveyConfig& cfg);

// Sets the run copies: current station, increment in force, run survey mode.
void initRunValues(SurveyConfig& cfg);

// The single steps, also run by the settings reader at their place in the file.
void updateColourSteps(SurveyConfig& cfg);   // conductivityStep, inphaseStep
void updateReadingTiming(SurveyConfig& cfg); // readingIntervalMs, framesPerReading
void updateCursorSizes(SurveyConfig& cfg);   // cursorOuterPixels, cursorInnerPixels
void updateCursorBand(SurveyConfig& cfg);    // cursorBandPercent
void updateSwath(SurveyConfig& cfg);         // swathLeft, swathRight

// Pure forms of the formulas, safe for any input (NaN, negative, huge).
int framesPerReadingFor(double readingPeriodS);
int readingIntervalMsFor(double readingPeriodS);
double colourStepFor(double scaleMin, double scaleMax);

// Cursor band along the map window edges, in pixels, for a window side of
// windowPixels: trunc(cursorBandPercent / 100 * windowPixels); 0 for a size <= 0.
int cursorBandPixels(const SurveyConfig& cfg, int windowPixels);

} // namespace z31
