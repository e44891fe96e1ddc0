// The status panels drawn on the logging window: labels, frames, the values of
// every field, the GPS indicator, the instrument block and the pause hint.
// Not a widget: the window hands its paint events to paint() and the data
// handlers write values through setField() and the conveniences, each of
// which repaints only the rectangle of the field it changes.
//
// The window lays the panels out once per run (and again after Toggle View)
// with layout(); positions come from the engine, measured in the program fonts.
#pragma once

#include "gps/GpsMask.h"
#include "gps/PositionDecoder.h"
#include "panels/StatusPanelLayout.h"
#include "panels/StatusPanelTexts.h"
#include "panels/WarningLines.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QRegion>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class QWidget;

namespace z31 {

// The warning brush behind a SLAM confidence of 0.
inline constexpr Colour PANEL_WARNING_COLOUR = rgb(255, 0, 0);

class StatusPanels {
public:
    // `window` is the widget the panels are painted on; it must outlive this object.
    explicit StatusPanels(QWidget* window);

    // Takes the fonts for the screen size, measures with them and lays out.
    // `in.measure` and `in.textHeight` are filled here; everything else is the
    // caller's. Repaints the whole window.
    void layout(StatusPanelInputs in);
    const StatusPanelLayout& current() const { return layout_; }
    QRect fieldRect(PanelField f) const;
    const QFont& font(PanelFont f) const { return fonts_[static_cast<int>(f)]; }

    // Draws everything that intersects `exposed`; call from the window's paintEvent.
    void paint(QPainter& painter, const QRegion& exposed) const;

    // Stores the value and repaints that field only. A field the layout does
    // not show keeps the value without drawing it.
    void setField(PanelField f, std::string text);
    const std::string& fieldText(PanelField f) const { return values_[static_cast<int>(f)]; }
    // Every field at once from the run's values (start of a run, Toggle View).
    void setPlaceholders(const PanelPlaceholderValues& values);

    // The GPS handlers' results: each text that came with the sentence, the SLAM
    // confidence on the warning brush when it is 0, and the indicator circles.
    void showGpsPosition(const PositionResult& result);
    void showDilution(const std::string& text);
    void showIndicator(const GpsIndicatorState& state);
    // The GPS fields and the two circles back to the bare panel background.
    void clearGpsPanel();

    void showRunState(const std::string& text) { setField(PanelField::RunState, text); }
    void showFileName(const std::string& text) { setField(PanelField::File, text); }
    void setMapSizeText(const std::string& text) { setField(PanelField::MapSize, text); }
    void setMapLayerTitle(const std::string& text) { setField(PanelField::MapLayerTitle, text); }
    void showSpeed(const std::string& text) { setField(PanelField::Speed, text); }
    void showPositionCount(const std::string& text) { setField(PanelField::Positions, text); }
    void showReading(const std::string& marker, const std::string& station, const std::string& count,
                     const std::string& elapsed);
    // The active quality causes, newest first, fitted to the warnings' field
    // (again at each layout); none clears it.
    void showQualityWarnings(std::vector<WarningTexts> causes);
    // true draws the two hint lines, false clears the hint area.
    void showPauseHint(bool shown);
    bool pauseHintShown() const { return hintShown_; }
    // The colour legend beside the map: its four label fields and, when the
    // texts show a scale, the ramp; a layout without the strip draws neither.
    void showLegend(const LegendTexts& texts);
    bool legendRampShown() const { return legendRamp_ && layout_.legendPlaced; }

private:
    void repaint(const LayoutRect& r) const;
    void drawField(QPainter& painter, PanelField f) const;
    void drawIndicators(QPainter& painter) const;

    QWidget* window_;
    std::array<QFont, PANEL_FONT_COUNT> fonts_;
    StatusPanelLayout layout_;
    std::array<std::string, PANEL_FIELD_COUNT> values_;
    PanelTextMeasure measure_; // the layout's, in the program fonts
    std::vector<WarningTexts> warnings_;
    bool dilutionWarning_ = false;
    std::optional<GpsIndicatorState> indicator_;
    bool hintShown_ = false;
    bool legendRamp_ = false;
    // Where each label of the layout lies (labels, instrument block, hint
    // lines, in that order), measured once a layout.
    std::vector<QRect> labelBoxes_;
};

} // namespace z31
