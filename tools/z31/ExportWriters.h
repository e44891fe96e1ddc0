// The output formats of z31 export: rows from the export walk, written as
// CSV, XYZ, GeoJSON or (with GDAL) a GeoPackage.
#pragma once

#include "map/SurveyExport.h"

#include <cstdio>
#include <memory>
#include <string>

namespace z31::tool {

enum class ExportFormat { Csv, Xyz, Geopackage, Geojson };
enum class ExportChannel { Conductivity, Inphase, Both };
enum class ExportCrs { Utm, Geographic };

struct ExportLayout {
    ExportFormat format = ExportFormat::Csv;
    ExportChannel channel = ExportChannel::Both;
    ExportCrs crs = ExportCrs::Utm;
    bool battery = true; // battery rows and their two columns
    // What the first pass found: the coordinate system of the file's places.
    bool geographic = false; // latitude/longitude fixes, projected into `zone`
    int zone = 0;
    bool south = false;
    bool gridPlaces = false; // local grid or line/station places (no EPSG code)

    bool conductivity() const { return channel != ExportChannel::Inphase; }
    bool inphase() const { return channel != ExportChannel::Conductivity; }
};

// "18N", "33S"; empty for no zone.
std::string zoneText(int zone, bool south);
// 326zz north, 327zz south; 0 for no zone.
int utmEpsg(int zone, bool south);
// Why a row has no place, or "battery"; empty for a placed reading.
std::string rowFlag(const ExportRow& row);
// Line names are written as single bytes (Latin-1); GIS formats want UTF-8.
std::string latin1ToUtf8(const std::string& text);

class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void row(const ExportRow& row) = 0;
    // Writes what is buffered and closes; false with `error` on a failed write.
    virtual bool finish(std::string& error) = 0;
    // Rows that reached the output.
    long written() const { return written_; }

protected:
    long written_ = 0;
};

// CSV, XYZ and GeoJSON to an open stdio stream (not closed by the writer).
std::unique_ptr<RowWriter> makeTextWriter(const ExportLayout& layout, FILE* out);

// A GeoPackage at `path` (which must not exist). Nothing, with `error`
// saying why, when it cannot be created or this z31 was built without GDAL.
std::unique_ptr<RowWriter> makeGeopackageWriter(const ExportLayout& layout, const std::string& path,
                                                std::string& error);

} // namespace z31::tool
