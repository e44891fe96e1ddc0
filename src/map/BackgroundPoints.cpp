/*
 * Writes and parses the fixed-width point records and builds temporary file names.
 * appendBackgroundRecord and parseBackgroundRecord share one layout: coordinates at 0 and 15,
 * length digit at 30, label at 32, line feed at 37. A width changed on one side has to change on
 * the other and in BACKGROUND_RECORD_LENGTH. The name builder stands apart and works on text
 * alone, without touching the disk.
 */
#include "map/BackgroundPoints.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace z31 {

namespace {

constexpr int COORDINATE_CHARS = 14;

std::string padLabel(std::string_view label)
{
    std::string out(label.substr(0, BACKGROUND_LABEL_CHARS));
    out.resize(BACKGROUND_LABEL_CHARS, ' ');
    return out;
}

int printCoordinate(char* buffer, std::size_t size, double value)
{
    // 14 is a minimum width, so a large value prints wider, 12345678901.5 as 15 characters; the
    // returned length is how the caller finds out.
    return std::snprintf(buffer, size, "%14.3f", value);
}

std::optional<double> readCoordinate(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(first);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be consumed, so "12.5x" fails. from_chars also accepts "inf" and "nan",
    // hence the finite test.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isDeviceName(std::string_view stem)
{
    std::string upper(stem);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Windows also ignores trailing spaces when it matches a device name.
    while (!upper.empty() && upper.back() == ' ')
        upper.pop_back();
    static constexpr std::array<std::string_view, 4> plain{"CON", "PRN", "AUX", "NUL"};
    if (std::find(plain.begin(), plain.end(), upper) != plain.end())
        return true;
    // Exactly four characters: COM1 matches, COM10 does not.
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
           std::isdigit(static_cast<unsigned char>(upper[3]));
}

bool isUnsafeChar(unsigned char c)
{
    if (c < 0x20 || c >= 0x7F)
        return true;
    return std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

BackgroundPointRecord BackgroundPointRecord::breakRecord()
{
    return {BACKGROUND_BREAK_VALUE, BACKGROUND_BREAK_VALUE, 0, "     "};
}

BackgroundPointRecord BackgroundPointRecord::point(double easting, double northing, std::string_view label)
{
    const int length = static_cast<int>(std::min<std::size_t>(label.size(), BACKGROUND_LABEL_CHARS));
    return {easting, northing, length, padLabel(label)};
}

bool fitsBackgroundCoordinate(double value)
{
    if (!std::isfinite(value))
        return false;
    char buffer[64];
    // snprintf returns the length it would have needed even when the buffer cuts the text, so
    // 1e300 is refused as well. The largest printed value that fits is 9999999999.999.
    const int n = printCoordinate(buffer, sizeof buffer, value);
    return n > 0 && n <= COORDINATE_CHARS;
}

bool appendBackgroundRecord(std::string& out, const BackgroundPointRecord& r)
{
    // These checks come before the first append, so a refused record leaves `out` unchanged.
    if (!fitsBackgroundCoordinate(r.easting) || !fitsBackgroundCoordinate(r.northing) || r.labelLength < 0 ||
        r.labelLength > BACKGROUND_LABEL_CHARS)
        return false;
    char buffer[64];
    printCoordinate(buffer, sizeof buffer, r.easting);
    out += buffer;
    out += ',';
    printCoordinate(buffer, sizeof buffer, r.northing);
    out += buffer;
    out += ',';
    out += static_cast<char>('0' + r.labelLength);
    out += ',';
    out += padLabel(r.label);
    out += '\n';
    return true;
}

std::string backgroundFileBytes(const std::vector<BackgroundPointRecord>& records)
{
    std::string out;
    out.reserve(records.size() * BACKGROUND_RECORD_LENGTH);
    // The result is dropped here: a refused record shows only as a shorter file, which
    // BackgroundFiles::load notices by comparing counts.
    for (const BackgroundPointRecord& r : records)
        appendBackgroundRecord(out, r);
    return out;
}

std::optional<BackgroundPointRecord> parseBackgroundRecord(std::string_view record)
{
    // The size test comes first and guards the fixed indexes after it.
    if (record.size() != BACKGROUND_RECORD_LENGTH || record[14] != ',' || record[29] != ',' || record[31] != ',' ||
        record[37] != '\n')
        return std::nullopt;
    const char digit = record[30];
    if (digit < '0' || digit > '0' + BACKGROUND_LABEL_CHARS)
        return std::nullopt;
    const auto easting = readCoordinate(record.substr(0, COORDINATE_CHARS));
    const auto northing = readCoordinate(record.substr(15, COORDINATE_CHARS));
    if (!easting || !northing)
        return std::nullopt;
    return BackgroundPointRecord{*easting, *northing, digit - '0', std::string(record.substr(32, 5))};
}

BackgroundFileRead readBackgroundRecords(std::string_view bytes)
{
    BackgroundFileRead read;
    read.records.reserve(bytes.size() / BACKGROUND_RECORD_LENGTH);
    while (!bytes.empty()) {
        // substr shortens the last piece instead of throwing: 80 bytes give two records and a
        // 4-byte rest that sets `damaged`. Empty input gives no records and no damage.
        const auto record = parseBackgroundRecord(bytes.substr(0, BACKGROUND_RECORD_LENGTH));
        if (!record) {
            read.damaged = true;
            break;
        }
        read.records.push_back(*record);
        bytes.remove_prefix(BACKGROUND_RECORD_LENGTH);
    }
    return read;
}

std::string backgroundTempName(std::string_view sourceName, int slot)
{
    const auto folderEnd = sourceName.find_last_of("/\\:");
    if (folderEnd != std::string_view::npos)
        sourceName.remove_prefix(folderEnd + 1);

    // The fourth-last character goes and the last three close up; a name too
    // short to have one keeps everything.
    const std::size_t n = sourceName.size();
    std::string moved =
        n >= 4 ? std::string(sourceName.substr(0, n - 4)).append(sourceName.substr(n - 3)) : std::string(sourceName);
    if (moved.empty())
        moved.push_back('_');
    // Added before the loop so that the dot rule covers it too: "A." becomes "A.." here and "A._"
    // below.
    moved += '.';

    std::string name;
    name.reserve(moved.size());
    for (const char ch : moved) {
        char c = isUnsafeChar(static_cast<unsigned char>(ch)) ? '_' : ch;
        if (c == '.' && (name.empty() || name.back() == '.'))
            c = '_';
        name += c;
    }

    const std::size_t slotChars = 3; // "$" and two digits
    if (name.size() > BACKGROUND_TEMP_NAME_LIMIT - slotChars) {
        // 59 characters, one closing character and the three of the slot make 63. The closing
        // character is "_" when the cut ends on a dot, so no ".." arises.
        name.resize(BACKGROUND_TEMP_NAME_LIMIT - slotChars - 1);
        name += name.back() == '.' ? '_' : '.';
    }

    const std::size_t stemEnd = std::min(name.find('.'), name.size());
    // A source named "CON" arrives here as "CON." and leaves as "_ON.".
    if (isDeviceName(std::string_view(name).substr(0, stemEnd)))
        name[0] = '_';

    char digits[8];
    // The second modulo brings a negative slot into range: -1 gives 99, while 123 gives 23.
    std::snprintf(digits, sizeof digits, "$%02d", ((slot % 100) + 100) % 100);
    return name + digits;
}

} // namespace z31
