/*
 * Turns lines of delimited text into point and break records in map units. Bytes are cut into
 * lines, each line is sorted into skipped, break or data, and a data line passes through column
 * splitting, number parsing and unit conversion before it is added to the result. A bad line costs
 * only itself, while a full result stops the reading. Columns are views into the line being
 * handled, so nothing may keep them after that line is done.
 */
#include "map/BackgroundAscii.h"

#include "gps/MapUnits.h"
#include "gps/Utm.h"

#include <array>
#include <charconv>
#include <sstream>
#include <string>

namespace z31 {

namespace {

// Feet to US survey feet, as the loader has always converted them.
constexpr double US_SURVEY_FEET_PER_FOOT = 0.99999803149994;

// Strips spaces only. Tabs stay, since a tab may be the delimiter and an outer one then marks an
// empty column.
std::string_view trimSpaces(std::string_view s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

std::string reduceSpaceRuns(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    // A space is dropped when the last character kept is also a space: "12   34" becomes "12 34".
    // Without this, each extra space would count as an empty column.
    for (const char c : s)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out += c;
    return out;
}

// Splits the source into lines at line feeds, keeping at most `keep`
// characters of each and the line's whole length. A last line without a line
// feed is never handed out.
template <typename OnLine>
void forEachLine(std::istream& in, std::size_t keep, OnLine onLine)
{
    // These three live outside the read loop, so a line that crosses from one buffer to the next
    // is still handed out whole.
    std::string line; // the first keep + 1 characters: enough to tell a line is too long
    std::size_t length = 0;
    char last = 0;
    std::array<char, 65536> buffer{};
    while (in) {
        in.read(buffer.data(), buffer.size());
        // The last read usually comes up short and sets the stream's fail state, but gcount()
        // still tells how many characters arrived, and they are handled before the loop ends.
        const std::streamsize got = in.gcount();
        for (std::streamsize i = 0; i < got; ++i) {
            const char c = buffer[static_cast<std::size_t>(i)];
            if (c != '\n') {
                if (line.size() <= keep)
                    line += c;
                ++length;
                last = c;
                continue;
            }
            // The carriage return of a CR LF pair is not part of the line. With keep = 255, a line
            // of 255 characters plus CR is stored as 256 and cut back to 255, so it is not too
            // long. Of 300 characters plus CR only the first 256 were stored, so just the length
            // drops to 300.
            if (length > 0 && last == '\r') {
                --length;
                if (line.size() > length)
                    line.resize(length);
            }
            // The view points into the buffer string cleared on the next line, so the callback
            // must copy what it wants to keep.
            const bool goOn = onLine(std::string_view(line), length);
            line.clear();
            length = 0;
            last = 0;
            if (!goOn)
                return;
        }
        if (got <= 0)
            break;
    }
}

} // namespace

AsciiSettings AsciiSettings::fromConfig(const SurveyConfig& c)
{
    // The values must follow the member order of AsciiSettings. They are plain numbers, so two
    // swapped columns would still compile.
    return {c.backgroundFileType,
            c.backgroundCoordinates,
            c.backgroundEastingColumn,
            c.backgroundNorthingColumn,
            c.backgroundLabelsColumn,
            c.backgroundDelimiter,
            c.mapUnits};
}

char asciiDelimiterChar(int delimiter)
{
    switch (delimiter) {
    case 0: return ' ';
    case 2: return '\t';
    case 3: return ';';
    default: return ',';
    }
}

std::optional<std::string_view> asciiColumn(std::string_view line, int column, char delimiter)
{
    if (column < 1)
        return std::nullopt;
    std::string_view rest = line;
    // For "A, 12,34" and column 2, the pass removes "A," and the space after it, leaving "12,34",
    // of which "12" is returned. An empty column gives an empty text, which differs from the
    // nothing returned for a missing one.
    for (int passed = 1; passed < column; ++passed) {
        const auto at = rest.find(delimiter);
        if (at == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(at + 1);
        const auto text = rest.find_first_not_of(' ');
        rest.remove_prefix(text == std::string_view::npos ? rest.size() : text);
    }
    // Without a further delimiter find() returns npos and substr() takes the whole rest, so the
    // last column needs no closing delimiter.
    return rest.substr(0, rest.find(delimiter));
}

std::optional<double> asciiNumber(std::string_view columnText)
{
    const std::string_view text = trimSpaces(columnText);
    if (text.empty())
        return std::nullopt;
    // Checked by hand because a number parser would stop at the first odd character: "12abc" must
    // be refused, not read as 12. Exponents such as "1e5" are refused as well.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digitOrPoint = (c >= '0' && c <= '9') || c == '.';
        const bool sign = i == 0 && (c == '+' || c == '-');
        if (!digitOrPoint && !sign)
            return std::nullopt;
    }
    std::string_view digits = text;
    double sign = 1.0;
    // The sign is taken off first because std::from_chars does not accept a leading "+".
    if (digits.front() == '+' || digits.front() == '-') {
        sign = digits.front() == '-' ? -1.0 : 1.0;
        digits.remove_prefix(1);
    }
    // Only digits and points remain: the number runs up to a second point.
    const auto firstPoint = digits.find('.');
    // "-12.5.7" has lost its sign here and is cut to "12.5", which gives -12.5 in the end.
    if (firstPoint != std::string_view::npos)
        digits = digits.substr(0, digits.find('.', firstPoint + 1));
    if (digits.find_first_of("0123456789") == std::string_view::npos)
        return 0.0;
    double value = 0.0;
    // std::from_chars ignores the locale, so the point is the decimal sign on every system.
    std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    return sign * value;
}

AsciiPoint asciiToMapUnits(double eastingValue, double northingValue, int coordinates, int mapUnits)
{
    const LengthUnit unit = unitOfMapUnits(mapUnits);
    const auto scaled = [&](double metresFactor, double feetFactor, double usFeetFactor) {
        // Each coordinate type passes three factors, one for each possible map unit, and the same
        // factor is used for both axes.
        const double k = unit == LengthUnit::Metres ? metresFactor
                         : unit == LengthUnit::Feet ? feetFactor
                                                    : usFeetFactor;
        return AsciiPoint{eastingValue * k, northingValue * k};
    };
    switch (coordinates) {
    case 0: {
        int zone = NO_UTM_ZONE;
        // The easting column holds the longitude and the northing column the latitude, and the
        // projection takes latitude first. Passing NO_UTM_ZONE leaves the zone to be found from
        // the point itself.
        const UtmPoint p = geodeticToUtm(northingValue, eastingValue, zone, false);
        return {metresToUnit(p.easting, unit), metresToUnit(p.northing, unit)};
    }
    // A value already in the map's unit gets the factor 1.0 and is not changed. 1000 feet on a US
    // survey foot map become about 999.998, and case 3 uses the inverse for the opposite
    // direction.
    case 2: return scaled(METRES_PER_FOOT, 1.0, US_SURVEY_FEET_PER_FOOT);
    case 3: return scaled(METRES_PER_US_SURVEY_FOOT, 1.0 / US_SURVEY_FEET_PER_FOOT, 1.0);
    // Metres, which also serves any coordinate code not listed above.
    default: return {metresToUnit(eastingValue, unit), metresToUnit(northingValue, unit)};
    }
}

BackgroundConversion convertAsciiFile(std::istream& source, const AsciiSettings& s)
{
    BackgroundConversion result;
    const char delimiter = asciiDelimiterChar(s.delimiter);
    const bool labels = s.fileType == 2;

    forEachLine(source, MAX_ASCII_LINE_CHARS, [&](std::string_view raw, std::size_t length) {
        if (raw.empty())
            return true;
        // These tests look at the untrimmed first character, so a "/" or "b" after a leading space
        // does not count. They come before the length test, so a long comment line is not reported
        // as too long.
        if (raw.front() == '/')
            return true;
        if (raw.front() == 'b' || raw.front() == 'B')
            return result.add(BackgroundPointRecord::breakRecord());
        // The full length is compared because raw holds at most one character more than the limit.
        if (length > static_cast<std::size_t>(MAX_ASCII_LINE_CHARS)) {
            ++result.linesTooLong;
            return true;
        }

        // Declared outside the if because line may become a view into it and is used to the end of
        // the callback.
        std::string reduced;
        std::string_view line = trimSpaces(raw);
        if (delimiter == ' ') {
            reduced = reduceSpaceRuns(line);
            line = reduced;
        }
        // The settings count columns from 0 and asciiColumn from 1.
        const auto northingText = asciiColumn(line, s.northingColumn + 1, delimiter);
        const auto eastingText = asciiColumn(line, s.eastingColumn + 1, delimiter);
        const auto northing = northingText ? asciiNumber(*northingText) : std::nullopt;
        const auto easting = eastingText ? asciiNumber(*eastingText) : std::nullopt;
        if (!northing || !easting)
            return true;

        const AsciiPoint p = asciiToMapUnits(*easting, *northing, s.coordinates, s.mapUnits);
        std::string_view label;
        if (labels) {
            // A missing label column leaves the label empty, and the point is still added.
            if (const auto text = asciiColumn(line, s.labelsColumn + 1, delimiter))
                label = trimSpaces(*text);
        }
        // add() returns false once the record limit is reached, which ends the reading.
        return result.add(BackgroundPointRecord::point(p.easting, p.northing, label));
    });
    return result;
}

BackgroundConversion convertAsciiText(std::string_view bytes, const AsciiSettings& settings)
{
    // The bytes are copied into the stream. As with a file, the last line counts only if a line
    // feed ends it.
    std::istringstream in{std::string(bytes)};
    return convertAsciiFile(in, settings);
}

} // namespace z31
