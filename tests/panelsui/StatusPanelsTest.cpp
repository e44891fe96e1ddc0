// The status panels on a stand-in logging window, offscreen: a value written
// to a field repaints that field's rectangle alone and shows up in its
// pixels; the indicator and the SLAM warning get their colours; screenshots
// of the landscape, map-hidden and portrait forms for a person to look at.
#include "map/ColourScale.h"
#include "panels/LoggingWindowLayout.h"
#include "panels/MainWindowLayout.h"
#include "panels/StatusPanelTexts.h"
#include "panels/ui/StatusPanels.h"
#include "platform/ui/GdiPainter.h"
#include "platform/ui/UiFonts.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

#include "GuiTestSupport.h"

namespace z31 {
namespace {

// Paints what the logging window would: its background, outlines where the
// child windows and buttons sit, then the panels; and records every exposed rect.
class PanelWindow : public QWidget {
public:
    // With WA_OpaquePaintEvent Qt does not erase the background first, so paintEvent must fill the
    // whole exposed rectangle itself or old pixels would stay behind a field that was cleared.
    PanelWindow() : panels(this) { setAttribute(Qt::WA_OpaquePaintEvent); }

    StatusPanels panels;
    // Set by layOut() before the window is shown; paintEvent draws its outlines from the same
    // areas the panels were laid out with.
    LoggingWindowLayout areas;
    // One bounding rectangle for each paint event, in order. grab() renders through paintEvent too
    // and adds an entry, so a test that counts repaints clears the list after a grab.
    std::vector<QRect> painted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        painted.push_back(event->rect());
        QPainter p(this);
        p.fillRect(event->rect(), palette().color(QPalette::Button));
        // QPainter's outline with a one-pixel pen reaches one pixel past the given width and
        // height, hence the - 1: a rectangle 10 wide is drawn with 9 and covers exactly 10
        // columns. An area without a size is skipped.
        auto child = [&p](const LayoutRect& r, const QColor& fill) {
            if (r.width > 0 && r.height > 0) {
                p.setPen(Qt::black);
                p.setBrush(fill);
                p.drawRect(r.x, r.y, r.width - 1, r.height - 1);
            }
        };
        if (areas.map.shown)
            child(areas.map.rect, Qt::white);
        child(areas.curve.rect, Qt::white);
        child(areas.quadPhaseBars.rect, Qt::white);
        child(areas.inPhaseBars.rect, Qt::white);
        child(areas.numbers.rect, Qt::white);
        if (areas.speedBar.shown)
            child(areas.speedBar.rect, Qt::white);
        child(areas.pause, QColor(225, 225, 225));
        // The panels come last, over the background and the outlines, and get the exposed region
        // so that they can limit their drawing to it.
        panels.paint(p, event->region());
    }
};

// One window shape to test; the name labels failures and, in the screenshot test, is passed on as
// the picture's name.
struct Form {
    const char* name;
    int w, h;
    bool portrait, mapVisible;
};

// Brings the window into the state the tests start from: the line height comes from the real
// program font, the areas from the line height, the panels' layout from both, and placeholder
// values are set last. The order matters, as each step uses the result of the one before.
void layOut(PanelWindow& window, const Form& f)
{
    const bool large = isLargeScreen(f.portrait, f.w, f.h);
    const int lineHeight = lineHeightFor(QFontMetrics(programFont(large ? 16 : 14, 400)).height());
    window.areas = loggingWindowLayout({f.w, f.h, lineHeight, f.portrait, f.mapVisible, true});
    StatusPanelInputs in;
    in.width = f.w, in.height = f.h, in.lineHeight = lineHeight, in.portrait = f.portrait;
    in.largeScreen = large;
    in.mapVisible = f.mapVisible;
    in.areas = window.areas;
    in.nmeaData = 0, in.coordinateDisplay = 1;
    window.resize(f.w, f.h);
    window.panels.layout(in);

    // Values that differ from an empty field, so a test can tell a cleared field from one never
    // touched. 754000 ms is 12 minutes 34 seconds, the same time the screenshots show.
    PanelPlaceholderValues v;
    v.runState = RunState::Logging;
    v.fileName = "L0007.E31";
    v.surveyLine = "7";
    v.station = 12.5;
    v.totalStations = 63;
    v.elapsedMs = 754000;
    v.positionCount = 118;
    v.mapSize = 40;
    v.nmeaData = 0;
    window.panels.setPlaceholders(v);
}

// Waits (with a generous deadline) until the window has painted `count` times.
bool waitForPaints(PanelWindow& window, std::size_t count)
{
    // Paint events arrive through the event loop, so it has to be run here. After 5 seconds the
    // wait gives up and returns false, which fails the caller's assertion instead of hanging the
    // run.
    QElapsedTimer timer;
    timer.start();
    while (window.painted.size() < count && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return window.painted.size() >= count;
}

int darkPixels(const QImage& image, const QRect& r)
{
    // QRect's right() and bottom() are the last column and row inside the rectangle, so both loops
    // include them. Pixels with a grey value below 100 count as text or frame; the checks for 0
    // rely on the window's background being lighter than that.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) < 100;
    return n;
}

// A fix with the GPS mask met. The phase decides which of the two circles carries the status
// colour while the other is off, so calls with true and then false make them swap.
PositionResult sampleFix(bool phase)
{
    PositionResult r;
    r.texts.satellites = "11";
    r.texts.quality = "RTK8";
    r.texts.latitude = "  4829127.55 m";
    r.texts.longitude = "   630084.19 m";
    r.texts.zone = "17";
    r.texts.dilution = "1.2";
    r.indicator.phase = phase;
    r.indicator.statusColour = GPS_MASK_MET_COLOUR;
    r.indicator.firstCircle = phase ? GPS_MASK_MET_COLOUR : GPS_INDICATOR_OFF_COLOUR;
    r.indicator.secondCircle = phase ? GPS_INDICATOR_OFF_COLOUR : GPS_MASK_MET_COLOUR;
    return r;
}

class StatusPanelsTest : public testing::Test {
protected:
    // Qt needs its application object before the first widget is built, and every test here builds
    // a window.
    void SetUp() override { test::ensureApplication(); }
};

TEST_F(StatusPanelsTest, AFieldWriteRepaintsOnlyItsRectangleAndShowsTheValue)
{
    PanelWindow window;
    layOut(window, {"landscape", 1280, 762, false, true});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The first paint of the whole window must be over before the list is cleared, or it would be
    // taken for the repaint of the field.
    ASSERT_TRUE(waitForPaints(window, 1));

    const QRect station = window.panels.fieldRect(PanelField::Station);
    window.panels.setField(PanelField::Station, "");
    // Clearing after the write loses nothing, because the repaint is only delivered once
    // waitForPaints() runs the event loop.
    window.painted.clear();
    ASSERT_TRUE(waitForPaints(window, 1));
    EXPECT_EQ(window.painted.front(), station);
    EXPECT_EQ(darkPixels(window.grab().toImage(), station), 0) << "an empty value leaves the field clear";

    // Drops the full-window paint that grab() has just recorded.
    window.painted.clear();
    window.panels.setField(PanelField::Station, "88.88");
    ASSERT_TRUE(waitForPaints(window, 1));
    // One more turn of the event loop lets a surplus repaint arrive, so that the count of exactly
    // one means something.
    QCoreApplication::processEvents();
    ASSERT_EQ(window.painted.size(), 1u);
    EXPECT_EQ(window.painted.front(), station);
    EXPECT_GT(darkPixels(window.grab().toImage(), station), 20) << "the value's text";

    // A field the layout does not show keeps its value but draws nothing.
    window.painted.clear();
    // SlamR has no place in this layout, so the write must cause no paint event at all, while the
    // text can still be read back.
    window.panels.setField(PanelField::SlamR, "  12.000");
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.painted.empty());
    EXPECT_EQ(window.panels.fieldText(PanelField::SlamR), "  12.000");
}

TEST_F(StatusPanelsTest, IndicatorAndSlamWarningColours)
{
    PanelWindow window;
    layOut(window, {"landscape", 1280, 762, false, true});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.panels.showGpsPosition(sampleFix(true));
    QCoreApplication::processEvents();
    QImage image = window.grab().toImage();
    const auto& boxes = window.panels.current().indicators;
    // The offset of 6 and 7 pixels picks a point within the circle's fill. The lambda holds image
    // by reference, so after each new grab it reads the new picture.
    auto centre = [&](int i) { return image.pixel(boxes[i].x + 6, boxes[i].y + 7); };
    EXPECT_EQ(centre(0), qtColour(GPS_MASK_MET_COLOUR));
    EXPECT_EQ(centre(1), qtColour(GPS_INDICATOR_OFF_COLOUR));
    EXPECT_EQ(window.panels.fieldText(PanelField::Quality), "RTK8");

    window.panels.showGpsPosition(sampleFix(false));
    QCoreApplication::processEvents();
    image = window.grab().toImage();
    EXPECT_EQ(centre(0), qtColour(GPS_INDICATOR_OFF_COLOUR)) << "the circles swap";
    EXPECT_EQ(centre(1), qtColour(GPS_MASK_MET_COLOUR));

    // A SLAM result puts its confidence in the field that otherwise holds the dilution, which is
    // why that field's rectangle is examined for the warning colour.
    PositionResult slam;
    slam.texts.slamConfidence = " 00";
    slam.texts.slamConfidenceWarning = true;
    window.panels.showGpsPosition(slam);
    QCoreApplication::processEvents();
    const QRect dilution = window.panels.fieldRect(PanelField::Dilution);
    image = window.grab().toImage();
    // Samples the second column from the right at mid-height, to meet the field's fill rather than
    // a character of the short text.
    EXPECT_EQ(image.pixel(dilution.right() - 1, dilution.center().y()), qtColour(PANEL_WARNING_COLOUR));

    window.panels.clearGpsPanel();
    QCoreApplication::processEvents();
    image = window.grab().toImage();
    EXPECT_NE(image.pixel(dilution.right() - 1, dilution.center().y()), qtColour(PANEL_WARNING_COLOUR));
    // A lost receiver leaves bare fields, not the placeholders that look live.
    for (const PanelField f : {PanelField::Quality, PanelField::Dilution, PanelField::Satellites, PanelField::Latitude,
                               PanelField::Longitude, PanelField::Zone})
        EXPECT_EQ(window.panels.fieldText(f), "") << static_cast<int>(f);
}

// The legend beside the map: the ramp in the layout's rectangle (the top
// class at its top, the first at its bottom, the black frame) and the four
// labels; the positions view's empty texts clear both. A layout without the
// map draws neither.
TEST_F(StatusPanelsTest, LegendRampAndLabelsFollowTheTexts)
{
    const Form forms[] = {{"landscape", 1280, 762, false, true},
                          {"portrait", 800, 1242, true, true},
                          {"map hidden", 1280, 762, false, false}};
    constexpr PanelField LABELS[] = {PanelField::LegendUnit, PanelField::LegendMaximum, PanelField::LegendMiddle,
                                     PanelField::LegendMinimum};
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        PanelWindow window;
        layOut(window, f);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.panels.showLegend({"mS/m", "500.00", "250.00", "0.00"});
        QCoreApplication::processEvents();
        QImage image = window.grab().toImage();
        const LayoutRect ramp = window.panels.current().legendRamp;
        // The ramp depends on both the layout and the texts: with the same texts given to each
        // form, only the forms with a map may show it.
        ASSERT_EQ(window.panels.legendRampShown(), f.mapVisible);
        if (!f.mapVisible) {
            for (const PanelField l : LABELS)
                EXPECT_FALSE(window.panels.current().field(l).shown);
            continue;
        }
        const int mid = ramp.x + ramp.width / 2;
        // Three pixels in from the top and bottom edges keeps the samples off the black frame and
        // within the last and the first colour class.
        EXPECT_EQ(image.pixel(mid, ramp.y + 3), qtColour(COLOUR_RAMP[LAST_COLOUR_CLASS]));
        EXPECT_EQ(image.pixel(mid, ramp.y + ramp.height - 3), qtColour(COLOUR_RAMP[0]));
        EXPECT_EQ(image.pixel(ramp.x, ramp.y + ramp.height / 2), GDI_BLACK);
        for (const PanelField l : LABELS)
            EXPECT_GT(darkPixels(image, window.panels.fieldRect(l)), 10) << window.panels.fieldText(l);

        // Empty texts hide the ramp although the layout still has a rectangle for it. The points
        // sampled before must now show the button colour that paintEvent fills the window with,
        // the frame's column included.
        window.panels.showLegend({});
        QCoreApplication::processEvents();
        image = window.grab().toImage();
        EXPECT_FALSE(window.panels.legendRampShown());
        const QRgb background = window.palette().color(QPalette::Button).rgb();
        EXPECT_EQ(image.pixel(mid, ramp.y + 3), background);
        EXPECT_EQ(image.pixel(ramp.x, ramp.y + ramp.height / 2), background);
        for (const PanelField l : LABELS)
            EXPECT_EQ(darkPixels(image, window.panels.fieldRect(l)), 0);
    }
}

// The coverage fields beside the speed in the program's own fonts: each
// holds its widest text whole (no clipping), and a text written shows in it.
TEST_F(StatusPanelsTest, CoverageFieldsHoldTheirWidestTextsInThePanelFont)
{
    const Form forms[] = {{"landscape", 1280, 762, false, true},
                          {"small landscape", 800, 562, false, true},
                          {"map hidden", 1280, 762, false, false},
                          {"portrait", 800, 1242, true, true},
                          {"small portrait", 640, 986, true, true}};
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        PanelWindow window;
        layOut(window, f);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Measured with the font the panels chose for this form, since layOut() picks a 16 or 14
        // pixel program font by screen size and a fixed font would test the wrong width.
        const QFontMetrics metrics(window.panels.font(PanelFont::Panel));
        const std::pair<PanelField, const char*> fields[] = {{PanelField::CoveredArea, COVERED_AREA_SAMPLE},
                                                             {PanelField::CoveredShare, COVERED_SHARE_SAMPLE}};
        // A large area and a full share give long texts for the drawing check; the room in the
        // fields is judged by the sample texts instead.
        const CoverageTexts texts = coverageTexts(99999.0, 1.0, 1);
        window.panels.setField(PanelField::CoveredArea, texts.area);
        window.panels.setField(PanelField::CoveredShare, texts.share);
        QCoreApplication::processEvents();
        const QImage image = window.grab().toImage();
        for (const auto& [field, sample] : fields) {
            ASSERT_TRUE(window.panels.current().field(field).shown) << sample;
            const QRect r = window.panels.fieldRect(field);
            EXPECT_GE(r.width(), metrics.horizontalAdvance(QString::fromUtf8(sample))) << sample;
            EXPECT_GE(r.height(), metrics.height()) << sample;
            EXPECT_GT(darkPixels(image, r), 20) << sample;
        }
    }
}

// The forms a person should look at: every shown field with a value, frames,
// the instrument block, the pause hint and the legend.
TEST_F(StatusPanelsTest, Screenshots)
{
    const Form forms[] = {{"PANELS-landscape-1280x762", 1280, 762, false, true},
                          {"PANELS-landscape-800x562", 800, 562, false, true},
                          {"PANELS-map-hidden-1280x762", 1280, 762, false, false},
                          {"PANELS-portrait-800x1242", 800, 1242, true, true}};
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        PanelWindow window;
        layOut(window, f);
        // Everything is set before show(), so the first paint already holds all the values.
        window.panels.showGpsPosition(sampleFix(true));
        window.panels.showReading("Marker", "12.50", "63", "00:12:34");
        window.panels.showSpeed("1.25 m/s");
        window.panels.setField(PanelField::CoveredArea, coverageTexts(1234.0, 0.28, 0).area);
        window.panels.setField(PanelField::CoveredShare, coverageTexts(1234.0, 0.28, 0).share);
        window.panels.setMapLayerTitle("Conductivity");
        window.panels.setMapSizeText(mapSizeText(40, 0));
        window.panels.showPauseHint(true);
        window.panels.showLegend({"mS/m", "500.00", "250.00", "0.00"});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        const QImage image = window.grab().toImage();
        // Walks the fields by number, which relies on PanelField running from 0 to
        // PANEL_FIELD_COUNT - 1 without gaps.
        for (int i = 0; i < PANEL_FIELD_COUNT; ++i) {
            const auto field = static_cast<PanelField>(i);
            const PanelFieldPlace& place = window.panels.current().field(field);
            const std::string& value = window.panels.fieldText(field);
            // Hidden fields and values that are empty or only blanks have nothing to draw, so they
            // are left out of the check for dark pixels.
            if (place.shown && value.find_first_not_of(' ') != std::string::npos)
                EXPECT_GT(darkPixels(image, window.panels.fieldRect(field)), 0) << "field " << i << " " << value;
        }
        // The checks above do not stop the test when they fail, so the picture is still saved and
        // can show what went wrong.
        test::saveScreenshot(&window, f.name);
    }
}

} // namespace
} // namespace z31
