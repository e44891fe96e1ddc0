// The temporary point files of background files: fixed 38-byte text records,
// one per point or line break, written once by a converter and read again by
// every drawing, and the rule that names such a file after its source.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace z31 {

constexpr int BACKGROUND_RECORD_LENGTH = 38;
constexpr int BACKGROUND_LABEL_CHARS = 5;
// Both coordinates of a break record; any negative easting reads as a break.
constexpr double BACKGROUND_BREAK_VALUE = -99999.0;
// Longest temporary file name, the two slot digits included.
constexpr int BACKGROUND_TEMP_NAME_LIMIT = 63;

// "%14.3f" easting "," "%14.3f" northing "," length digit "," 5-character
// label, line feed. Coordinates in map units.
struct BackgroundPointRecord {
    double easting = 0.0;
    double northing = 0.0;
    int labelLength = 0;         // 0..5
    std::string label = "     "; // always 5 characters, space-padded

    bool isBreak() const { return easting < 0.0; }
    static BackgroundPointRecord breakRecord();
    // A point with its label cut to 5 characters and padded with spaces.
    static BackgroundPointRecord point(double easting, double northing, std::string_view label = {});
};

// Whether "%14.3f" of the value takes at most 14 characters (and it is finite):
// a wider one would push the record past its 38 bytes.
bool fitsBackgroundCoordinate(double value);

// Appends the 38 bytes of the record; false, with nothing appended, when a
// coordinate does not fit or the label length is outside 0..5.
bool appendBackgroundRecord(std::string& out, const BackgroundPointRecord& record);

// The bytes of a whole temporary file. Records that do not fit are left out;
// the converters never hand out such records.
std::string backgroundFileBytes(const std::vector<BackgroundPointRecord>& records);

// Reads one record (38 bytes, line feed last). Nothing when the bytes are not
// a record of this form: the separators, the length digit or a coordinate is
// damaged.
std::optional<BackgroundPointRecord> parseBackgroundRecord(std::string_view record);

// A whole temporary file read from its start: the drawings read a file again
// for every redraw.
struct BackgroundFileRead {
    std::vector<BackgroundPointRecord> records;
    // Reading stopped at a record cut short or not of this form; the records
    // before it are in `records`.
    bool damaged = false;
};
BackgroundFileRead readBackgroundRecords(std::string_view bytes);

// The name of a slot's temporary file, built from the source file's name: the
// fourth-last character goes, the last three move left, a "." and "$" plus
// the two-digit slot follow (LINE12.TXT in slot 0 gives LINE12TXT.$00).
// Whatever the source name holds, the result is one plain file name inside
// the temporary folder: any folder part is dropped; control, non-ASCII and
// path characters become "_"; no ".." and no leading "."; a Windows device
// name (CON, NUL, COM1, LPT1...) before the first "." has its first letter
// replaced by "_"; names shorter than four characters keep all their
// characters; the result has at most BACKGROUND_TEMP_NAME_LIMIT characters.
// The slot is taken modulo 100.
std::string backgroundTempName(std::string_view sourceName, int slot);

} // namespace z31
