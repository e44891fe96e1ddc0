// One background file converted as the settings read it: a survey data file
// of a family already detected, or an ASCII point file with the settings'
// columns, delimiter and coordinates. The logging window and the report
// picture both load through here.
#pragma once

#include "config/SurveyConfig.h"
#include "map/BackgroundConversion.h"
#include "map/BackgroundDataFile.h"

#include <istream>

namespace z31 {

// fileType 0: `family` is what detectDataFileFamily gave for `in`, which is
// read from where detection left it; its kind and units digit are filled.
// 1 "ASCII", 2 "ASCII with labels": `in` is read from its start.
BackgroundConversion convertBackgroundFile(std::istream& in, int fileType, DataFileFamily& family,
                                           const SurveyConfig& config);

} // namespace z31
