// z31 info FILE: what a survey data file holds, read without changing it.
#include "Commands.h"

#include "config/ConfigLists.h"
#include "config/QualitySettings.h"
#include "config/SettingValues.h"
#include "datafile/SurveyFileInfo.h"
#include "map/SurveyExport.h"
#include "map/SurveyReport.h"
#include "platform/Paths.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace z31::tool {

namespace {

// Returns what infoCommand() should return: 0 for help on stdout, 2 for a usage error on stderr.
int usage(FILE* out)
{
    std::fprintf(out,
                 "usage: z31 info FILE\n\n"
                 "Prints what a survey data file (.T31 or .gxy) holds: its header and every\n"
                 "appended header, the lines with their start stations and dates, the count\n"
                 "of every record kind, readings, positions, swath bars, connection breaks,\n"
                 "the time span and the extent of the track. The file is only read.\n\n"
                 "Exit code: 0 for a sound file (a partial record being written at its end\n"
                 "is reported but allowed), 1 for a damaged or foreign file, 2 for usage.\n");
    return out == stdout ? 0 : 2;
}

// A field the file's layout reads as damaged is absent.
std::string listValue(ListTexts list, std::optional<int> value)
{
    if (!value)
        return "unknown (damaged)";
    const std::string_view text = listText(list, *value);
    return text.empty() ? "unknown (" + std::to_string(*value) + ")" : std::string(text);
}

std::string whole(std::optional<int> value) { return value ? std::to_string(*value) : "damaged"; }

// Damaged fields can decode to NaN or infinity, which printf spells differently between platforms,
// so they get one fixed text. A huge finite value is cut to 63 characters by snprintf() instead of
// running past the buffer.
std::string real(double value, int decimals)
{
    if (!std::isfinite(value))
        return "(not a number)";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// An absent mode becomes -1 only to reach the default label. The label then looks at the optional
// itself, so a missing mode reads "unknown (damaged)" while a stored 7 reads "unknown (7)".
std::string surveyModeText(std::optional<int> mode)
{
    switch (mode.value_or(-1)) {
    case 0: return "Auto";
    case 1: return "Wheel";
    case 2: return "Manual";
    default: return "unknown (" + (mode ? std::to_string(*mode) : std::string("damaged")) + ")";
    }
}

// Prints one header, whole or not: an incomplete one is marked and its fields are still listed,
// with the absent ones named as damaged. `number` is the place in the header list and is printed
// only for appended headers. Records are counted from 0 in the data and from 1 in the output.
void printHeader(const SurveyHeader& h, std::size_t number)
{
    if (h.appended)
        std::printf("Appended header %zu (record %ld)%s\n", number, h.record + 1, h.complete ? "" : " - INCOMPLETE");
    else
        std::printf("Header (record %ld)%s\n", h.record + 1, h.complete ? "" : " - INCOMPLETE");
    std::printf("  format version  %s, name in file \"%s\"\n", h.version.c_str(), h.baseName.c_str());
    std::printf("  instrument      EM31-MK2 %s, type %s\n",
                h.instrumentEnabled == 1 ? "enabled" : (h.instrumentEnabled == 0 ? "disabled" : "unknown"),
                listValue(lists::EM31_TYPE_TEXTS, h.em31Type).c_str());
    std::printf("  component       %s\n", listValue(lists::COMPONENT_TEXTS, h.component).c_str());
    std::printf("  dipole          %s\n", listValue(lists::DIPOLE_MODE_TEXTS, h.dipoleMode).c_str());
    // The rate field has two meanings, a reading period in Auto mode and a station increment in
    // Wheel mode. For any other mode it is printed in brackets without a meaning.
    if (h.surveyMode == SURVEY_MODE_AUTO)
        std::printf("  survey mode     Auto, reading period %s s\n", h.rate.c_str());
    else if (h.surveyMode == SURVEY_MODE_WHEEL)
        std::printf("  survey mode     Wheel, station increment %s\n", h.rate.c_str());
    else
        std::printf("  survey mode     %s (%s)\n", surveyModeText(h.surveyMode).c_str(), h.rate.c_str());
    std::printf("  map units       %s\n", listValue(lists::MAP_UNITS_TEXTS, h.mapUnits).c_str());
    // An absent field compares unequal to every value, so a damaged GPS field takes this branch
    // too and is told apart from "enabled" just below.
    if (h.gpsInput != GPS_INPUT_DISABLED)
        std::printf("  GPS             %s (%s), NMEA data %s, RTS units %s, pseudo-GGA slam %s\n",
                    h.gpsInput ? "enabled" : "unknown (damaged)", h.input.c_str(),
                    listValue(lists::NMEA_DATA_TEXTS, h.nmeaData).c_str(),
                    listValue(lists::RTS_UNITS_TEXTS, h.rtsUnits).c_str(), whole(h.pseudoGgaSlam).c_str());
    else
        std::printf("  GPS             disabled (%s)\n", h.input.c_str());
    std::printf("  antenna offsets X=%s m Y=%s m\n", real(h.gpsOffsetX, 3).c_str(), real(h.gpsOffsetY, 3).c_str());
    // An absent optional compares as less than any number, so it fails this test and the next one
    // and ends as damaged. A zone of 17 prints as it is, and 0 prints "none chosen (0)".
    if (h.fileZone > 0)
        std::printf("  UTM zone        %d\n", *h.fileZone);
    else if (h.fileZone)
        std::printf("  UTM zone        none chosen (%d)\n", *h.fileZone);
    else
        std::printf("  UTM zone        unknown (damaged)\n");
    std::printf("  start position  E %s  N %s\n", real(h.runStartEasting, 3).c_str(),
                real(h.runStartNorthing, 3).c_str());
}

// Kinds are single bytes and their case counts. Bytes that are not listed get a name as well, so
// the table in printInfo() can show whatever a damaged file contains.
const char* kindName(unsigned char kind)
{
    switch (kind) {
    case 'T': return "reading";
    case 'H': return "header name and rate";
    case 'G': return "header geometry and start";
    case 'L': return "line";
    case 'B': return "line begin station";
    case 'A': return "line direction and increment";
    case 'Z': return "line date";
    case '*': return "time mark";
    case 'S': return "station";
    case 'X': return "event";
    case 'C': return "comment";
    case '{': return "swath bar";
    case '@': return "GPS sentence, first record";
    case '#': return "GPS sentence, continuation";
    case '?': return "GPS sentence (other), first record";
    case '"': return "GPS sentence (other), continuation";
    case '!': return "GPS sentence trailer";
    default: return "unknown kind";
    }
}

// Printable ASCII, from space to "~", is shown in quotes. Other bytes are shown in hex, so a line
// feed appears as 0x0A and cannot break up the table.
std::string kindLabel(unsigned char kind)
{
    if (kind >= 0x20 && kind < 0x7F)
        return std::string("\"") + static_cast<char>(kind) + "\"";
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", kind);
    return text;
}

// Splits milliseconds into hours, minutes, seconds and the rest: 3725042 gives "1:02:05.042".
// Hours are not folded into days, so a span of 30 hours starts with "30:".
std::string duration(Tick ms)
{
    char text[64];
    std::snprintf(text, sizeof text, "%u:%02u:%02u.%03u", ms / 3600000u, ms / 60000u % 60u, ms / 1000u % 60u,
                  ms % 1000u);
    return text;
}

// Writes the report to stdout from the data already gathered, without opening the file again.
// Problems found in the file are left to infoCommand(), which prints them to stderr afterwards.
void printInfo(const std::string& file, const SurveyFileInfo& info)
{
    std::printf("File: %s\n", file.c_str());
    std::printf("  %ju bytes, %ld whole records", info.fileSize, info.records);
    if (info.trailingBytes > 0)
        std::printf(", and a partial record of %zu bytes at the end (cut short or still being written)",
                    info.trailingBytes);
    std::printf("\n\n");

    for (std::size_t i = 0; i < info.headers.size(); ++i)
        printHeader(info.headers[i], i);
    std::printf("\nLines: %zu\n", info.lines.size());
    for (const SurveyLine& line : info.lines)
        std::printf("  \"%s\"  start station %s  direction %c  increment %s  %s  (record %ld)\n", line.name.c_str(),
                    real(line.startStation, 2).c_str(), line.direction, real(line.stationIncrement, 3).c_str(),
                    line.date.empty() ? "(no date)" : line.date.c_str(), line.record + 1);

    std::printf("\nRecords by kind:\n");
    // Header identifications get a row of their own, counted from the header list, because
    // kindName() gives the byte 'Z' as a line date.
    std::printf("  %-6s %8zu  file header identification (\"z\" before appended data)\n", "\"Z\"", info.headers.size());
    // The counter is wider than a byte on purpose: an unsigned char would wrap to 0 before
    // reaching a size of 256, and the loop would not end. It is narrowed only for the label and
    // the name.
    for (unsigned kind = 0; kind < info.kindCounts.size(); ++kind)
        if (info.kindCounts[kind] > 0)
            std::printf("  %-6s %8ld  %s\n", kindLabel(static_cast<unsigned char>(kind)).c_str(), info.kindCounts[kind],
                        kindName(static_cast<unsigned char>(kind)));

    std::printf("\nReadings:            %ld\n", info.readings);
    std::printf("Positions:           %ld swath bars in %ld bar sequences, %ld position sentence groups (\"p\")\n",
                info.bars, info.barSequences, info.positionGroups);
    std::printf("GPS sentence groups: %ld\n", info.sentenceGroups);
    std::printf("Connection breaks:   instrument %ld (\"1CONN BRK 1\"), GPS %ld (\"GPS CONN BR\")\n",
                info.instrumentBreaks, info.gpsBreaks);
    std::printf("Reconnections:       instrument %ld (\"1CONN RECON\": the lost port reopened)\n",
                info.instrumentReconnections);
    if (!info.events.empty()) {
        std::printf("Events:\n");
        for (const auto& [text, count] : info.events)
            std::printf("  %-14s %ld\n", ("\"" + text + "\"").c_str(), count);
    }

    // Without this flag the two tick fields mean nothing, and 0 could be taken for a real tick.
    if (info.hasTicks)
        std::printf("Ticks:               %u .. %u (%s)\n", info.firstTick, info.lastTick,
                    duration(ticksSince(info.lastTick, info.firstTick)).c_str());
    else
        std::printf("Ticks:               none\n");
    if (!info.firstDate.empty())
        std::printf("Dates:               %s .. %s\n", info.firstDate.c_str(), info.lastDate.c_str());

    if (info.hasExtent) {
        const MapExtent& e = info.extent;
        std::printf("Extent:              E %s .. %s, N %s .. %s (%s x %s map units)\n", real(e.minEasting, 3).c_str(),
                    real(e.maxEasting, 3).c_str(), real(e.minNorthing, 3).c_str(), real(e.maxNorthing, 3).c_str(),
                    real(e.maxEasting - e.minEasting, 3).c_str(), real(e.maxNorthing - e.minNorthing, 3).c_str());
    } else {
        std::printf("Extent:              no swath bars\n");
    }
}

// What z31 export would make of the readings: how many get a place, and
// the longest time the GPS left them without one.
void printExportSummary(const char* file)
{
    // Goes through the file once more with the default export options. The row callback does
    // nothing, because only the totals in the returned summary are wanted.
    const ExportSummary s = exportSurvey(file, ExportOptions{}, [](const ExportRow&) {});
    // Stays silent and does not touch the exit code: this part is an extra to the report already
    // printed.
    if (!s.opened || s.foreign)
        return;
    std::printf("Export:              %ld of %ld readings positioned", s.positioned, s.readings);
    if (s.gridPlaced > 0)
        std::printf(" (%ld by line and station)", s.gridPlaced);
    std::printf(", %ld battery frames\n", s.batteryRows);
    if (s.fixes > 0)
        std::printf("Longest GPS gap:     %.3f s (line \"%s\", from tick %u), %ld fixes\n", s.longestGapMs / 1000.0,
                    s.longestGapLine.c_str(), s.longestGapStart, s.fixes);
    else
        std::printf("Longest GPS gap:     no GPS fixes\n");
}

// The ground the swath covered, as the live checks' coverage grid counts it.
void printCoverage(const char* file)
{
    // Holes as wide as the quality settings allow, as the live checks find them.
    const double holeWidth = loadQualitySettings(qualitySettingsPathBeside(Paths::settingsFile())).settings.holeWidth;
    const SurveyReport r = buildSurveyReport(file, {}, std::nullopt, holeWidth);
    // With fewer than two swath bars the coverage line is left out altogether.
    if (r.coverage.bars < 2)
        return;
    // The covered share is a fraction and is printed as a percentage, 0.873 as 87.3 %. The unit of
    // the area depends on whether the map units are metres.
    std::printf("Coverage:            %.0f %s covered, %.1f %% of the convex hull of the swath, %ld holes open\n",
                r.coverage.coveredArea, r.coverage.metres ? "m2" : "square map units", 100.0 * r.coverage.coveredShare,
                r.coverage.holesOpen);
}

} // namespace

// Reads the file, prints the report to stdout, then lists any damage on stderr. A damaged file
// still gets its full report and differs only in the messages and the exit code of 1; a file that
// cannot be read as a survey gets the error alone.
int infoCommand(int argc, char** argv)
{
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        // Words are handled in order, so help wins only when no wrong word comes before it.
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h"))
            return usage(stdout);
        // A lone "-" is not an option and is taken as a file name.
        if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "z31 info: unknown option '%s'\n\n", argv[i]);
            return usage(stderr);
        }
        if (file) {
            std::fprintf(stderr, "z31 info: one file at a time\n\n");
            return usage(stderr);
        }
        file = argv[i];
    }
    if (!file)
        return usage(stderr);

    std::string error;
    const auto info = readSurveyFileInfo(file, error);
    if (!info) {
        std::fprintf(stderr, "z31 info: %s: %s\n", file, error.c_str());
        return 1;
    }
    printInfo(file, *info);
    printExportSummary(file);
    printCoverage(file);
    if (!info->damaged())
        return 0;
    // The record number is raised by 1 to match the numbering in the report. The problems listed
    // below are printed whether or not there are damaged records.
    if (info->damagedRecords > 0)
        std::fprintf(stderr, "z31 info: %s: %ld damaged records (no line feed in column 27), the first is record %ld\n",
                     file, info->damagedRecords, info->firstDamagedRecord + 1);
    for (const std::string& problem : info->problems)
        std::fprintf(stderr, "z31 info: %s: %s\n", file, problem.c_str());
    return 1;
}

} // namespace z31::tool
