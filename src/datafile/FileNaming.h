// Names of new survey files: a dated stem and the first free number of the day
// in the data folder, with the extension of the kind of survey.
#pragma once

#include "config/SurveyConfig.h"
#include "platform/LocalTime.h"

#include <filesystem>
#include <string>

namespace z31 {

// The highest number of a day; when every name is taken it is proposed again.
constexpr int LAST_FILE_NUMBER = 999;

// "T31" with the instrument; "gxy" (GPS positions only) without it. The Save
// dialog offers the upper-case "GXY".
std::string dataFileExtension(const SurveyConfig& config);
std::string dialogExtension(const SurveyConfig& config);

// "YYMMDD_", e.g. "240517_" for 17 May 2024.
std::string dateStem(const LocalTime& date);

// Creates `dataFolder` when it is missing and returns the default name without
// folder and extension: the stem and the first of 000..999 for which no file
// of that name exists in the folder, or 999 when all exist. The folder is
// addressed by full path; the process's current directory is never changed,
// because the NMEA and instrument threads may open files at the same time.
std::string proposeFileName(const SurveyConfig& config, const LocalTime& date);

// The folder part of a chosen file with its final separator, as `dataFolder`
// keeps it ("C:\Surveys\", "/home/op/surveys/").
std::string folderWithSeparator(const std::filesystem::path& file);

} // namespace z31
