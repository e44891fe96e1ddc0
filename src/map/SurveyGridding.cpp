#include "map/SurveyGridding.h"

#include "config/SettingValues.h"
#include "datafile/RecordLayout.h"
#include "gps/MapUnits.h"

#include <cmath>

namespace z31 {

namespace {

// A step within this of the walk's main direction (cosine, 60 degrees) says
// which way along it the walk goes; the turns between passes, across it, do not.
constexpr double ALONG_COSINE = 0.5;

} // namespace

std::vector<int> walkPasses(const std::vector<GridPoint>& walk, double minStep)
{
    std::vector<int> passes(walk.size(), 0);
    if (walk.size() < 2)
        return passes;
    // Steps between points at least minStep apart.
    struct Step {
        double dx, dy;
        std::size_t begin, end;
    };
    std::vector<Step> steps;
    std::size_t anchor = 0;
    for (std::size_t i = 1; i < walk.size(); ++i) {
        const double dx = walk[i].x - walk[anchor].x;
        const double dy = walk[i].y - walk[anchor].y;
        if (std::hypot(dx, dy) >= minStep) {
            steps.push_back({dx, dy, anchor, i});
            anchor = i;
        }
    }
    // The main direction: the steps' doubled angles, added by their lengths,
    // so a walk north and one south agree.
    double ax = 0.0, ay = 0.0;
    for (const Step& s : steps) {
        const double length = std::hypot(s.dx, s.dy);
        ax += (s.dx * s.dx - s.dy * s.dy) / length;
        ay += 2.0 * s.dx * s.dy / length;
    }
    if (std::hypot(ax, ay) <= 0.0)
        return passes;
    const double angle = 0.5 * std::atan2(ay, ax);
    const double ux = std::cos(angle), uy = std::sin(angle);

    int pass = 0;
    int way = 0;             // +1 or -1 along the direction; 0 before the first step along it
    std::size_t decided = 0; // points up to here have their pass
    for (const Step& s : steps) {
        const double along = (s.dx * ux + s.dy * uy) / std::hypot(s.dx, s.dy);
        if (std::fabs(along) < ALONG_COSINE)
            continue; // across: in a turn, or a jump; the next step along decides
        const int now = along > 0.0 ? 1 : -1;
        std::size_t split = s.end; // the last point of the pass so far
        if (way != 0 && now != way)
            split = decided + (s.begin - decided) / 2; // half the turn each side
        for (std::size_t i = decided + 1; i <= split; ++i)
            passes[i] = pass;
        if (split != s.end) {
            ++pass;
            for (std::size_t i = split + 1; i <= s.end; ++i)
                passes[i] = pass;
        }
        way = now;
        decided = s.end;
    }
    for (std::size_t i = decided + 1; i < walk.size(); ++i)
        passes[i] = pass;
    return passes;
}

SurveyGridPoints surveyGridPoints(const std::filesystem::path& path, const SurveyGridOptions& options)
{
    SurveyGridPoints out;
    ExportOptions walkOptions;
    walkOptions.maxFixGapMs = options.maxFixGapMs;
    int mapUnits = MAP_UNITS_METRES;
    walkOptions.recordSink = [&](long, std::string_view record) {
        if (const auto id = parseIdentificationRecord(record); id && id->mapUnits)
            mapUnits = *id->mapUnits;
    };

    // The GPS-placed points of the survey line being read, numbered into
    // passes when the line ends.
    std::vector<GridPoint> walk;
    std::string walkLine;
    bool stationLine = false;
    int nextLine = 0;
    long withoutChannelOnly = 0; // placed readings, none of which recorded the channel
    const auto endLine = [&] {
        if (walk.empty())
            return;
        if (stationLine) {
            for (GridPoint& p : walk)
                p.line = nextLine;
            ++nextLine;
        } else {
            const std::vector<int> passes = walkPasses(walk);
            for (std::size_t i = 0; i < walk.size(); ++i)
                walk[i].line = nextLine + passes[i];
            nextLine += passes.back() + 1;
        }
        out.points.insert(out.points.end(), walk.begin(), walk.end());
        walk.clear();
    };

    out.summary = exportSurvey(path, walkOptions, [&](const ExportRow& row) {
        if (row.battery || row.place == RowPlace::None)
            return;
        const bool station = row.place == RowPlace::Grid;
        if (row.line != walkLine || station != stationLine) {
            endLine();
            walkLine = row.line;
            stationLine = station;
        }
        if (options.channel == GridChannel::Conductivity && !row.conductivityRecorded) {
            ++withoutChannelOnly;
            return;
        }
        walk.push_back({row.easting, row.northing,
                        options.channel == GridChannel::Conductivity ? row.conductivity : row.inphase, 0});
    });
    endLine();
    out.withoutChannel = withoutChannelOnly;
    out.lines = nextLine;

    const ExportSummary& s = out.summary;
    if (!s.opened || s.foreign) {
        out.error = s.error;
        return out;
    }
    if (s.geographic && (s.gridFixes || s.gridPlaced > 0)) {
        out.error =
            "the file mixes latitude/longitude positions with local grid or line and station places, which "
            "lie in no common coordinates";
        return out;
    }
    if (out.points.empty() && withoutChannelOnly > 0) {
        out.error = "the survey recorded the inphase only: it has no conductivity to grid";
        return out;
    }
    if (s.geographic) {
        out.crs = GridCrs::Utm;
        out.zone = s.zone;
        out.south = s.south;
        out.epsg = (s.south ? 32700 : 32600) + s.zone;
    } else if (s.gridFixes) {
        out.crs = GridCrs::LocalGrid;
    } else if (s.gridPlaced > 0) {
        out.crs = GridCrs::Stations;
        out.units = unitSuffix(unitOfMapUnits(mapUnits));
    }
    out.read = true;
    return out;
}

} // namespace z31
