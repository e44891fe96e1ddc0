// A data file chosen as a background file: family detection, then the
// sentence reassembly, decoding and antenna offsets of the conversion; every
// record it gives must fit its 38 bytes.
#include "FuzzSupport.h"

#include "map/BackgroundDataFile.h"

#include <cmath>
#include <sstream>
#include <string>

using namespace z31;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const int mapUnits = in.take() % 3;
    std::istringstream source{std::string(in.rest())};
    DataFileFamily family = detectDataFileFamily(source);
    if (!family.recognised())
        return 0;
    if (family.offsetsPresent && (!std::isfinite(family.offsetX) || !std::isfinite(family.offsetY)))
        fuzz::fail("offsets that are not numbers");
    const BackgroundConversion out = convertDataFile(source, family, mapUnits);
    std::string bytes;
    for (const BackgroundPointRecord& r : out.records)
        if (!appendBackgroundRecord(bytes, r))
            fuzz::fail("a converted record does not fit its 38 bytes");
    return 0;
}
