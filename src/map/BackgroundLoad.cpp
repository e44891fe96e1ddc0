/*
 * Sends a stream to the survey converter or the ASCII converter, going by a file type the caller
 * has already settled.
 */
#include "map/BackgroundLoad.h"

#include "map/BackgroundAscii.h"

namespace z31 {

BackgroundConversion convertBackgroundFile(std::istream& in, int fileType, DataFileFamily& family,
                                           const SurveyConfig& config)
{
    if (fileType == 0)
        return convertDataFile(in, family, config.mapUnits);
    AsciiSettings ascii = AsciiSettings::fromConfig(config);
    // The caller's type wins over the configured one, which can differ when the type was detected.
    ascii.fileType = fileType;
    return convertAsciiFile(in, ascii);
}

} // namespace z31
