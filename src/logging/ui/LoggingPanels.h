// Everything of the logging window around the map: the status panels, the
// profile curve, the two bar windows, the numbers panel and the speed bar.
// The window hands each run fact here; each goes to its field or widget and
// only that is repainted.
#pragma once

#include "config/SurveyConfig.h"
#include "panels/LoggingWindowLayout.h"
#include "panels/StatusPanelLayout.h"
#include "panels/WarningLines.h"

#include <QRect>
#include <QRegion>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class QPainter;
class QWidget;

namespace z31 {

struct ReadingDisplay;
struct FixDisplay;
struct CoverageTexts;
struct RunStatus;

class LoggingPanels {
public:
    LoggingPanels(QWidget* window, SurveyConfig& config, bool largeScreen, bool portrait);
    ~LoggingPanels();

    // Start of logging and a change of view: fields, profile windows and their
    // scales, every field back to its value at paint.
    void place(const LoggingWindowLayout& layout, const RunStatus& status, int lineHeight, const std::string& fileName,
               int positionCount);
    // The logging window's paint: labels, placeholders and current values in `exposed`.
    void paint(QPainter& painter, const QRegion& exposed);

    void showStatus(const std::string& text);
    void showFileName(const std::string& text);
    void showPauseHint(bool shown);
    void setMapSize(int mapSize, int mapUnits);
    void setMapTitle(int colourMapView, bool review);
    // The colour legend beside the map follows the settings' scale and view.
    void showLegend();

    void showReading(const ReadingDisplay& display);
    // The panel's part of a fix: the GPS fields, the speed field and bar and
    // the position count, each when the fix carries it.
    void showFix(const FixDisplay& fix);
    void showDilution(const std::string& text);
    // The live quality warnings' line; empty clears it.
    void showQualityWarnings(const std::vector<WarningTexts>& causes);
    void showCoverage(const CoverageTexts& texts);
    void clearGpsPanel();
    void redrawGpsPanel(const RunStatus& status);
    // The line, station and position fields from the run as it stands.
    void refreshLineFields(int positionCount);
    void showNotice(const std::array<std::string_view, 3>& lines);
    // The notice is gone: the numbers panel waits empty for the next reading.
    void clearNotice();

    // Profiles: bars emptied and redrawn; the curve with its grid only; the
    // curve starting afresh; the curve redrawn from the data file.
    void redrawProfiles();
    // The value a status field shows now.
    const std::string& fieldText(PanelField field) const;
    void emptyProfiles();
    void resetCurve();
    void replayProfile(const std::filesystem::path& dataFile);

private:
    struct Parts;
    QWidget* window_;
    SurveyConfig& config_;
    bool largeScreen_;
    bool portrait_;
    std::unique_ptr<Parts> parts_;
};

} // namespace z31
