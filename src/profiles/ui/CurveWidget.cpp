/*
 * The picture itself is the only store of the drawn curve: a recorded reading shifts the existing
 * pixels and draws just the new column, with CurveTrace keeping what the next column needs. A
 * resize therefore cannot bring old curves back and ends on an empty grid; a complete curve has to
 * come in through showReplay().
 */
#include "profiles/ui/CurveWidget.h"

#include "profiles/ui/ProfilePens.h"

#include <algorithm>
#include <cstring>

namespace z31 {

CurveWidget::CurveWidget(QWidget* parent) : FramedImageWidget(parent)
{
    setObjectName(QStringLiteral("CurveWnd"));
    setScales(profileScalesFor(SurveyConfig{}, areaHeight(), 1), SurveyConfig{});
}

void CurveWidget::setScales(const ProfileScales& scales, const SurveyConfig& config)
{
    scales_ = scales;
    for (std::size_t e = 0; e < CURVE_ENTRIES; ++e) {
        colour_[e] = qtColour(config.profileColour[e]);
        // A configured thickness of 0 or less is raised to 1.
        thickness_[e] = std::max(1, config.profileThickness[e]);
    }
    instrumentEnabled_ = config.instrumentEnabled != 0;
    trace_.reset();
    clearToGrid();
}

void CurveWidget::redraw()
{
    trace_.reset();
    clearToGrid();
}

void CurveWidget::clearToGrid()
{
    picture().fill(GDI_WHITE);
    if (instrumentEnabled_) {
        GdiPainter p(picture());
        drawProfileGrid(p, scales_.curveGrid, areaWidth());
    }
    update();
}

void CurveWidget::setProfilePen(GdiPainter& p, int entry) const
{
    const auto e = static_cast<std::size_t>(entry);
    p.setPen(colour_[e], thickness_[e]);
}

void CurveWidget::addRecordedReading(const ProfilePoints& points)
{
    QImage& image = picture();
    const int h = image.height();
    // advance() takes the reading into the trace as well as saying what to draw, so it is called
    // once for a reading.
    const CurveColumn c = trace_.advance(points, scales_, image.width());

    // The scroll: columns scrollFrom.. move to column 0.
    const int moved = std::min(c.scrollWidth, image.width() - c.scrollFrom);
    // The limit keeps the copy inside the row: with a width of 300 and scrollFrom 2, at most 298
    // pixels move.
    if (moved > 0) {
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Source and destination overlap in the same row, which memcpy does not allow.
            std::memmove(row, row + c.scrollFrom, static_cast<std::size_t>(moved) * sizeof(QRgb));
        }
    }

    GdiPainter p(image);
    // The scroll copies pixels and leaves the originals standing, so the new column is wiped
    // before grid and strokes go on.
    p.fillRect(c.eraseLeft, 0, c.eraseRight, h, GDI_WHITE);
    p.setPen(PROFILE_GRID_COLOUR, c.zeroIsZeroLine ? PROFILE_ZERO_LINE_WIDTH : 1);
    p.line(c.segmentLeft, c.zeroRow, c.segmentRight, c.zeroRow);
    p.setPen(PROFILE_GRID_COLOUR, 1);
    for (int i = 0; i < c.gridCount; ++i) {
        const int y = c.gridRows[static_cast<std::size_t>(i)];
        p.line(c.segmentLeft, y, c.segmentRight, y);
    }
    for (int i = 0; i < c.strokeCount; ++i) {
        const CurveStroke& s = c.strokes[static_cast<std::size_t>(i)];
        setProfilePen(p, s.entry);
        if (s.point) // a 1-pixel line to itself would leave nothing
            p.setPixel(s.x2, s.y2, colour_[static_cast<std::size_t>(s.entry)]);
        p.line(s.x1, s.y1, s.x2, s.y2);
    }
    update();
}

void CurveWidget::showReplay(const std::vector<CurvePolyline>& polylines)
{
    // Clears the picture but not trace_: a caller that wants new lines after the replay has to
    // call resetTrace().
    clearToGrid();
    GdiPainter p(picture());
    for (const CurvePolyline& line : polylines) {
        if (line.points.empty())
            continue;
        setProfilePen(p, line.entry);
        const CurvePoint& first = line.points.front();
        if (line.points.size() == 1) {
            p.setPixel(first.x, first.y, colour_[static_cast<std::size_t>(line.entry)]);
            p.line(first.x, first.y, first.x, first.y);
            continue;
        }
        p.moveTo(first.x, first.y);
        for (std::size_t i = 1; i < line.points.size(); ++i)
            p.lineTo(line.points[i].x, line.points[i].y);
    }
    update();
}

} // namespace z31
