// A survey file as a picture: files written through the engine's live path
// rendered in process and by `z31 render`, and the files it must refuse.
#include "map/ui/SurveyPicture.h"

#include "UiTestSupport.h"

#include "map/FileGpsPoor.h"
#include "platform/ui/GdiPainter.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace z31 {
namespace {

class SurveyPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ensureGuiApplication();
        dir = test::testFolder();
        setDefaults(config);
        config.gpsOffsetX = 0.0;
        config.gpsOffsetY = 0.0;
        recomputeDerived(config);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // A line walked east from the origin: `fixes` moving fixes 1 unit apart,
    // each interval with three readings of `mSm`.
    std::filesystem::path eastLine(const std::string& name, int fixes, double mSm = 55.0)
    {
        const std::filesystem::path path = dir / name;
        test::LiveSurvey survey(path, config, 802);
        survey.fix(0.0, 0.0);
        survey.go();
        for (int i = 1; i <= fixes; ++i) {
            for (int r = 0; r < 3; ++r)
                survey.reading(mSm);
            survey.fix(i, 0.0);
        }
        EXPECT_TRUE(survey.file.close());
        return path;
    }

    struct Run {
        int exitCode = -1;
        std::string errors;
        std::string output;
    };
    Run render(const QStringList& args) { return tool(QStringList{"render"} + args); }
    Run tool(const QStringList& args)
    {
        QProcess z31;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZANDOR31_HOME", QString::fromStdString((dir / "home").string()));
        z31.setProcessEnvironment(env);
        z31.start(Z31_TOOL, args);
        EXPECT_TRUE(z31.waitForFinished(60000));
        return {z31.exitStatus() == QProcess::NormalExit ? z31.exitCode() : -1,
                z31.readAllStandardError().toStdString(), z31.readAllStandardOutput().toStdString()};
    }
    static QString q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

    std::filesystem::path dir;
    SurveyConfig config;
};

// Pixels of one colour, as drawn or ANDed over a grid line, and their bounding box.
struct ColourSpread {
    int count = 0;
    QRect box;
};
ColourSpread spreadOf(const QImage& image, QRgb colour)
{
    const QRgb overGrid = colour & 0xFFC0C0C0u;
    ColourSpread s;
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QRgb p = image.pixel(x, y) | 0xFF000000u; p == colour || p == overGrid) {
                ++s.count;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    s.box = QRect(QPoint(left, top), QPoint(right, bottom));
    return s;
}

TEST_F(SurveyPictureTest, AFileAtFitAllShowsItsColourBandCentredInTheWindow)
{
    const std::filesystem::path file = eastLine("EAST.T31", 20);
    SurveyPictureOptions options;
    options.windowWidth = 402; // tiles of 400 pixels
    const SurveyPicture p = renderSurveyPicture(file, config, options);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_TRUE(p.warnings.empty());
    EXPECT_EQ(p.image.size(), QSize(402 + PICTURE_LEGEND_WIDTH, 402));
    EXPECT_EQ(p.colourMapView, 1);
    EXPECT_EQ(p.replay.filledBands, 19);

    // Fit all of a 20-unit line (bars reach 0.5 beyond it north and south):
    // trunc((20 + 0.5) * 1.1 + 10) = 32 units across 400 pixels.
    EXPECT_EQ(p.mapSize, 32);
    const double ppu = 400.0 / 32;
    // 55 mS/m is class 5 of the 0..500 scale; the band runs 19 units east,
    // 1 unit wide, and sits in the middle of the window.
    const ColourSpread band = spreadOf(p.mapWindow, qtColour(COLOUR_RAMP[5]));
    EXPECT_NEAR(band.box.width(), 19 * ppu, 4.0);
    EXPECT_NEAR(band.box.height(), 1 * ppu, 4.0);
    EXPECT_NEAR(band.box.center().x(), 200, 8);
    EXPECT_NEAR(band.box.center().y(), 200, 8);
    EXPECT_GT(band.count, 0.9 * band.box.width() * band.box.height()) << "a continuous band";
    EXPECT_EQ(test::colouredPixels(p.mapWindow), band.count) << "no other colour on the map";

    // The legend beside it shows the ramp.
    EXPECT_GT(spreadOf(p.image.copy(402, 0, PICTURE_LEGEND_WIDTH, 402), qtColour(COLOUR_RAMP[49])).count, 20);
    EXPECT_EQ(p.tiles, 4u); // only the shown tiles are kept
}

// A coverage hole given in map units is outlined and hatched in brown where
// the map shows that ground: 2 units north of the line, 4 units of it.
TEST_F(SurveyPictureTest, HolesAreHatchedInBrownWhereTheyLie)
{
    const std::filesystem::path file = eastLine("HOLE.T31", 20);
    SurveyPictureOptions options;
    options.windowWidth = 402;
    const SurveyPicture plain = renderSurveyPicture(file, config, options);
    ASSERT_TRUE(plain.ok) << plain.error;
    options.holes = {{test::ORIGIN_E + 8.0, test::ORIGIN_N + 2.0, test::ORIGIN_E + 12.0, test::ORIGIN_N + 3.0}};
    const SurveyPicture holed = renderSurveyPicture(file, config, options);
    ASSERT_TRUE(holed.ok) << holed.error;

    const QRgb brown = qRgb(128, 64, 0);
    EXPECT_EQ(spreadOf(plain.mapWindow, brown).count, 0);
    const ColourSpread hole = spreadOf(holed.mapWindow, brown);
    ASSERT_GT(hole.count, 20);
    const double ppu = 400.0 / holed.mapSize;
    const ColourSpread band = spreadOf(holed.mapWindow, qtColour(COLOUR_RAMP[5]));
    EXPECT_NEAR(hole.box.width(), 4 * ppu, 4.0);
    // The band ends at the last fix, unit 20.
    EXPECT_NEAR(hole.box.center().x(), band.box.right() - 10 * ppu, 6.0) << "over units 8 to 12 of the line";
    EXPECT_LT(hole.box.bottom(), band.box.top()) << "north of the band";
}

TEST_F(SurveyPictureTest, ViewsAndAGivenMapSize)
{
    const std::filesystem::path file = eastLine("VIEWS.T31", 12);
    SurveyPictureOptions options;
    options.windowWidth = 402;
    options.mapSize = 100; // 4 pixels per unit
    options.colourMapView = 0;
    config.positionSize = 5; // 2-pixel bars
    const SurveyPicture positions = renderSurveyPicture(file, config, options);
    ASSERT_TRUE(positions.ok) << positions.error;
    EXPECT_EQ(positions.mapSize, 100);
    EXPECT_EQ(positions.replay.markedBars, 12); // "{0" at the first moving fix
    const ColourSpread bars = spreadOf(positions.mapWindow, qtColour(config.positionColour));
    EXPECT_NEAR(bars.box.width(), 12 * 4, 4);
    EXPECT_EQ(test::colouredPixels(positions.mapWindow), bars.count);

    // Inphase: the frames' 0.3 ppt is class 25 of the -25..25 scale.
    options.colourMapView = 2;
    const SurveyPicture inphase = renderSurveyPicture(file, config, options);
    ASSERT_TRUE(inphase.ok);
    EXPECT_GT(spreadOf(inphase.mapWindow, qtColour(COLOUR_RAMP[25])).count, 12 * 4 * 3);

    // Keeping every tile changes nothing on the picture.
    options.keepAllTiles = true;
    const SurveyPicture kept = renderSurveyPicture(file, config, options);
    EXPECT_EQ(kept.image, inphase.image);
}

// A 400-unit line at fit all: 450 units on 400 px, where the settings' 2-unit
// grid would be 1.8 px apart. The picture takes 50 units (44.4 px), lines on
// whole multiples of 50 of the file's own coordinates, each labelled, in the
// unit of the file's header.
TEST_F(SurveyPictureTest, TheGridIsReadableAndLabelledInTheFilesUnits)
{
    struct Case {
        int mapUnits;
        std::optional<double> asked;
        double interval;
        const char* text;
    };
    const Case cases[] = {
        {MAP_UNITS_METRES, std::nullopt, 50.0, "50 m"},
        {MAP_UNITS_FEET, std::nullopt, 50.0, "50 ft"},
        {MAP_UNITS_US_SURVEY_FEET, std::nullopt, 50.0, "50 US-ft"},
        {MAP_UNITS_METRES, 20.0, 20.0, "20 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        config.mapUnits = c.mapUnits;
        config.gridInterval = 2.0;
        const std::filesystem::path file = eastLine("LONG" + std::to_string(c.mapUnits) + ".T31", 400);
        config.mapUnits = MAP_UNITS_METRES; // the header's units count, not the settings'
        SurveyPictureOptions options;
        options.windowWidth = 402;
        options.gridInterval = c.asked;
        const SurveyPicture p = renderSurveyPicture(file, config, options);
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(p.mapSize, 450);
        EXPECT_DOUBLE_EQ(p.gridInterval, c.interval);
        EXPECT_EQ(p.gridText, c.text);

        int eastings = 0, northings = 0;
        for (const GridLabel& l : p.gridLabels) {
            const double value = std::stod(l.text);
            EXPECT_DOUBLE_EQ(std::fmod(value, c.interval), 0.0) << l.text;
            const double origin = l.easting ? test::ORIGIN_E : test::ORIGIN_N;
            EXPECT_LT(std::fabs(value - origin), 450.0) << l.text;
            // Its line: grid grey between the label's box and the window's
            // edge, at the box's middle column (an easting) or row (a northing).
            const int x = l.easting ? (l.box.left + l.box.right) / 2 : l.box.left - 1;
            const int y = l.easting ? l.box.bottom : (l.box.top + l.box.bottom) / 2;
            EXPECT_EQ(p.mapWindow.pixel(x, y) | 0xFF000000u, 0xFFC0C0C0u) << l.text << " at " << x << ", " << y;
            ++(l.easting ? eastings : northings);
        }
        if (c.mapUnits == MAP_UNITS_METRES && !c.asked) {
            QDir().mkpath(QStringLiteral(Z31_SCREENSHOTS));
            p.image.save(QStringLiteral(Z31_SCREENSHOTS "/survey-picture-grid.png"));
        }
        EXPECT_GT(eastings, 0);
        EXPECT_GT(northings, 0);
    }
}

// The middles of the bars the fixes of a simulated walk placed, and whether
// the fix was one of the receiver's poor ones (4 satellites, autonomous):
// read from the records, apart from the walk that finds the stretches.
struct WalkedBar {
    double easting = 0.0, northing = 0.0;
    bool poorFix = false;
};
std::vector<WalkedBar> walkedBars(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<WalkedBar> bars;
    std::string sentence, r;
    bool poor = false;
    double corner[4] = {};
    while (std::getline(in, r)) {
        if (r[0] == '@')
            sentence = r.substr(1);
        else if (r[0] == '#')
            sentence += r.substr(1);
        else if (r[0] == '!')
            poor = sentence.find(",1,04,") != std::string::npos;
        else if (r[0] == '{' && r[1] >= 'a' && r[1] <= 'h') {
            corner[(r[1] - 'a') % 4] = std::stod(r.substr(2, 14));
            if (r[1] == 'd' || r[1] == 'h')
                bars.push_back({(corner[0] + corner[2]) / 2.0, (corner[1] + corner[3]) / 2.0, poor});
        }
    }
    return bars;
}

// z31 render dashes the stretch of a walk whose receiver fell below the mask
// for 10 s (the poor time is 5 s) in black along the track, from the bar
// before its first poor fix to the one after its last, and nowhere else.
TEST_F(SurveyPictureTest, AGpsPoorStretchOfTheFileIsDashedInBlackAlongItsTrack)
{
    const std::filesystem::path file = dir / "POOR.T31";
    const Run sim = tool({"sim", "--write", q(file), "--positions", "40", "--gps-poor", "8:10", "--seed", "7"});
    ASSERT_EQ(sim.exitCode, 0) << sim.errors;
    const std::vector<WalkedBar> bars = walkedBars(file);
    std::vector<std::size_t> poor;
    for (std::size_t i = 0; i < bars.size(); ++i)
        if (bars[i].poorFix)
            poor.push_back(i);
    ASSERT_GT(poor.size(), 6u);
    ASSERT_GT(poor.front(), 0u);
    // The track the stretch dashes: from the bar before its first poor fix to
    // the bar of the fix that met the mask again. The picture is centred on
    // it at 20 pixels a unit.
    ASSERT_LT(poor.back() + 1, bars.size());
    const WalkedBar& from = bars[poor.front() - 1];
    const WalkedBar& to = bars[poor.back() + 1];

    SurveyPictureOptions options;
    options.windowWidth = 402;
    options.mapSize = 20;
    options.centre = std::array<double, 2>{(from.easting + to.easting) / 2, (from.northing + to.northing) / 2};
    const double ppu = 400.0 / 20;
    const auto pixel = [&](const WalkedBar& b) {
        return QPointF(200 + (b.easting - (*options.centre)[0]) * ppu, 200 - (b.northing - (*options.centre)[1]) * ppu);
    };
    const SurveyPicture plain = renderSurveyPicture(file, config, options);
    ASSERT_TRUE(plain.ok) << plain.error;
    QualitySettings quality;
    quality.gpsPoorTime = 5.0;
    options.gpsPoor = fileGpsPoor(file, {config, quality}).segments;
    ASSERT_FALSE(options.gpsPoor.empty());
    const SurveyPicture dashed = renderSurveyPicture(file, config, options);
    ASSERT_TRUE(dashed.ok) << dashed.error;

    // Every pixel the dashes changed is black and lies on the stretch's track.
    std::vector<QPointF> track;
    for (std::size_t i = poor.front() - 1; i <= poor.back() + 1; ++i)
        track.push_back(pixel(bars[i]));
    const auto offTrack = [&](QPointF p) {
        double nearest = 1e9;
        for (std::size_t i = 1; i < track.size(); ++i) {
            const QPointF a = track[i - 1], d = track[i] - a;
            const double dd = QPointF::dotProduct(d, d);
            const double t = dd > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / dd, 0.0, 1.0) : 0.0;
            const QPointF off = a + t * d - p;
            nearest = std::min(nearest, std::hypot(off.x(), off.y()));
        }
        return nearest;
    };
    std::vector<QPoint> black;
    int changed = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            if (dashed.mapWindow.pixel(x, y) != plain.mapWindow.pixel(x, y)) {
                ++changed;
                if ((dashed.mapWindow.pixel(x, y) | 0xFF000000u) == qRgb(0, 0, 0))
                    black.push_back({x, y});
                EXPECT_LT(offTrack(QPointF(x, y)), 4.0) << "a changed pixel off the stretch at " << x << "," << y;
            }
    EXPECT_EQ(static_cast<int>(black.size()), changed) << "the dashes are black";
    // Dashes all along it: near every poor fix's bar a black pixel, and gaps between them.
    for (std::size_t i : poor) {
        const QPointF p = pixel(bars[i]);
        const bool dash = std::any_of(black.begin(), black.end(), [&](QPoint q) {
            return std::hypot(q.x() - p.x(), q.y() - p.y()) < GPS_POOR_DASH + GPS_POOR_GAP + 3;
        });
        EXPECT_TRUE(dash) << "no dash near the bar of poor fix " << i;
    }
    // Dashed, not a solid line: pixels along the track that no black pixel beside it falls on.
    std::vector<double> along{0.0};
    for (std::size_t i = 1; i < track.size(); ++i)
        along.push_back(along.back() + std::hypot(track[i].x() - track[i - 1].x(), track[i].y() - track[i - 1].y()));
    std::vector<bool> inked(static_cast<std::size_t>(along.back()) + 1, false);
    for (const QPoint q : black) {
        double nearest = 1e9, at = 0.0;
        for (std::size_t i = 1; i < track.size(); ++i) {
            const QPointF a = track[i - 1], d = track[i] - a;
            const double dd = QPointF::dotProduct(d, d);
            const double t = dd > 0 ? std::clamp(QPointF::dotProduct(QPointF(q) - a, d) / dd, 0.0, 1.0) : 0.0;
            const QPointF off = a + t * d - QPointF(q);
            if (const double e = std::hypot(off.x(), off.y()); e < nearest)
                nearest = e, at = along[i - 1] + t * (along[i] - along[i - 1]);
        }
        inked[std::min(inked.size() - 1, static_cast<std::size_t>(at))] = true;
    }
    const auto gaps = std::count(inked.begin(), inked.end(), false);
    EXPECT_GT(gaps, static_cast<long>(inked.size() / 10)) << "dashed, not a solid line";
    EXPECT_LT(gaps, static_cast<long>(inked.size() / 2));

    // The tool dashes them too, and says by which rules.
    const Run r = render({q(file), "--png", q(dir / "poor.png")});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_NE(r.output.find("GPS below the warning mask for 5 s or longer (the settings' mask): 1 stretch(es)"),
              std::string::npos)
        << r.output;
}

TEST_F(SurveyPictureTest, TheToolWritesThePictureAndRefusesBadFiles)
{
    const std::filesystem::path good = eastLine("GOOD.T31", 10);
    const std::filesystem::path png = dir / "good.png";
    const Run ok = render({q(good), "--png", q(png), "--width", "300"});
    EXPECT_EQ(ok.exitCode, 0) << ok.errors;
    const QImage written(q(png));
    EXPECT_EQ(written.size(), QSize(300 + PICTURE_LEGEND_WIDTH, 300));
    EXPECT_GT(test::colouredPixels(written.copy(0, 0, 300, 300)), 100);

    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto write = [&](const std::string& name, const std::string& content) {
        std::ofstream(dir / name, std::ios::binary) << content;
        return dir / name;
    };
    struct Case {
        const char* name;
        std::filesystem::path file;
        int exitCode;
        const char* says;
    };
    std::string damaged = bytes;
    damaged[27 * 12 + 26] = 'x'; // one record loses its line end
    const Case cases[] = {
        {"not a survey file", write("junk.T31", "this is not a survey file\n"), 1, "ZNR31"},
        {"header cut short", write("cut.T31", bytes.substr(0, 27 * 2)), 1, "header"},
        {"no swath bars", write("nobars.T31", bytes.substr(0, 27 * 10)), 1, "no swath bars"},
        {"missing file", dir / "absent.T31", 1, "absent.T31"},
        {"a damaged record", write("damaged.T31", damaged), 0, "damaged"},
    };
    for (const Case& c : cases) {
        const Run r = render({q(c.file), "--png", q(dir / "out.png")});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.errors;
        EXPECT_NE(r.errors.find(c.says), std::string::npos) << c.name << ": " << r.errors;
    }

    EXPECT_EQ(render({q(good)}).exitCode, 2);
    EXPECT_EQ(render({q(good), "--png", q(png), "--view", "resistivity"}).exitCode, 2);
    EXPECT_EQ(render({q(good), "--png", q(png), "--map-size", "0"}).exitCode, 2);
    const Run unwritable = render({q(good), "--png", q(dir / "no-such-folder" / "x.png")});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.errors.find("cannot write"), std::string::npos);
}

} // namespace
} // namespace z31
