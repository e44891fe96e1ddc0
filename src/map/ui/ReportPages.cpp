/*
 * Turns a finished survey report into pictures and sentences, then sets both as a paged PDF or as
 * a single HTML page. drawReportPictures and reportTexts read the same SurveyReport and do no file
 * work; the two writers take their results, so PDF and HTML show the same content. A picture left
 * null means there was nothing to draw, and the writers count on that for the battery. The PDF
 * side goes through PageFlow, which tracks the vertical position and breaks pages. Failures come
 * back through the return value and the error string.
 */
#include "map/ui/ReportPages.h"

#include "map/ui/ReportPlot.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace z31 {

using namespace report;

namespace {

// An A4 page at 150 dpi and the column the report fills.
constexpr int PAGE_DPI = 150;
constexpr int MARGIN = 70;
// 1240 pixels is the width of A4 at 150 dpi, which leaves a column of 1240 - 140 = 1100. Plots are
// drawn at this width, so the PDF shows them without scaling.
constexpr int COLUMN = 1240 - 2 * MARGIN;
constexpr int PLOT_HEIGHT = 250;
constexpr int STRIP_HEIGHT = 150;
// Two of these and the 20-pixel space between them fill the column: 540 + 20 + 540 = 1100.
// writeReportPdf places the right-hand picture with the same 20.
constexpr int PROFILE_WIDTH = (COLUMN - 20) / 2;
constexpr int PROFILE_HEIGHT = 230;
constexpr std::size_t WIDE_PROFILES_UP_TO = 4;
// Longer than this, time axes count hours instead of minutes.
constexpr double HOURS_AXIS_FROM_S = 3 * 3600.0;

// The divisor turns seconds into the unit the label names. Whatever is plotted against time must
// be divided by it, or it would not line up with the axis.
struct TimeAxis {
    double divisor = 60.0;
    QString label = "minutes from the first record";
};

TimeAxis timeAxis(const SurveyReport& r)
{
    // A survey of exactly three hours still counts in minutes, up to 180; one second more switches
    // to hours.
    if (r.spanSeconds > HOURS_AXIS_FROM_S)
        return {3600.0, "hours from the first record"};
    return {};
}

// Rounding to whole seconds comes first so that it carries into the minutes: 59.6 becomes
// "0:01:00" and not "0:00:60". Hours are neither padded nor wrapped at 24, so 3725 gives "1:02:05"
// and 90000 gives "25:00:00".
QString clock(double seconds)
{
    const long s = std::lround(seconds);
    return QString("%1:%2:%3").arg(s / 3600).arg((s / 60) % 60, 2, 10, QChar('0')).arg(s % 60, 2, 10, QChar('0'));
}

// Converts start and length into start and end in axis units: a span starting at 120 s and lasting
// 60 s becomes (2, 3) on a minutes axis.
std::vector<std::pair<double, double>> spansOf(const std::vector<ReportSpan>& spans, double divisor)
{
    std::vector<std::pair<double, double>> out;
    for (const ReportSpan& s : spans)
        out.emplace_back(s.start / divisor, (s.start + s.seconds) / divisor);
    return out;
}

} // namespace

// Draws the plots in a fixed order, reusing one as the template for the next where they share an
// axis. The map is handed in ready made and is just passed on; gridMap, gridNote and gridPage are
// not set here.
ReportPictures drawReportPictures(const SurveyReport& r, QImage map, std::string mapNote)
{
    ReportPictures out;
    out.map = std::move(map);
    out.mapNote = std::move(mapNote);
    const TimeAxis axis = timeAxis(r);
    // The time plots share this range so that they can be compared one above the other. At least
    // one second is taken, because a report without duration would give an axis of zero width.
    const std::pair<double, double> span{0.0, std::max(r.spanSeconds, 1.0) / axis.divisor};

    Plot speeds;
    speeds.title = "Speed over the ground (moving time by speed)";
    speeds.xLabel = "speed, m/s";
    speeds.yLabel = "minutes";
    speeds.bars = true;
    speeds.barWidth = r.speeds.binWidth;
    Series bins{{}, BLUE, "", false, false};
    // Bin i is placed at i times the bin width, and its seconds are turned into minutes to match
    // the y label.
    for (std::size_t i = 0; i < r.speeds.secs.size(); ++i)
        bins.points.emplace_back(i * r.speeds.binWidth, r.speeds.secs[i] / 60.0);
    speeds.series.push_back(bins);
    // A target of 0 means that none is known, the same test reportTexts uses, so the mark and the
    // sentence about it appear together.
    if (r.speedTarget > 0.0) {
        speeds.marks.push_back(r.speedTarget);
        speeds.markColour = RED;
        speeds.markName = QString("target %1 m/s").arg(r.speedTarget, 0, 'f', 2);
    }
    // Starts at one minute so that an empty histogram still has a height, then grows to 8 % above
    // the tallest bar: 50 minutes give an axis up to 54.
    speeds.yRange = std::make_pair(0.0, 1.0);
    for (const QPointF& pt : bins.points)
        speeds.yRange->second = std::max(speeds.yRange->second, pt.y() * 1.08);
    out.speeds = drawPlot(speeds, {COLUMN, PLOT_HEIGHT + 30});

    const Band gaps{spansOf(r.gpsGaps, axis.divisor), QColor(255, 200, 200),
                    QString("gap > %1 s").arg(r.gapLimitS, 0, 'f', 0)};
    Series quality{{}, BLUE, "", true, false};
    Series satellites{{}, GREEN, "", true, false};
    Series dilution{{}, ORANGE, "", false, false};
    // The gap limit is in seconds while the points are in axis units, so it needs the same divisor
    // as they do.
    quality.breakGap = satellites.breakGap = dilution.breakGap = r.gapLimitS / axis.divisor;
    for (const ReportFix& f : r.fixes) {
        const double t = f.t / axis.divisor;
        quality.points.emplace_back(t, f.quality);
        satellites.points.emplace_back(t, f.satellites);
        // Dilution is optional in a fix. A fix without it adds no point, so this curve can have
        // fewer points than the other two.
        if (f.dilution)
            dilution.points.emplace_back(t, *f.dilution);
    }
    Plot q;
    q.title = "GPS fix quality (0 none, 1 GPS, 2 DGPS, 4 RTK fixed, 5 RTK float)";
    q.xLabel = axis.label;
    q.yLabel = "quality";
    q.series.push_back(quality);
    q.bands.push_back(gaps);
    q.xRange = span;
    // The margin of 0.3 on both sides keeps the levels 0 and 6 off the plot's frame.
    q.yRange = std::make_pair(-0.3, 6.3);
    out.fixQuality = drawPlot(q, {COLUMN, PLOT_HEIGHT});
    // Copying the quality plot carries over its time axis and gap bands. What differs must be
    // replaced afterwards, the series above all, or the quality curve would appear here too.
    Plot s = q;
    s.title = "Satellites in use";
    s.yLabel = "satellites";
    s.series = {satellites};
    s.yRange = std::make_pair(0.0, 4.0);
    // The axis runs to at least 4 and otherwise one above the highest count, so 12 satellites give
    // 0 to 13.
    for (const QPointF& pt : satellites.points)
        s.yRange->second = std::max(s.yRange->second, pt.y() + 1.0);
    out.satellites = drawPlot(s, {COLUMN, PLOT_HEIGHT});
    Plot d = q;
    d.title = "Dilution of precision, as the data kind gives it";
    d.yLabel = "dilution";
    d.series = {dilution};
    // Drops the quality range that came with the copy, leaving the dilution plot without a fixed y
    // range.
    d.yRange.reset();
    out.dilution = drawPlot(d, {COLUMN, PLOT_HEIGHT});

    Plot b;
    b.title = "Instrument breaks and reconnections, GPS breaks";
    b.xLabel = axis.label;
    // This strip has no measured quantity, only bands and marks along the time axis, so the y axis
    // is turned off and its range is just a nominal 0 to 1.
    b.yAxis = false;
    b.xRange = span;
    b.yRange = std::make_pair(0.0, 1.0);
    b.bands.push_back({spansOf(r.instrumentBreaks, axis.divisor), RED, "instrument break"});
    b.bands.push_back({spansOf(r.gpsBreaks, axis.divisor), ORANGE, "GPS break"});
    for (double t : r.reconnections)
        b.marks.push_back(t / axis.divisor);
    b.markColour = GREEN;
    b.markName = "reconnection";
    out.breaks = drawPlot(b, {COLUMN, STRIP_HEIGHT});

    // Without battery frames out.battery stays a null image. PageFlow::image skips such an image
    // and writeReportHtml tests for it.
    if (!r.battery.empty()) {
        Plot v;
        v.title = "Battery";
        v.xLabel = axis.label;
        v.yLabel = "volts";
        Series one{{}, BLUE, "level 1", false, false};
        Series two{{}, ORANGE, "level 2", false, false};
        for (const ReportBattery& e : r.battery) {
            one.points.emplace_back(e.t / axis.divisor, e.level1);
            two.points.emplace_back(e.t / axis.divisor, e.level2);
        }
        // A single frame gives one point per curve, which no line can show, so dots are switched
        // on.
        if (r.battery.size() == 1) {
            one.dots = true;
            two.dots = true;
        }
        v.series = {one, two};
        v.xRange = span;
        out.battery = drawPlot(v, {COLUMN, PLOT_HEIGHT});
    }

    // Lines are counted before any is drawn because the count settles one size for the whole set:
    // four profiles get the full column, five go to the half width. The test must match the one
    // that skips lines in the loop below.
    std::size_t drawn = 0;
    for (const ReportLine& line : r.lines)
        drawn += line.profile.size() >= 2 ? 1 : 0;
    // A few lines get the whole column each; more go two to a row.
    const QSize profileSize =
        drawn <= WIDE_PROFILES_UP_TO ? QSize(COLUMN, PLOT_HEIGHT) : QSize(PROFILE_WIDTH, PROFILE_HEIGHT);
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        const ReportLine& line = r.lines[i];
        if (line.profile.size() < 2)
            continue;
        Plot pr;
        pr.title = QString("Line %1").arg(QString::fromStdString(line.name));
        pr.xLabel = "metres along the line";
        pr.yLabel = r.inphaseProfiles ? "inphase, ppt" : "conductivity, mS/m";
        Series values{{}, BLUE, "", false, false};
        // Four points a pixel column at most: the same picture, a path a day's line does not swell.
        for (const ProfilePoint& pt : profileForColumns(line.profile, 2 * profileSize.width()))
            values.points.emplace_back(pt.distance, pt.value);
        pr.series.push_back(std::move(values));
        // The range comes from the full profile and not from the thinned points, so thinning
        // cannot shorten the axis.
        pr.xRange = std::make_pair(line.profile.front().distance, line.profile.back().distance);
        out.profiles.push_back(drawPlot(pr, profileSize));
        out.profileLines.push_back(i);
    }
    return out;
}

// Builds the sentence piece by piece in one reused buffer, appending each piece before the next
// overwrites it. A result may read "Inverse distance, radius 5 m, cell 1 m (line spacing 4.00 m),
// blanked beyond 2.00 m from the readings". Convergence is mentioned for the surface method alone.
std::string gridFactsLine(const GridOutcome& grid, const GridOptions& options, const std::string& unit)
{
    char text[320];
    const int used =
        options.method == GridMethod::Surface
            ? std::snprintf(text, sizeof text, "Splines in tension %.2f", options.surface.tension)
            : std::snprintf(text, sizeof text, "Inverse distance, radius %g %s", grid.idwRadius, unit.c_str());
    std::string line(text, static_cast<std::size_t>(std::max(used, 0)));
    std::snprintf(text, sizeof text, ", cell %g %s", grid.grid.nodes.cell, unit.c_str());
    line += text;
    if (grid.lineSpacing > 0.0) {
        std::snprintf(text, sizeof text, " (line spacing %.2f %s)", grid.lineSpacing, unit.c_str());
        line += text;
    }
    line += ", ";
    // A blanking distance that is infinite or not a number stands for no blanking.
    if (std::isfinite(grid.blank))
        std::snprintf(text, sizeof text, "blanked beyond %.2f %s from the readings", grid.blank, unit.c_str());
    else
        std::snprintf(text, sizeof text, "not blanked");
    line += text;
    if (options.method == GridMethod::Surface) {
        if (grid.surface.converged)
            std::snprintf(text, sizeof text, "; the surface converged (%d iterations)", grid.surface.iterations);
        else
            std::snprintf(text, sizeof text,
                          "; the surface did not converge (stopped after %d iterations, last change %.3g)",
                          grid.surface.iterations, grid.surface.lastChange);
        line += text;
    }
    return line;
}

// Makes plain, unescaped sentences, grouped by the section they belong to. The HTML writer escapes
// them itself, so no markup may be put in here.
ReportTexts reportTexts(const SurveyReport& r, const QString& fileName)
{
    ReportTexts t;
    t.title = QString("Survey report: %1").arg(fileName);
    t.facts.push_back(QString("%1 of survey, %2 lines, %3 readings (%4 with a place)")
                          .arg(clock(r.spanSeconds))
                          .arg(r.lines.size())
                          .arg(r.readings)
                          .arg(r.positioned));
    // The report holds shares as fractions from which the text makes per cent: an overTargetShare
    // of 0.125 is printed as 12.5.
    if (r.speedTarget > 0.0)
        t.facts.push_back(QString("Speed target %1 m/s: %2 m between readings at a reading period of %3 s (%4); "
                                  "%5 % of the moving time was faster")
                              .arg(r.speedTarget, 0, 'f', 2)
                              .arg(REPORT_TARGET_SPACING_M, 0, 'f', 1)
                              .arg(r.readingPeriod, 0, 'f', 3)
                              .arg(r.periodFromHeader ? "from the file header" : "median interval of the readings")
                              .arg(100.0 * r.overTargetShare, 0, 'f', 1));
    else
        t.facts.push_back("No speed target: the file gives no reading period");
    long fixesValid = 0;
    for (const ReportFix& f : r.fixes)
        fixesValid += f.valid ? 1 : 0;
    t.facts.push_back(QString("%1 position sentences, %2 valid fixes; longest GPS gap %3 s")
                          .arg(r.fixes.size())
                          .arg(fixesValid)
                          .arg(r.longestGapS, 0, 'f', 1));
    t.facts.push_back(QString("%1 instrument breaks, %2 reconnections, %3 GPS breaks")
                          .arg(r.instrumentBreaks.size())
                          .arg(r.reconnections.size())
                          .arg(r.gpsBreaks.size()));
    for (const std::string& w : r.warnings)
        t.facts.push_back(QString("Damage: %1").arg(QString::fromStdString(w)));

    const QString unit = r.coverage.metres ? "m²" : "square map units";
    t.coverage.push_back(QString("Area swept by the swath bars: %1 %2 over %3 bars (overlapping passes count each "
                                 "time they are swept)")
                             .arg(r.coverage.sweptArea, 0, 'f', 0)
                             .arg(unit)
                             .arg(r.coverage.bars));
    // A covered area is stated from two bars on; with fewer, the swept area above stands alone.
    if (r.coverage.bars > 1)
        t.coverage.push_back(QString("Covered: %1 %2, %3 % of the convex hull of the swath; coverage holes left "
                                     "open: %4")
                                 .arg(r.coverage.coveredArea, 0, 'f', 0)
                                 .arg(unit)
                                 .arg(100.0 * r.coverage.coveredShare, 0, 'f', 1)
                                 .arg(r.coverage.holesOpen) +
                             (r.coverage.holesOpen > 0 ? " (hatched in brown on the map)" : ""));
    // If the check was not made, nothing is said at all, which keeps "not checked" apart from
    // "never".
    if (r.coverage.gpsPoorChecked) {
        double longest = 0.0;
        for (const ReportSpan& s : r.coverage.gpsPoor)
            longest = std::max(longest, s.seconds);
        t.coverage.push_back(
            r.coverage.gpsPoor.empty()
                ? QString("GPS below the warning mask for %1 s or longer: never").arg(r.coverage.gpsPoorTime)
                : QString("GPS below the warning mask for %1 s or longer: %2 stretch(es), the longest %3 s (dashed in "
                          "black on the map)")
                      .arg(r.coverage.gpsPoorTime)
                      .arg(r.coverage.gpsPoor.size())
                      .arg(longest, 0, 'f', 0));
    }
    if (r.coverage.qcEvents.empty())
        t.coverage.push_back("QC events in the file: none");
    for (const auto& [text, count] : r.coverage.qcEvents)
        t.coverage.push_back(QString("QC event \"%1\": %2").arg(QString::fromStdString(text)).arg(count));

    t.gps.push_back(
        QString("Gaps longer than %1 s between valid fixes: %2").arg(r.gapLimitS, 0, 'f', 0).arg(r.gpsGaps.size()));
    // Each list below is cut at ten entries. For GPS gaps and instrument breaks a closing line
    // gives the rest, so 13 gaps end with "and 3 more". Reconnections and GPS breaks stop without
    // such a line; their totals stand in the facts.
    const std::size_t shown = 10;
    for (std::size_t i = 0; i < r.gpsGaps.size() && i < shown; ++i)
        t.gps.push_back(QString("  at %1, %2 s").arg(clock(r.gpsGaps[i].start)).arg(r.gpsGaps[i].seconds, 0, 'f', 1));
    if (r.gpsGaps.size() > shown)
        t.gps.push_back(QString("  and %1 more").arg(r.gpsGaps.size() - shown));

    for (std::size_t i = 0; i < r.instrumentBreaks.size() && i < shown; ++i)
        t.breaks.push_back(QString("Instrument break at %1, %2 s (%3 break events)")
                               .arg(clock(r.instrumentBreaks[i].start))
                               .arg(r.instrumentBreaks[i].seconds + 0.3, 0, 'f', 1)
                               .arg(r.instrumentBreaks[i].events));
    if (r.instrumentBreaks.size() > shown)
        t.breaks.push_back(QString("and %1 more instrument breaks").arg(r.instrumentBreaks.size() - shown));
    for (std::size_t i = 0; i < r.reconnections.size() && i < shown; ++i)
        t.breaks.push_back(QString("Reconnected at %1").arg(clock(r.reconnections[i])));
    for (std::size_t i = 0; i < r.gpsBreaks.size() && i < shown; ++i)
        t.breaks.push_back(QString("GPS break at %1").arg(clock(r.gpsBreaks[i].start)));
    // Reached with an empty list only if there were no instrument breaks, reconnections or GPS
    // breaks, since each kind adds at least one line when present.
    if (t.breaks.empty())
        t.breaks.push_back("No instrument or GPS breaks");

    if (r.battery.empty()) {
        t.battery.push_back("No battery frames in the file");
    } else {
        // One range covers both levels: frames of 12.1/11.8 and 11.9/11.5 give 11.5 to 12.1.
        // front() and back() need the non-empty list that this branch guarantees.
        double lo = r.battery.front().level1, hi = lo;
        for (const ReportBattery& b : r.battery) {
            lo = std::min({lo, b.level1, b.level2});
            hi = std::max({hi, b.level1, b.level2});
        }
        t.battery.push_back(QString("%1 battery frames, %2 to %3 V; last %4 V and %5 V")
                                .arg(r.battery.size())
                                .arg(lo, 0, 'f', 1)
                                .arg(hi, 0, 'f', 1)
                                .arg(r.battery.back().level1, 0, 'f', 1)
                                .arg(r.battery.back().level2, 0, 'f', 1));
    }

    // The order of these six titles must match the cells of each row below and the six column
    // widths in PageFlow::table.
    t.lineHeader = {"Line", "Length m", "Duration", "Mean speed m/s", "Readings per m", "Over target"};
    for (const ReportLine& l : r.lines)
        t.lineRows.push_back({QString::fromStdString(l.name.empty() ? "(none)" : l.name),
                              QString::number(l.lengthM, 'f', 1), clock(l.durationS),
                              QString::number(l.meanSpeed, 'f', 2), QString::number(l.readingsPerMetre, 'f', 2),
                              QString("%1 %").arg(100.0 * l.overTargetShare, 0, 'f', 1)});
    return t;
}

namespace {

// Top-to-bottom layout of the PDF's pages.
class PageFlow {
public:
    PageFlow(QPdfWriter& writer, QPainter& painter) : writer_(writer), p_(painter)
    {
        // Read once from the painter, so page size, resolution and margins have to be set on the
        // writer before painting begins.
        bottom_ = painter.viewport().height() - MARGIN;
    }
    int pages() const { return pages_; }

    // Breaks the page if the block would pass the bottom margin. A block taller than a whole page
    // gets a fresh page at most and then runs over, as nothing is split here. Callers ask before
    // drawing, since y_ may jump back to the top.
    void need(int height)
    {
        if (y_ + height > bottom_)
            newPage();
    }
    void newPage()
    {
        writer_.newPage();
        ++pages_;
        y_ = MARGIN;
    }
    void title(const QString& text)
    {
        p_.setFont(reportFont(30, true));
        p_.setPen(INK);
        p_.drawText(QRect(MARGIN, y_, COLUMN, 44), Qt::AlignLeft | Qt::AlignVCenter, text);
        y_ += 54;
    }
    void heading(const QString& text)
    {
        // Asks for its own 40 pixels and 60 more, so that a heading does not end up alone at the
        // foot of a page.
        need(40 + 60);
        p_.setFont(reportFont(22, true));
        p_.setPen(INK);
        p_.drawText(QRect(MARGIN, y_, COLUMN, 34), Qt::AlignLeft | Qt::AlignVCenter, text);
        y_ += 40;
    }
    void text(const QString& line)
    {
        need(24);
        p_.setFont(reportFont(16));
        p_.setPen(INK);
        p_.drawText(QRect(MARGIN, y_, COLUMN, 24), Qt::AlignLeft | Qt::AlignVCenter, line);
        y_ += 24;
    }
    // A line too long for the column goes on over as many as it needs.
    void paragraph(const QString& text)
    {
        // The font has to be set before measuring, because fontMetrics() answers for the painter's
        // current font. The box is measured in a practically endless height with the same width
        // and wrapping as the drawing, and an empty text still takes one line of 24.
        p_.setFont(reportFont(16));
        const QRect box = p_.fontMetrics().boundingRect(QRect(MARGIN, 0, COLUMN, 100000), Qt::TextWordWrap, text);
        const int height = std::max(box.height(), 24);
        need(height);
        p_.setPen(INK);
        p_.drawText(QRect(MARGIN, y_, COLUMN, height), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
        y_ += height;
    }
    // A map under its heading with its note, kept on one page.
    void map(const QString& heading, const QImage& picture, const std::string& note)
    {
        // Reserves heading, picture with its space below, and one line of note in a single step,
        // so that the calls that follow find room on the same page. The scaled height is used, as
        // that is what image() draws.
        need(40 + (picture.isNull() ? 0 : shownSize(picture).height() + 12) + 24);
        this->heading(heading);
        image(picture);
        paragraph(QString::fromStdString(note));
    }
    void gap(int pixels) { y_ += pixels; }
    static QSize shownSize(const QImage& image)
    {
        // Shrinks to the column but never enlarges: 2200 x 1000 becomes 1100 x 500, while 540 x
        // 230 stays. The huge height leaves the width as the deciding limit.
        const QSize size = image.size();
        return size.width() > COLUMN ? size.scaled(COLUMN, 100000, Qt::KeepAspectRatio) : size;
    }
    // With advance false y_ stays where it is, so the next picture can be set beside this one. A
    // null image draws nothing and takes no space.
    void image(const QImage& image, int x = MARGIN, bool advance = true)
    {
        if (image.isNull())
            return;
        const QSize size = shownSize(image);
        need(size.height());
        p_.drawImage(QRect(QPoint(x, y_), size), image);
        if (advance)
            y_ += size.height() + 12;
    }
    void table(const std::vector<QString>& header, const std::vector<std::vector<QString>>& rows)
    {
        const int rowHeight = 26;
        const int widths[] = {260, 160, 160, 200, 180, 160};
        // Draws the cells, moves down and rules a line under the row. The pen is set back to INK
        // because the next row's text uses whatever pen is current. Cells beyond the last width
        // are dropped.
        auto drawRow = [&](const std::vector<QString>& cells, bool bold) {
            p_.setFont(reportFont(16, bold));
            int x = MARGIN;
            for (std::size_t i = 0; i < cells.size() && i < std::size(widths); ++i) {
                const int align = i == 0 ? Qt::AlignLeft : Qt::AlignRight;
                p_.drawText(QRect(x + 4, y_, widths[i] - 8, rowHeight), align | Qt::AlignVCenter, cells[i]);
                x += widths[i];
            }
            y_ += rowHeight;
            p_.setPen(GRID);
            p_.drawLine(MARGIN, y_, MARGIN + COLUMN, y_);
            p_.setPen(INK);
        };
        // Room for two rows keeps the header together with the first row of data.
        need(rowHeight * 2);
        drawRow(header, true);
        for (const auto& row : rows) {
            // Tested here instead of through need(), because the header must be repeated after a
            // break and need() does not tell whether one happened.
            if (y_ + rowHeight > bottom_) {
                newPage();
                drawRow(header, true);
            }
            drawRow(row, false);
        }
        y_ += 12;
    }
    int y() const { return y_; }

private:
    QPdfWriter& writer_;
    QPainter& p_;
    // The painter already stands on the first page when the flow begins, so the count starts at 1
    // and newPage() is for the pages after it.
    int y_ = MARGIN;
    int bottom_ = 0;
    int pages_ = 1;
};

// Embeds the picture as base64 PNG in the tag itself, so the HTML needs no image files beside it.
QString imageTag(const QImage& image, const QString& alt)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString("<img alt=\"%1\" src=\"data:image/png;base64,%2\">\n")
        .arg(alt.toHtmlEscaped(), QString::fromLatin1(png.toBase64()));
}

QString paragraphs(const std::vector<QString>& lines)
{
    QString html;
    for (const QString& l : lines)
        html += "<p>" + l.toHtmlEscaped() + "</p>\n";
    return html;
}

} // namespace

// Returns the number of pages, or 0 with error set if the file could not be begun or finished.
int writeReportPdf(const QString& path, const ReportTexts& texts, const ReportPictures& pictures, QString& error)
{
    QPdfWriter writer(path);
    // Size, resolution and zero margins come before begin(): PageFlow takes its coordinates from
    // the full page and applies MARGIN on its own.
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(PAGE_DPI);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(texts.title);
    writer.setCreator("z31 report");
    QPainter painter;
    if (!painter.begin(&writer)) {
        error = "cannot write the file";
        return 0;
    }
    PageFlow flow(writer, painter);
    flow.title(texts.title);
    for (const QString& f : texts.facts)
        flow.text(f);
    flow.gap(10);
    // The gridded map first, what the day's ground looks like; the swaths
    // after the coverage, on the next page as a rule.
    if (pictures.gridPage) {
        flow.map("Gridded map", pictures.gridMap, pictures.gridNote);
        flow.gap(10);
    } else {
        flow.map("Swath map", pictures.map, pictures.mapNote);
        flow.gap(10);
    }
    flow.heading("Coverage");
    for (const QString& c : texts.coverage)
        flow.text(c);
    if (pictures.gridPage) {
        flow.gap(10);
        flow.map("Swath map", pictures.map, pictures.mapNote);
    }

    // Starts a page outright, whatever room is left, so the line table begins at the top.
    flow.newPage();
    flow.heading("Lines");
    flow.table(texts.lineHeader, texts.lineRows);
    flow.heading("Speed");
    flow.image(pictures.speeds);

    flow.newPage();
    flow.heading("GPS quality");
    flow.image(pictures.fixQuality);
    flow.image(pictures.satellites);
    flow.image(pictures.dilution);
    for (const QString& g : texts.gps)
        flow.text(g);
    flow.heading("Instrument breaks and reconnections");
    flow.image(pictures.breaks);
    for (const QString& b : texts.breaks)
        flow.text(b);
    flow.heading("Battery");
    flow.image(pictures.battery);
    for (const QString& b : texts.battery)
        flow.text(b);

    if (!pictures.profiles.empty()) {
        flow.newPage();
        flow.heading("Profiles");
        // The first picture speaks for the rest, as drawReportPictures asks for one size for the
        // whole set. Just one of the two loops below runs.
        const bool wide = pictures.profiles.front().width() > PROFILE_WIDTH;
        for (std::size_t i = 0; i < pictures.profiles.size() && wide; ++i)
            flow.image(pictures.profiles[i]);
        for (std::size_t i = 0; i < pictures.profiles.size() && !wide; i += 2) {
            flow.need(PROFILE_HEIGHT);
            // The left picture holds y_ for its neighbour, and the right one then moves the row
            // down. With five profiles the fifth has no neighbour and must advance by itself, or
            // what follows would be drawn over it.
            flow.image(pictures.profiles[i], MARGIN, i + 1 >= pictures.profiles.size());
            if (i + 1 < pictures.profiles.size())
                flow.image(pictures.profiles[i + 1], MARGIN + PROFILE_WIDTH + 20);
        }
    }
    const int pages = flow.pages();
    // Finishing can fail even after the pages were drawn, so success is reported only once end()
    // has agreed.
    if (!painter.end()) {
        error = "cannot finish the file";
        return 0;
    }
    return pages;
}

// Composes the whole page in memory and writes it in one go, so an existing file is not touched
// until the content is complete. Returns false with the file's error text if opening or writing
// fails.
bool writeReportHtml(const QString& path, const ReportTexts& texts, const ReportPictures& pictures, QString& error)
{
    QString html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + texts.title.toHtmlEscaped() +
                   "</title>\n<style>body{font-family:sans-serif;max-width:1150px;margin:2em auto;color:#282828}"
                   "table{border-collapse:collapse}td,th{padding:4px 12px;border-bottom:1px solid #ddd}"
                   "td{text-align:right}td:first-child,th:first-child{text-align:left}img{max-width:100%}"
                   "</style></head><body>\n";
    html += "<h1>" + texts.title.toHtmlEscaped() + "</h1>\n" + paragraphs(texts.facts);
    // The note is written even when the picture is null, so it can still explain why there is no
    // map.
    const auto mapSection = [](const QString& heading, const QImage& picture, const QString& alt,
                               const std::string& note) {
        QString section = "<h2>" + heading + "</h2>\n";
        if (!picture.isNull())
            section += imageTag(picture, alt);
        return section + "<p>" + QString::fromStdString(note).toHtmlEscaped() + "</p>\n";
    };
    // Built ahead because its place varies: before the coverage when it is the only map, after it
    // when the gridded map leads, as in the PDF.
    const QString swaths = mapSection("Swath map", pictures.map, "map", pictures.mapNote);
    if (pictures.gridPage)
        html += mapSection("Gridded map", pictures.gridMap, "gridded map", pictures.gridNote);
    else
        html += swaths;
    html += "<h2>Coverage</h2>\n" + paragraphs(texts.coverage);
    if (pictures.gridPage)
        html += swaths;
    html += "<h2>Lines</h2>\n<table>\n<tr>";
    for (const QString& h : texts.lineHeader)
        html += "<th>" + h.toHtmlEscaped() + "</th>";
    html += "</tr>\n";
    for (const auto& row : texts.lineRows) {
        html += "<tr>";
        for (const QString& c : row)
            html += "<td>" + c.toHtmlEscaped() + "</td>";
        html += "</tr>\n";
    }
    html += "</table>\n<h2>Speed</h2>\n" + imageTag(pictures.speeds, "speed histogram");
    html += "<h2>GPS quality</h2>\n" + imageTag(pictures.fixQuality, "fix quality") +
            imageTag(pictures.satellites, "satellites") + imageTag(pictures.dilution, "dilution") +
            paragraphs(texts.gps);
    html += "<h2>Instrument breaks and reconnections</h2>\n" + imageTag(pictures.breaks, "breaks") +
            paragraphs(texts.breaks);
    html += "<h2>Battery</h2>\n";
    // imageTag writes a tag for whatever it is given, so the test for a missing battery plot has
    // to be made here.
    if (!pictures.battery.isNull())
        html += imageTag(pictures.battery, "battery");
    html += paragraphs(texts.battery);
    if (!pictures.profiles.empty()) {
        html += "<h2>Profiles</h2>\n<div class=\"profiles\">\n";
        for (const QImage& p : pictures.profiles)
            html += imageTag(p, "profile");
        html += "</div>\n";
    }
    html += "</body></html>\n";

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = file.errorString();
        return false;
    }
    const QByteArray bytes = html.toUtf8();
    // A short write counts as a failure. The flush pushes out buffered data while the error can
    // still be reported; left to the file's destructor, it would go unnoticed.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace z31
