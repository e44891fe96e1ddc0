#include "map/SurveyGrid.h"

#include "map/SurveyExport.h"

#include <cmath>
#include <string>

namespace z31 {

SurveyGridPoints surveyGridPoints(const std::filesystem::path& file, bool inphase)
{
    SurveyGridPoints out;
    // The pass being walked: its line, number, heading (unit vector, none
    // until it has gone PASS_TURN_METRES) and the point the next step is
    // measured from.
    std::string line;
    int pass = -1;
    bool headed = false;
    double hx = 0.0, hy = 0.0, fromX = 0.0, fromY = 0.0;
    const ExportSummary summary = exportSurvey(file, ExportOptions{}, [&](const ExportRow& row) {
        if (row.battery)
            return;
        ++out.readings;
        if (row.place != RowPlace::Gps || (!inphase && !row.conductivityRecorded))
            return;
        const double x = row.easting, y = row.northing;
        if (pass < 0 || row.line != line) {
            line = row.line;
            ++pass;
            headed = false;
            fromX = x;
            fromY = y;
        } else {
            const double dx = x - fromX, dy = y - fromY, d = std::hypot(dx, dy);
            if (d >= PASS_TURN_METRES) {
                if (headed && dx * hx + dy * hy < 0.0) {
                    ++pass; // turned back: the next pass, headed the new way
                    headed = false;
                }
                if (!headed) {
                    hx = dx / d;
                    hy = dy / d;
                    headed = true;
                }
                fromX = x;
                fromY = y;
            }
        }
        out.points.push_back({x, y, inphase ? row.inphase : row.conductivity, pass});
    });
    out.opened = summary.opened && !summary.foreign;
    out.error = summary.foreign ? "not a survey data file" : summary.error;
    return out;
}

} // namespace z31
