/*
 * Turns export rows into CSV, XYZ or GeoJSON text on a stream and holds the helpers for zones,
 * flags and character sets that the GeoPackage writer shares. CSV and GeoJSON are driven by one
 * table of columns, in which each column has a function that turns a row into text, and empty text
 * stands for no value. XYZ bypasses the table and drops rows it cannot place. The constructor
 * writes the opening, row adds one record at a time, and finish writes the ending and reports
 * stream errors, so it must be called last and before the stream is closed.
 */
#include "ExportWriters.h"

#include <cmath>
#include <cstring>

namespace z31::tool {

namespace {

// Formats with a fixed number of decimals, so 12.34567 with 4 gives 12.3457. NaN and infinity give
// empty text, which the callers treat as no value; JSON has no notation for them.
std::string number(double value, int decimals)
{
    if (!std::isfinite(value))
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

bool hasLatLon(const ExportRow& r) { return r.place == RowPlace::Gps && r.geographic; }

// Quotes a field only if it holds a comma, a quote or a line break, and doubles the quotes inside:
// A"1,2 becomes "A""1,2".
std::string csvText(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string jsonText(const std::string& utf8)
{
    std::string out = "\"";
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + '"';
}

// One row's values by column, shared by CSV and GeoJSON. Empty text is no value.
struct Column {
    const char* name;
    // CSV uses the flag too: only text columns are converted from Latin-1 and quoted where needed.
    bool text; // a string in GeoJSON
    std::string (*value)(const ExportRow&);
};

std::string timeValue(const ExportRow& r) { return r.tickMissing ? std::string() : std::to_string(r.tick); }
std::string lineValue(const ExportRow& r) { return r.line; }
std::string stationValue(const ExportRow& r) { return r.station ? number(*r.station, 2) : std::string(); }
std::string eastingValue(const ExportRow& r)
{
    return r.place != RowPlace::None ? number(r.easting, 3) : std::string();
}
std::string northingValue(const ExportRow& r)
{
    return r.place != RowPlace::None ? number(r.northing, 3) : std::string();
}
std::string zoneValue(const ExportRow& r) { return hasLatLon(r) ? zoneText(r.zone, r.south) : std::string(); }
std::string latitudeValue(const ExportRow& r) { return hasLatLon(r) ? number(r.latitude, 9) : std::string(); }
std::string longitudeValue(const ExportRow& r) { return hasLatLon(r) ? number(r.longitude, 9) : std::string(); }
// Empty for battery rows, whose conductivity member holds a battery value, and for readings
// recorded without conductivity. A plain 0 would look like a measurement.
std::string conductivityValue(const ExportRow& r)
{
    return r.battery || !r.conductivityRecorded ? std::string() : number(r.conductivity, 4);
}
std::string inphaseValue(const ExportRow& r) { return r.battery ? std::string() : number(r.inphase, 4); }
std::string positionedValue(const ExportRow& r) { return r.place != RowPlace::None ? "1" : "0"; }
std::string dipoleValue(const ExportRow& r) { return r.dipole ? std::string(1, r.dipole) : std::string(); }
std::string rangeValue(const ExportRow& r) { return std::to_string(r.range); }
std::string markerValue(const ExportRow& r) { return r.marker ? "1" : "0"; }
std::string flagValue(const ExportRow& r) { return rowFlag(r); }
// Battery rows reuse the conductivity and inphase members for their two values, so these columns
// are the counterpart of the two reading columns above.
std::string battery1Value(const ExportRow& r) { return r.battery ? number(r.conductivity, 3) : std::string(); }
std::string battery2Value(const ExportRow& r) { return r.battery ? number(r.inphase, 3) : std::string(); }

// The order here is the column order of the CSV header and the property order in GeoJSON. Header
// and values come from the same list, so leaving out a channel or the battery keeps them aligned.
std::vector<Column> columnsFor(const ExportLayout& l)
{
    std::vector<Column> c = {{"time_ms", false, timeValue},      {"line", true, lineValue},
                             {"station", false, stationValue},   {"easting", false, eastingValue},
                             {"northing", false, northingValue}, {"zone", true, zoneValue},
                             {"latitude", false, latitudeValue}, {"longitude", false, longitudeValue}};
    if (l.conductivity())
        c.push_back({"conductivity", false, conductivityValue});
    if (l.inphase())
        c.push_back({"inphase", false, inphaseValue});
    c.push_back({"positioned", false, positionedValue});
    c.push_back({"dipole", true, dipoleValue});
    c.push_back({"range", false, rangeValue});
    c.push_back({"marker", false, markerValue});
    c.push_back({"flag", true, flagValue});
    if (l.battery) {
        c.push_back({"battery_1", false, battery1Value});
        c.push_back({"battery_2", false, battery2Value});
    }
    return c;
}

class TextWriter : public RowWriter {
public:
    // Writes the CSV header or the opening of the GeoJSON collection straight away, so even a
    // survey without rows gives a well-formed file. XYZ has no header.
    TextWriter(const ExportLayout& layout, FILE* out) : layout_(layout), out_(out), columns_(columnsFor(layout))
    {
        if (layout_.format == ExportFormat::Csv) {
            for (std::size_t i = 0; i < columns_.size(); ++i)
                std::fprintf(out_, "%s%s", i ? "," : "", columns_[i].name);
            std::fputc('\n', out_);
        } else if (layout_.format == ExportFormat::Geojson) {
            std::fputs("{\"type\":\"FeatureCollection\",\"name\":\"readings\",\"features\":[", out_);
        }
    }

    void row(const ExportRow& r) override
    {
        // Skipped before any format sees the row, so it is not counted as written either.
        if (r.battery && !layout_.battery)
            return;
        switch (layout_.format) {
        case ExportFormat::Csv: csv(r); break;
        case ExportFormat::Xyz: xyz(r); break;
        case ExportFormat::Geojson: geojson(r); break;
        case ExportFormat::Geopackage: return;
        }
    }

    bool finish(std::string& error) override
    {
        if (layout_.format == ExportFormat::Geojson)
            std::fputs("\n]}\n", out_);
        // The writes in the row methods are not checked one by one. The flush brings out errors of
        // buffered data, and ferror catches one that happened earlier. The stream is left open for
        // its owner to close.
        if (std::fflush(out_) != 0 || std::ferror(out_)) {
            error = std::string("cannot write the output: ") + std::strerror(errno);
            return false;
        }
        return true;
    }

private:
    void csv(const ExportRow& r)
    {
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const std::string v = columns_[i].value(r);
            std::fprintf(out_, "%s%s", i ? "," : "", (columns_[i].text ? csvText(latin1ToUtf8(v)) : v).c_str());
        }
        std::fputc('\n', out_);
        ++written_;
    }

    // Gridding takes placed readings only: "x y value [value]".
    void xyz(const ExportRow& r)
    {
        // A row without a requested conductivity is dropped whole, because leaving the value out
        // would shift the columns of that line.
        if (r.battery || r.place == RowPlace::None || (layout_.conductivity() && !r.conductivityRecorded))
            return;
        std::string line;
        if (layout_.crs == ExportCrs::Geographic) {
            // A place on a local grid or by line and station has no degrees to write.
            if (!hasLatLon(r))
                return;
            line = number(r.longitude, 9) + ' ' + number(r.latitude, 9);
        } else {
            line = number(r.easting, 3) + ' ' + number(r.northing, 3);
        }
        if (layout_.conductivity())
            line += ' ' + number(r.conductivity, 4);
        if (layout_.inphase())
            line += ' ' + number(r.inphase, 4);
        std::fprintf(out_, "%s\n", line.c_str());
        ++written_;
    }

    void geojson(const ExportRow& r)
    {
        // The separator goes in front of each feature, with the comma left out for the first one,
        // so no comma is left before the closing bracket.
        std::string f = written_ ? ",\n" : "\n";
        f += "{\"type\":\"Feature\",\"geometry\":";
        // GeoJSON points are longitude first. A row without them keeps its properties and gets a
        // null geometry.
        if (hasLatLon(r))
            f += "{\"type\":\"Point\",\"coordinates\":[" + number(r.longitude, 9) + ',' + number(r.latitude, 9) + "]}";
        else
            f += "null";
        f += ",\"properties\":{";
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const std::string v = columns_[i].value(r);
            f += (i ? ",\"" : "\"") + std::string(columns_[i].name) + "\":";
            // Text is quoted and escaped, while numbers go in as they were formatted. An empty
            // value has to become null, since nothing after the colon would break the JSON.
            if (v.empty())
                f += "null";
            else
                f += columns_[i].text ? jsonText(latin1ToUtf8(v)) : v;
        }
        f += "}}";
        std::fputs(f.c_str(), out_);
        ++written_;
    }

    ExportLayout layout_;
    // Borrowed, not owned. The destructor does not touch it, so the caller may close the stream
    // after finish and still ask this object for its count.
    FILE* out_;
    std::vector<Column> columns_;
};

} // namespace

// Zone 18 in the north gives 18N. A number outside 1 to 60 gives empty text, which the columns
// show as no value.
std::string zoneText(int zone, bool south)
{
    if (zone < 1 || zone > 60)
        return {};
    return std::to_string(zone) + (south ? "S" : "N");
}

// The EPSG codes of WGS 84 UTM are a base for the hemisphere plus the zone: zone 18 is 32618 in
// the north and 32718 in the south. 0 means that there is no code.
int utmEpsg(int zone, bool south)
{
    if (zone < 1 || zone > 60)
        return 0;
    return (south ? 32700 : 32600) + zone;
}

// Gives one reason per row, so the order of the tests decides. Battery comes first and applies
// even to a placed row; other placed rows have no flag. A missing time and an unusable line name
// are tested before the outcome of the GPS placing.
std::string rowFlag(const ExportRow& row)
{
    if (row.battery)
        return "battery";
    if (row.place != RowPlace::None)
        return {};
    if (row.tickMissing)
        return "no_time";
    if (row.gridLineNotNumber)
        return "line_not_a_number";
    switch (row.outcome) {
    case PlaceOutcome::BeforeFirstFix: return "before_first_fix";
    case PlaceOutcome::AfterLastFix: return "after_last_fix";
    case PlaceOutcome::InGpsGap: return "gps_gap";
    case PlaceOutcome::NoDirection: return "no_direction";
    // These share the general text below. Positioned can get here only if the row nevertheless has
    // no place.
    case PlaceOutcome::NoFixes:
    case PlaceOutcome::Positioned: break;
    }
    return "no_position";
}

// Latin-1 codes equal the first 256 Unicode code points, so bytes from 0x80 up become two bytes:
// 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9. Text that is already UTF-8 must not be passed
// in, as it would be encoded twice.
std::string latin1ToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The stream must be open already, since the constructor may write to it at once.
std::unique_ptr<RowWriter> makeTextWriter(const ExportLayout& layout, FILE* out)
{
    return std::make_unique<TextWriter>(layout, out);
}

} // namespace z31::tool
