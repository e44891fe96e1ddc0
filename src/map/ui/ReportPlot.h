// The plots of the day-end report's pages: time series, steps, dots, bars
// and shaded spans on one pair of axes, drawn into an image. The report's
// ink colours and font live here too, so the pages and the plots match.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace z31::report {

inline const QColor INK(40, 40, 40);
inline const QColor GRID(220, 220, 220);
inline const QColor BLUE(31, 119, 180);
inline const QColor ORANGE(255, 127, 14);
inline const QColor RED(214, 39, 40);
inline const QColor GREEN(44, 160, 44);
inline const QColor GREY(150, 150, 150);

// Liberation Sans at `pixels`.
QFont reportFont(int pixels, bool bold = false);

struct Band {
    std::vector<std::pair<double, double>> spans; // x from, x to
    QColor colour;
    QString name;
};

struct Series {
    std::vector<QPointF> points;
    QColor colour;
    QString name;
    bool steps = false; // held until the next point (a state, not a measurement)
    bool dots = false;
    double breakGap = 0.0; // points further apart in x are not joined (a GPS gap); 0: always joined
};

struct Plot {
    QString title;
    QString xLabel;
    QString yLabel;
    std::vector<Series> series;
    std::vector<Band> bands;
    std::vector<double> marks; // vertical lines
    QColor markColour = GREEN;
    QString markName;
    std::optional<std::pair<double, double>> xRange;
    std::optional<std::pair<double, double>> yRange;
    bool yAxis = true;
    // Bars of width `barWidth` from each point's x (a histogram).
    bool bars = false;
    double barWidth = 0.0;
};

QImage drawPlot(const Plot& plot, QSize size);

} // namespace z31::report
