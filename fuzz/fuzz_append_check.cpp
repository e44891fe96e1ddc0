// The append check on a survey file the operator picks to continue: its
// first records are compared with the settings and the position in force.
//
// Input: byte 0 picks the settings (as the seed generator wrote its files
// with), byte 1 the current UTM zone (1 + byte % 60; none from 240 on),
// byte 2 the latitude and whether a valid position was received; the rest is
// the file.
#include "FuzzSupport.h"

#include "datafile/AppendCheck.h"

#include <fstream>
#include <iterator>
#include <string>

using namespace z31;

namespace {

std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const SurveyConfig cfg = fuzz::fileConfig(in.take());
    const std::uint8_t zoneByte = in.take();
    const std::uint8_t latitudeByte = in.take();

    AppendGpsState gps;
    gps.validPositionReceived = (latitudeByte & 1) != 0;
    // Zones 1..60 at their central meridians; the top bytes know no zone.
    const int zone = 1 + zoneByte % 60;
    gps.currentZone = zoneByte >= 240 ? NO_UTM_ZONE : zone;
    gps.longitude = utmCentralMeridian(zone);
    gps.latitude = -80.0 + (latitudeByte >> 1) * (164.0 / 127.0);
    UtmZoneState zones{gps.currentZone, gps.currentZone, gps.latitude, gps.longitude};

    const std::string bytes(in.rest());
    const auto& path = fuzz::writeScratch("append_check", bytes);
    const ManualTicks ticks(1000);
    DataFile file(ticks, [] { return LocalTime{2024, 5, 17, 9, 5, 7, 0}; });
    if (!file.openForAppend(path))
        fuzz::fail("the scratch file does not open");
    int messages = 0;
    const AppendCheckResult r =
        checkAppend(cfg, file, gps, zones, [&](const std::string&, const std::string&) { ++messages; });
    file.close();

    if ((r.result == APPEND_ALLOWED) != r.refusal.empty())
        fuzz::fail("a pass with a refusal text, or a refusal without");
    if (r.result == APPEND_REFUSED && messages != 1)
        fuzz::fail("a refusal is not shown once");
    if (fileBytes(path) != bytes)
        fuzz::fail("the check changed the file");
    return 0;
}
