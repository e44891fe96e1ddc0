// File / Create Data File: proposes a dated name, lets the operator confirm or
// change it, and either starts a new survey file or opens an existing one of
// ours for the append check.
#pragma once

#include "config/SettingsFile.h"
#include "config/SurveyConfig.h"
#include "datafile/DataFile.h"
#include "datafile/FilePicker.h"
#include "gps/Utm.h"
#include "platform/LocalTime.h"
#include "platform/ShowMessage.h"

#include <string>

namespace z31 {

// Results of createDataFile.
constexpr int DATA_FILE_NONE = -1;    // cancelled, not ours, or not creatable
constexpr int DATA_FILE_NEW = 0;      // a new file is open at its end
constexpr int DATA_FILE_EXISTING = 1; // one of our files is open for the append check

inline const char* const CREATE_DATA_FILE_TITLE = "Create Data File";
inline const char* const NOT_OUR_FILE_TEXT = "File not from Zandor31 program";

// The first valid position of the run in map units and the UTM zone it chose,
// for the run-start records of a file header.
struct RunStartPosition {
    double easting = 0.0;
    double northing = 0.0;
    int fileZone = NO_UTM_ZONE;
};

// The Save dialog's request for the settings in force.
SaveFileRequest createDataFileRequest(const SurveyConfig& config, const std::string& proposedName);

// Runs the whole operation and returns DATA_FILE_NONE, DATA_FILE_NEW or
// DATA_FILE_EXISTING. On NEW and EXISTING `file` is open; on NONE it is closed.
//
// A new file gets the file header, the line header and a time mark, is synced
// and the settings are saved (with `dataFolder` now the chosen folder). An
// existing file is only opened: nothing is written before the append check.
// A chosen file that does not begin with "ZNR31" is left as it was and gives
// "INFORMATION" / "File not from Zandor31 program". A file that cannot be
// opened or created, or whose first records cannot be written, gives a
// "WARNING" naming the file and the system's reason.
int createDataFile(SurveyConfig& config, SettingsFile& settings, DataFile& file, FilePicker& picker,
                   const ShowMessage& showMessage, const LocalTime& today, const RunStartPosition& runStart);

// Without the instrument there is no antenna offset from it and no colour map:
// the rule applied once a file is open, new or appended.
void applyNoInstrumentRule(SurveyConfig& config);

} // namespace z31
