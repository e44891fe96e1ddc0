/*
 * Keeps the state of the status panels and draws it onto the window they belong to. layout() comes
 * first: it sets the fonts, positions and label boxes that paint() relies on. Writers such as
 * setField() store a value and ask the window to repaint the rectangle it occupies; the drawing
 * happens later, when the window calls paint() with the exposed region. The stored values outlive
 * a layout, so a new one shows them at their new places.
 */
#include "panels/ui/StatusPanels.h"

#include "map/ui/ColourLegend.h"
#include "platform/ui/GdiPainter.h"
#include "platform/ui/UiFonts.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace z31 {

namespace {

QRect toQRect(const LayoutRect& r) { return QRect(r.x, r.y, r.width, r.height); }

QColor toQColor(Colour c) { return QColor::fromRgb(qtColour(c)); }

QString text(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

constexpr int at(PanelField f) { return static_cast<int>(f); }

// The GPS fields a sentence writes, which a repaint of the placeholders resets.
constexpr PanelField GPS_FIELDS[] = {PanelField::Quality,  PanelField::Dilution,  PanelField::Satellites,
                                     PanelField::Latitude, PanelField::Longitude, PanelField::Zone,
                                     PanelField::SlamR,    PanelField::SlamP,     PanelField::SlamY};

} // namespace

StatusPanels::StatusPanels(QWidget* window) : window_(window)
{
    // Gives font() usable fonts before the first layout, which replaces them.
    fonts_ = {programFont(14, 400), programFont(14, 700), programFont(20, 200)};
}

void StatusPanels::layout(StatusPanelInputs in)
{
    const int height = panelFontHeight(in.largeScreen);
    // The order follows PanelFont, whose value indexes this array and the metrics below. Only the
    // first two fonts follow the screen size; the third stays at 20.
    fonts_ = {programFont(height, 400), programFont(height, 700), programFont(20, 200)};
    const std::array<QFontMetrics, PANEL_FONT_COUNT> metrics{QFontMetrics(fonts_[0]), QFontMetrics(fonts_[1]),
                                                             QFontMetrics(fonts_[2])};
    // The metrics are captured by value because measure_ keeps this function after layout() has
    // returned; a reference would dangle by the next showQualityWarnings().
    in.measure = [metrics](std::string_view s, PanelFont f) {
        return metrics[static_cast<int>(f)].horizontalAdvance(QString::fromUtf8(s.data(),
                                                                                static_cast<qsizetype>(s.size())));
    };
    for (int i = 0; i < PANEL_FONT_COUNT; ++i)
        in.textHeight[i] = metrics[i].height();
    // Both members are set before the refit below, which reads the field's width, its line count
    // and the measure from them.
    layout_ = layoutStatusPanels(in);
    measure_ = in.measure;
    if (!warnings_.empty())
        showQualityWarnings(warnings_); // fitted again to the new field
    // The labels' boxes once a layout: measuring every label's text at every
    // paint (five a second while readings come in) was most of a paint's cost.
    labelBoxes_.clear();
    auto measure = [this](const PanelLabel& l) {
        const QFontMetrics m(font(l.font));
        labelBoxes_.push_back(QRect(l.x, l.y, m.horizontalAdvance(text(l.text)), m.height()));
    };
    // These three passes must keep the order in which paint() draws the labels, since a box is
    // matched to its label by position alone.
    std::for_each(layout_.labels.begin(), layout_.labels.end(), measure);
    std::for_each(layout_.instrumentBlock.begin(), layout_.instrumentBlock.end(), measure);
    std::for_each(layout_.hintLines.begin(), layout_.hintLines.end(), measure);
    window_->update();
}

// Keeps the causes themselves, not just the fitted text, so that layout() can fit them again.
// Before the first layout there is no measure: the field is then written empty and the causes wait
// for layout().
void StatusPanels::showQualityWarnings(std::vector<WarningTexts> causes)
{
    warnings_ = std::move(causes);
    const PanelFieldPlace& place = layout_.field(PanelField::QualityWarnings);
    std::string lines;
    if (measure_)
        for (const std::string& line :
             fitWarningLines(warnings_, place.rect.width, layout_.qualityWarningLines, measure_, place.font))
            lines += (lines.empty() ? "" : "\n") + line;
    setField(PanelField::QualityWarnings, std::move(lines));
}

QRect StatusPanels::fieldRect(PanelField f) const { return toQRect(layout_.field(f).rect); }

// update() only schedules a paint event, so the several fields of one reading are usually painted
// together. A rectangle without area is skipped.
void StatusPanels::repaint(const LayoutRect& r) const
{
    if (r.width > 0 && r.height > 0)
        window_->update(toQRect(r));
}

// While the warning brush is on, a Dilution write goes through even with the same text, because
// the background has to change back.
void StatusPanels::setField(PanelField f, std::string value)
{
    // A field written again with what it shows costs no repaint (most fields
    // of a reading repeat themselves five times a second).
    if (values_[at(f)] == value && !(f == PanelField::Dilution && dilutionWarning_))
        return;
    // A write to this field drops the warning; showGpsPosition() raises it again afterwards when
    // the confidence calls for it.
    if (f == PanelField::Dilution)
        dilutionWarning_ = false;
    values_[at(f)] = std::move(value);
    if (layout_.field(f).shown)
        repaint(layout_.field(f).rect);
}

void StatusPanels::setPlaceholders(const PanelPlaceholderValues& values)
{
    // Replaces every value at once, so the whole window is repainted. The pause hint and the
    // legend ramp keep their state.
    values_ = panelPlaceholders(values);
    dilutionWarning_ = false;
    indicator_.reset();
    window_->update();
}

void StatusPanels::showGpsPosition(const PositionResult& result)
{
    const GpsPanelTexts& t = result.texts;
    const std::pair<const std::optional<std::string>*, PanelField> writes[] = {{&t.satellites, PanelField::Satellites},
                                                                               {&t.quality, PanelField::Quality},
                                                                               {&t.latitude, PanelField::Latitude},
                                                                               {&t.longitude, PanelField::Longitude},
                                                                               {&t.dilution, PanelField::Dilution},
                                                                               {&t.zone, PanelField::Zone},
                                                                               {&t.slamR, PanelField::SlamR},
                                                                               {&t.slamP, PanelField::SlamP},
                                                                               {&t.slamY, PanelField::SlamY}};
    // An absent text leaves its field as it was, while an empty one clears it.
    for (const auto& [value, field] : writes)
        if (*value)
            setField(field, **value);
    // The confidence shares the Dilution field and is written after the loop, so it wins over a
    // dilution text. The flag must be set after setField(), which clears it. When the same
    // confidence repeats with its warning, setField() lets the write through and sets the flag to
    // false; the comparison then finds it different from true and raises it again.
    if (t.slamConfidence) {
        setField(PanelField::Dilution, *t.slamConfidence);
        if (dilutionWarning_ != t.slamConfidenceWarning) {
            dilutionWarning_ = t.slamConfidenceWarning;
            repaint(layout_.field(PanelField::Dilution).rect);
        }
    }
    showIndicator(result.indicator);
}

void StatusPanels::showDilution(const std::string& value) { setField(PanelField::Dilution, value); }

void StatusPanels::showIndicator(const GpsIndicatorState& state)
{
    indicator_ = state;
    if (layout_.indicatorsShown)
        for (const LayoutRect& r : layout_.indicators)
            repaint(r);
}

void StatusPanels::clearGpsPanel()
{
    // To the bare background, not the placeholders: "RTS" or "N/A" after a
    // loss would read as a live value from a receiver that has gone silent.
    for (const PanelField f : GPS_FIELDS)
        setField(f, std::string());
    // Without a state drawIndicators() paints two boxes of bare background, which removes the
    // circles.
    indicator_.reset();
    if (layout_.indicatorsShown)
        for (const LayoutRect& r : layout_.indicators)
            repaint(r);
}

void StatusPanels::showReading(const std::string& marker, const std::string& station, const std::string& count,
                               const std::string& elapsed)
{
    setField(PanelField::Marker, marker);
    setField(PanelField::Station, station);
    setField(PanelField::TotalStations, count);
    setField(PanelField::TotalTime, elapsed);
}

void StatusPanels::showPauseHint(bool shown)
{
    // paint() fills the hint area before it draws the hint lines, so the same repaint serves to
    // show and to hide them.
    hintShown_ = shown;
    repaint(layout_.hintArea);
}

void StatusPanels::showLegend(const LegendTexts& texts)
{
    setField(PanelField::LegendUnit, texts.unit);
    setField(PanelField::LegendMaximum, texts.maximum);
    setField(PanelField::LegendMiddle, texts.middle);
    setField(PanelField::LegendMinimum, texts.minimum);
    // Kept even when the current layout has no strip, so that a later layout with one shows the
    // ramp without another call.
    legendRamp_ = texts.shown();
    if (layout_.legendPlaced)
        repaint(layout_.legendRamp);
}

void StatusPanels::drawField(QPainter& painter, PanelField f) const
{
    const PanelFieldPlace& place = layout_.field(f);
    const QRect r = toQRect(place.rect);
    const bool warning = (f == PanelField::Dilution && dilutionWarning_) ||
                         (f == PanelField::QualityWarnings && !values_[at(f)].empty());
    // The fill comes before the test for an empty value, since clearing a field means painting
    // over its old text.
    painter.fillRect(r, warning ? toQColor(PANEL_WARNING_COLOUR) : window_->palette().color(QPalette::Button));
    const std::string& value = values_[at(f)];
    if (value.empty())
        return;
    painter.save();
    // A text wider than its field is cut at the edge instead of running into its neighbours;
    // restore() lifts the clip again.
    painter.setClipRect(r);
    painter.setFont(font(place.font));
    painter.setPen(Qt::black);
    const int align = place.alignRight ? Qt::AlignRight : place.centred ? Qt::AlignHCenter : Qt::AlignLeft;
    // Only the warnings' field holds more than one line (one a panel-font line).
    const QStringList lines = text(value).split(QLatin1Char('\n'));
    // The lines share the field's height equally, rounded down: two lines in a field 41 high get
    // 20 pixels each, the second starting 20 below the top, with one pixel left over at the
    // bottom.
    const int pitch = lines.size() > 1 ? r.height() / static_cast<int>(lines.size()) : r.height();
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(r.x(), r.y() + static_cast<int>(i) * pitch, r.width(), pitch),
                         align | Qt::AlignTop | Qt::TextSingleLine, lines[i]);
    painter.restore();
}

// Each circle is an ellipse in its box with the top edge one pixel lower,
// drawn by the pixel rules of the program's other drawings.
void StatusPanels::drawIndicators(QPainter& painter) const
{
    const QColor background = window_->palette().color(QPalette::Button);
    const Colour colours[2] = {indicator_ ? indicator_->firstCircle : 0, indicator_ ? indicator_->secondCircle : 0};
    for (int i = 0; i < 2; ++i) {
        const LayoutRect& box = layout_.indicators[i];
        QImage image = makeGdiImage(box.width, box.height, background.rgb());
        if (indicator_) {
            GdiPainter gdi(image);
            gdi.setPen(GDI_BLACK);
            gdi.setBrush(qtColour(colours[i]));
            gdi.ellipse(0, 1, box.width, box.height);
        }
        painter.drawImage(box.x, box.y, image);
    }
}

void StatusPanels::paint(QPainter& painter, const QRegion& exposed) const
{
    // The region, not its bounding box: a reading's few small fields far
    // apart would otherwise repaint everything between them.
    auto visible = [&exposed](const QRect& r) { return exposed.intersects(r); };
    const QColor frame = window_->palette().color(QPalette::Dark);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    for (const LayoutRect& f : layout_.frames) {
        const QRect r = toQRect(f);
        if (!visible(r))
            continue;
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        // The outline of a one-pixel pen reaches one pixel past the rectangle's width and height.
        // A frame at x 10 and 100 wide is therefore drawn with width 99 and covers pixels 10 to
        // 109, inside its own box.
        painter.drawRoundedRect(r.adjusted(0, 0, -1, -1), PANEL_FRAME_RADIUS, PANEL_FRAME_RADIUS);
    }

    std::size_t box = 0;
    auto drawLabel = [&](const PanelLabel& l, bool shown) {
        // The counter moves on before the test, so a hidden or unexposed label still uses up its
        // box. Otherwise each later label would be checked against the box of another.
        const QRect& r = labelBoxes_[box++];
        if (!shown || !visible(r))
            return;
        painter.setFont(font(l.font));
        painter.setPen(Qt::black);
        // drawText() takes the baseline here while the layout gives the top: a label at y 100 with
        // an ascent of 11 is drawn at 111.
        painter.drawText(l.x, l.y + QFontMetrics(font(l.font)).ascent(), text(l.text));
    };
    for (const PanelLabel& l : layout_.labels)
        drawLabel(l, true);
    for (const PanelLabel& l : layout_.instrumentBlock)
        drawLabel(l, true);
    // Must come before the hint lines, or the fill would wipe them out.
    if (visible(toQRect(layout_.hintArea)))
        painter.fillRect(toQRect(layout_.hintArea), window_->palette().color(QPalette::Button));
    for (const PanelLabel& l : layout_.hintLines)
        drawLabel(l, hintShown_);

    for (int i = 0; i < PANEL_FIELD_COUNT; ++i) {
        const PanelFieldPlace& place = layout_.fields[i];
        if (place.shown && visible(toQRect(place.rect)))
            drawField(painter, static_cast<PanelField>(i));
    }
    // Both circles are redrawn when either box is exposed.
    if (layout_.indicatorsShown && (visible(toQRect(layout_.indicators[0])) || visible(toQRect(layout_.indicators[1]))))
        drawIndicators(painter);
    const LayoutRect& ramp = layout_.legendRamp;
    if (legendRampShown() && visible(toQRect(ramp))) {
        QImage image = makeGdiImage(ramp.width, ramp.height);
        {
            GdiPainter gdi(image);
            drawLegendRamp(gdi, 0, 0, ramp.width, ramp.height);
        }
        painter.drawImage(ramp.x, ramp.y, image);
    }
    painter.restore();
}

} // namespace z31
