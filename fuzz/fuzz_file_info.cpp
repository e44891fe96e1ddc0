// A survey data file as `z31 info` reads it: the summary, the record walk it
// is built on, the position scan of an appended file, and the export walk
// (`z31 export`, and the positioned count of `z31 info`).
#include "FuzzSupport.h"

#include "datafile/FilePositionScan.h"
#include "datafile/RecordReader.h"
#include "datafile/SurveyFileInfo.h"
#include "map/SurveyExport.h"
#include "platform/Ticks.h"

#include <cmath>
#include <string>

using namespace z31;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // No leading byte is taken as a setting, so rest() is the whole input and the file length
    // equals `size`.
    const fuzz::Input in(data, size);
    const auto& path = fuzz::writeScratch("file_info", in.rest());

    long walked = 0;
    RecordReader reader(path);
    while (const auto record = reader.next()) {
        if (record->size() != static_cast<std::size_t>(recordLength))
            fuzz::fail("a record handed out is not whole");
        ++walked;
    }
    // The partial tail is read after the walk has ended. Two records and a 5-byte tail, for
    // example, must come from an input of 2 * recordLength + 5 bytes.
    if (static_cast<std::size_t>(walked) * recordLength + reader.partial().size() != size)
        fuzz::fail("records and partial tail do not add up to the file");

    std::string error;
    // Arbitrary bytes need not form a survey, so a missing summary is accepted; one that is given
    // must agree with the walk above.
    if (const auto info = readSurveyFileInfo(path, error)) {
        if (info->records != walked || info->trailingBytes != reader.partial().size())
            fuzz::fail("the summary counts other records than the walk");
        if (info->headers.empty())
            fuzz::fail("a summary without its first header");
        if (info->hasExtent && (!std::isfinite(info->extent.minEasting) || !std::isfinite(info->extent.maxNorthing)))
            fuzz::fail("the extent is not finite");
    }

    const ManualTicks ticks(0);
    // Runs even on input that gave no summary, with a zero origin and a callback that does
    // nothing.
    const FilePositionScan scan = scanFilePositions(path, 0.0, 0.0, ticks, [] {});
    if (scan.count < 0)
        fuzz::fail("a negative position count");

    // Counted here independently of the export, to be compared with its own summary at the end.
    long rows = 0, placed = 0;
    const ExportSummary exported = exportSurvey(path, ExportOptions{}, [&](const ExportRow& row) {
        ++rows;
        if (row.place == RowPlace::None)
            return;
        ++placed;
        if (!std::isfinite(row.easting) || !std::isfinite(row.northing))
            fuzz::fail("a placed reading with a coordinate that is not finite");
        // The negated form also catches NaN: NaN <= 90.0 is false, so the check fails, while a
        // plain > 90.0 would let it through.
        if (row.geographic && (!(std::fabs(row.latitude) <= 90.0) || !(std::fabs(row.longitude) <= 180.0)))
            fuzz::fail("a latitude or longitude off the globe");
    });
    if (exported.readings != rows || exported.positioned != placed)
        fuzz::fail("the export summary counts other rows than it handed out");
    return 0;
}
