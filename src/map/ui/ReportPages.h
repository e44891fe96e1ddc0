// The day-end report drawn: the survey's map picture with its legend, the
// line table, the speed histogram, GPS quality, breaks, battery and a
// profile per line, as A4 pages of a PDF or as one HTML page with the same
// pictures embedded as PNG. The numbers come from SurveyReport; this only
// lays them out.
#pragma once

#include "grid/Gridding.h"
#include "map/SurveyReport.h"

#include <QImage>
#include <QString>

#include <string>
#include <vector>

namespace z31 {

struct ReportPictures {
    QImage map;          // the survey picture with its legend; null when there was none
    std::string mapNote; // why there is no map, or what it shows
    // The survey's grid under the swaths, the report's first map; without
    // gridPage the report has no such section.
    bool gridPage = false;
    QImage gridMap;       // null when the grid could not be made
    std::string gridNote; // the grid's method, cell, blanking and convergence, or why there is none
    QImage speeds;
    QImage fixQuality;
    QImage satellites;
    QImage dilution;
    QImage breaks;
    QImage battery;                        // null without battery frames
    std::vector<QImage> profiles;          // one per line with placed readings, in line order
    std::vector<std::size_t> profileLines; // the line each profile shows
};

// The plots at the size of a 150 dpi A4 page's column; `map` is the survey
// picture already drawn (or null, with `mapNote` saying why).
ReportPictures drawReportPictures(const SurveyReport& report, QImage map, std::string mapNote);

// The one line under the gridded map: method, cell, blanking distance and
// whether the surface converged, distances in `unit`.
std::string gridFactsLine(const GridOutcome& grid, const GridOptions& options, const std::string& unit);

// The title and facts above the map, the line table's header and rows:
// what both the PDF and the HTML write.
struct ReportTexts {
    QString title;
    std::vector<QString> facts;
    std::vector<QString> coverage;
    std::vector<QString> gps;
    std::vector<QString> breaks;
    std::vector<QString> battery;
    std::vector<QString> lineHeader;
    std::vector<std::vector<QString>> lineRows;
};
ReportTexts reportTexts(const SurveyReport& report, const QString& fileName);

// Writes the PDF; the number of pages, or 0 with `error` set.
int writeReportPdf(const QString& path, const ReportTexts& texts, const ReportPictures& pictures, QString& error);
bool writeReportHtml(const QString& path, const ReportTexts& texts, const ReportPictures& pictures, QString& error);

} // namespace z31
