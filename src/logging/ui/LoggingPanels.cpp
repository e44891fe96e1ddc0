/*
 * Routes what a run reports to the status fields and the five profile and number widgets,
 * formatting or scaling values on the way where needed. A call to place() lays everything out and
 * computes the profile scales, which showReading() and replayProfile() later reuse to turn
 * readings into points, so it has to come before them. Settings are read through a shared
 * reference at each call, so a changed setting shows once the matching method runs again. The
 * status fields are drawn from the window's own paint through paint(), while the other parts are
 * child widgets of that window.
 */
#include "logging/ui/LoggingPanels.h"

#include "config/SettingValues.h"
#include "gps/PositionDecoder.h"
#include "logging/FixHandler.h"
#include "logging/ReadingHandler.h"
#include "logging/RunStatus.h"
#include "panels/StatusPanelTexts.h"
#include "panels/ui/StatusPanels.h"
#include "profiles/ProfileReplay.h"
#include "profiles/ProfileScales.h"
#include "profiles/ui/BarWidget.h"
#include "profiles/ui/CurveWidget.h"
#include "profiles/ui/NumbersPanelWidget.h"
#include "profiles/ui/SpeedBarWidget.h"

#include <QPainter>
#include <QWidget>

namespace z31 {

namespace {

QRect toQRect(const LayoutRect& r) { return QRect(r.x, r.y, r.width, r.height); }

// A hidden widget still gets its rectangle, so its size is up to date even while it is not shown.
void placeWidget(QWidget* w, const PlacedWindow& place)
{
    w->setGeometry(toQRect(place.rect));
    w->setVisible(place.shown);
}

} // namespace

struct LoggingPanels::Parts {
    explicit Parts(QWidget* window)
        : status(window),
          curve(new CurveWidget(window)),
          barQ(new BarWidget(BarQuantity::Conductivity, window)),
          barI(new BarWidget(BarQuantity::Inphase, window)),
          numbers(new NumbersPanelWidget(window)),
          speed(new SpeedBarWidget(window))
    {
        // The object names let QObject::findChild tell the widgets apart, above all the two bar
        // widgets, which share one class.
        curve->setObjectName(QStringLiteral("id600"));
        barQ->setObjectName(QStringLiteral("id620"));
        barI->setObjectName(QStringLiteral("id630"));
        numbers->setObjectName(QStringLiteral("id650"));
        speed->setObjectName(QStringLiteral("id651"));
        // The casts give the braced list a single element type; with differing pointer types the
        // loop would not compile. Without a focus policy none of the five takes the keyboard
        // through a click or Tab.
        for (QWidget* w : {static_cast<QWidget*>(curve), static_cast<QWidget*>(barQ), static_cast<QWidget*>(barI),
                           static_cast<QWidget*>(numbers), static_cast<QWidget*>(speed)})
            w->setFocusPolicy(Qt::NoFocus);
    }
    StatusPanels status;
    // Children of the window, which deletes them.
    CurveWidget* curve;
    BarWidget* barQ;
    BarWidget* barI;
    NumbersPanelWidget* numbers;
    SpeedBarWidget* speed;
    // Default values until place() fills them. Curve, bars and the points computed for them must
    // use the same scales, or points would not match the axes they are drawn on.
    ProfileScales scales;
};

// Creates the widgets but gives them no geometry and no scales; that is left to place(). The
// configuration is kept by reference and must outlive this object.
LoggingPanels::LoggingPanels(QWidget* window, SurveyConfig& config, bool largeScreen, bool portrait)
    : window_(window),
      config_(config),
      largeScreen_(largeScreen),
      portrait_(portrait),
      parts_(std::make_unique<Parts>(window))
{
}

// Defined here because unique_ptr needs the complete Parts type to delete it, and the header only
// declares that type.
LoggingPanels::~LoggingPanels() = default;

void LoggingPanels::place(const LoggingWindowLayout& layout, const RunStatus& status, int lineHeight,
                          const std::string& fileName, int positionCount)
{
    // Geometry comes first because the scales below are computed from the area heights of the
    // curve and the conductivity bars. The inphase bars are not measured: they share the scales of
    // the conductivity bars.
    placeWidget(parts_->curve, layout.curve);
    placeWidget(parts_->barQ, layout.quadPhaseBars);
    placeWidget(parts_->barI, layout.inPhaseBars);
    placeWidget(parts_->numbers, layout.numbers);
    placeWidget(parts_->speed, layout.speedBar);
    parts_->numbers->setFontHeight(panelFontHeight(largeScreen_));
    parts_->scales = profileScalesFor(config_, parts_->curve->areaHeight(), parts_->barQ->areaHeight());
    parts_->curve->setScales(parts_->scales, config_);
    parts_->barQ->setScales(parts_->scales, config_);
    parts_->barI->setScales(parts_->scales, config_);
    parts_->speed->clearSpeed();

    StatusPanelInputs in;
    in.width = window_->width();
    in.height = window_->height();
    in.lineHeight = lineHeight;
    in.portrait = portrait_;
    in.largeScreen = largeScreen_;
    in.mapVisible = status.mapVisible != 0;
    in.areas = layout;
    in.nmeaData = config_.nmeaData;
    in.coordinateDisplay = config_.coordinateDisplay;
    in.pseudoGgaSlam = config_.pseudoGgaSlam != 0;
    in.gpsInput = config_.gpsInput != GPS_INPUT_DISABLED;
    in.instrumentEnabled = config_.instrumentEnabled != 0;
    in.dipoleMode = config_.dipoleMode;
    in.component = config_.component;
    in.pauseKey = config_.pauseKey;
    in.speedBarMax = config_.speedBarMax;
    parts_->status.layout(in);

    // Set after the layout, as the starting texts of the fields just laid out. The two atomics are
    // loaded into plain values, so the panel works from one snapshot.
    PanelPlaceholderValues v;
    v.runState = status.runState.load();
    v.runMode = status.runMode.load();
    v.fileName = fileName;
    v.surveyLine = config_.surveyLine;
    v.station = config_.currentStation;
    v.totalStations = status.totalReadingCount;
    // Logging time of this run's file so far (0 until the first Go).
    v.elapsedMs = status.elapsedBeforeGo;
    v.positionCount = positionCount;
    v.mapSize = config_.mapSize;
    v.mapUnits = config_.mapUnits;
    v.colourMapView = config_.colourMapView;
    v.review = status.reviewMode != 0;
    v.nmeaData = config_.nmeaData;
    v.pseudoGgaSlam = config_.pseudoGgaSlam != 0;
    parts_->status.setPlaceholders(v);
    showLegend();
}

void LoggingPanels::paint(QPainter& p, const QRegion& exposed) { parts_->status.paint(p, exposed); }

void LoggingPanels::showStatus(const std::string& text) { parts_->status.showRunState(text); }

void LoggingPanels::showFileName(const std::string& text) { parts_->status.showFileName(text); }

void LoggingPanels::showPauseHint(bool shown) { parts_->status.showPauseHint(shown); }

void LoggingPanels::setMapSize(int mapSize, int mapUnits)
{
    parts_->status.setMapSizeText(mapSizeText(mapSize, mapUnits));
}

void LoggingPanels::setMapTitle(int colourMapView, bool review)
{
    parts_->status.setMapLayerTitle(mapLayerTitle(colourMapView, review));
}

void LoggingPanels::showLegend() { parts_->status.showLegend(legendTexts(config_)); }

// The numbers change with each reading, the bars when drawBars is set, the curve only for recorded
// readings. A reading with drawBars set but not recorded thus moves numbers, bars and marker,
// while curve, station, count and elapsed time stay as they were.
void LoggingPanels::showReading(const ReadingDisplay& d)
{
    parts_->numbers->setTexts(d.numbers.lines, d.numbers.loggingBackground, d.numbers.dipoleMismatch);
    // A battery frame's two values are battery levels: numbers only.
    const ProfilePoints points = readingProfilePoints(d.reading, d.profileSlots, parts_->scales, config_);
    if (d.drawBars && config_.instrumentEnabled) {
        parts_->barQ->setBars(points);
        parts_->barI->setBars(points);
    }
    if (d.recorded && config_.instrumentEnabled)
        parts_->curve->addRecordedReading(points);
    if (d.recorded)
        parts_->status.showReading(d.markerText, d.stationText, d.countText, d.elapsedText);
    else
        parts_->status.setField(PanelField::Marker, d.markerText);
}

// A part the fix does not carry leaves its field as it was: a fix with a position but no speed
// keeps the previous speed text and bar.
void LoggingPanels::showFix(const FixDisplay& fix)
{
    if (fix.positionShown)
        parts_->status.showGpsPosition(fix.position);
    if (fix.speed) {
        parts_->status.showSpeed(fix.speed->text);
        parts_->speed->setEmptyWidth(fix.speed->emptyWidth);
    }
    // Tests whether a count is present, not its value, so a count of 0 is still shown.
    if (fix.positionCount)
        parts_->status.showPositionCount(*fix.positionCount);
}

void LoggingPanels::showDilution(const std::string& text) { parts_->status.showDilution(text); }

void LoggingPanels::clearGpsPanel() { parts_->status.clearGpsPanel(); }

// The status argument is not read. QWidget::update only queues a repaint, so the panel is redrawn
// later through paint(), and several requests may merge into one.
void LoggingPanels::redrawGpsPanel(const RunStatus&) { window_->update(); }

// Reads line and station from the configuration, so the caller stores new values there before
// calling this.
void LoggingPanels::refreshLineFields(int positionCount)
{
    // New Line, Quick Line and New Station change these, an appended file the count.
    parts_->status.setField(PanelField::Line, config_.surveyLine);
    parts_->status.setField(PanelField::Station, stationText(config_.currentStation));
    parts_->status.showPositionCount(positionsPlaceholder(positionCount));
}

// Uses the same panel that showReading() writes its numbers to.
void LoggingPanels::showNotice(const std::array<std::string_view, 3>& lines)
{
    std::array<std::string, 3> texts;
    for (std::size_t i = 0; i < lines.size(); ++i)
        texts[i] = std::string(lines[i]);
    parts_->numbers->showNotice(texts);
}

void LoggingPanels::showQualityWarnings(const std::vector<WarningTexts>& causes)
{
    parts_->status.showQualityWarnings(causes);
}

void LoggingPanels::showCoverage(const CoverageTexts& texts)
{
    parts_->status.setField(PanelField::CoveredArea, texts.area);
    parts_->status.setField(PanelField::CoveredShare, texts.share);
}

void LoggingPanels::clearNotice() { parts_->numbers->clearTexts(); }

void LoggingPanels::redrawProfiles()
{
    // The bars start empty; the curve keeps its picture until a reading moves it.
    parts_->barQ->clearBars();
    parts_->barI->clearBars();
}

// Unlike redrawProfiles() alone, this also wipes the curve down to its grid.
void LoggingPanels::emptyProfiles()
{
    parts_->curve->clearToGrid();
    redrawProfiles();
}

const std::string& LoggingPanels::fieldText(PanelField field) const { return parts_->status.fieldText(field); }

void LoggingPanels::resetCurve() { parts_->curve->resetTrace(); }

// With the instrument disabled the curve is left untouched. Otherwise it is cleared before the
// path is checked, so an empty path leaves a bare grid and not the trace of an earlier file.
void LoggingPanels::replayProfile(const std::filesystem::path& dataFile)
{
    if (!config_.instrumentEnabled)
        return;
    parts_->curve->clearToGrid();
    if (dataFile.empty())
        return;
    // The z31:: prefix is needed: inside this method the plain name finds the member, which hides
    // the free function of the same name.
    const ProfileReplay replay = z31::replayProfile(dataFile, config_, parts_->scales, parts_->curve->areaWidth());
    parts_->curve->showReplay(replay.polylines);
}

} // namespace z31
