// Writes the seed corpus of every fuzz target into <out>/<target>/: slices of
// the receiver captures and the settings files in tests/data, instrument
// frames, and small survey files written by the engine's own data file
// writers. The committed inputs in fuzz/corpus (each one a past finding) are
// copied beside them by test.sh.
//
//   fuzz_seeds <tests/data folder> <out folder>
#include "FuzzSupport.h"

#include "config/QualitySettings.h"
#include "config/SettingsFile.h"
#include "datafile/DataFile.h"
#include "gps/NmeaFormat.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

using namespace z31;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeSeed(const fs::path& dir, const std::string& name, const std::string& bytes)
{
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        fuzz::fail("a seed was not written");
}

std::string prefix(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

// A line of each data kind (checksums as the receivers send them).
const char* const KIND_LINES[NMEA_DATA_KINDS] = {
    ("$GPGSA,A,3,20,,,,13,31,,04,,,,,02.7,01.4,02.3*05\r\n"
     "$GPGGA,133524,4336.5940,N,07936.6403,W,8,11,2.0,142.5,M,-35.4,M,,*70\r\n"),
    "$GNGGA,152310.40,4134.49795459,N,09345.03431408,W,4,14,0.8,278.161,M,-31.442,M,1.0,0133*6E\r\n",
    "$PASHR,POS,1,09,140512.00,4336.59401,N,07936.64032,W,142.53,,215.3,000.4,+000.1,1.8,0.9,1.5,1.2,BQ00*25\r\n",
    "$GPLLK,113616.00,041006,764413.024,M,3298212.728,M,3,08,1.2,1171.140,M*20\r\n",
    "$GPLLQ,034137.00,210712,612115.910,M,4829484.450,M,2,15,0.011,135.250,M*0C\r\n",
    "$GPGLL,4336.5940,N,07936.6403,W,133524.00,A,D*7C\r\n",
    "$PTNL,GGK,172814.00,071296,3723.46587704,N,12202.26957864,W,3,06,1.7,EHT-6.777,M*4B\r\n",
    "$GPGGA,102030.00,5012.340,N,1250.670,E,4,87,12.345,100.000,F,-1.250,M,178.500,*5E\r\n",
    "$GPGLL,4336.5940,S,07936.6403,E,133524.00,A\r\n",
};

void nmeaSeeds(const fs::path& data, const fs::path& out)
{
    const fs::path dir = out / "nmea";
    int n = 0;
    for (int kind = 0; kind < NMEA_DATA_KINDS; ++kind) {
        // Logging in Auto and in Manual, with SLAM for the pseudo-GGA.
        std::string lines;
        for (int i = 0; i < 3; ++i)
            lines += KIND_LINES[kind];
        writeSeed(dir, "kind" + std::to_string(kind) + "-auto", prefix({kind, 0xA1, 200}) + lines);
        writeSeed(dir, "kind" + std::to_string(kind) + "-manual", prefix({kind, 0xE0, 20}) + lines);
    }
    // The start of each capture, as kinds 0 and 1 read it.
    for (const auto& entry : fs::directory_iterator(data / "nmea")) {
        if (entry.path().extension() != ".log")
            continue;
        const std::string capture = readFile(entry.path()).substr(0, 1500);
        writeSeed(dir, "capture" + std::to_string(n), prefix({n % 2, 0xA0, 30}) + capture);
        ++n;
    }
}

void em31Seeds(const fs::path& out)
{
    const fs::path dir = out / "em31";
    const std::string frames = "T$-4000-0120\rT3-4800-4760\r";
    writeSeed(dir, "frames", prefix({0x80, 50}) + frames + frames + frames);
    writeSeed(dir, "three-per-reading", prefix({0x02, 16}) + frames + "T$-40\r" + frames);
    writeSeed(dir, "noise-between", prefix({0x1C, 1}) + "xx\r\nT\x04" + frames + "T$-4000-0120T$-4000-0120\r");
}

void settingsSeeds(const fs::path& data, const fs::path& out)
{
    const fs::path dir = out / "settings";
    for (const auto& entry : fs::directory_iterator(data / "settings"))
        if (entry.is_regular_file() && entry.path().extension() == ".INI")
            writeSeed(dir, entry.path().filename().string(), readFile(entry.path()));
    SurveyConfig c;
    setDefaults(c);
    c.surveyLine = "LINE A-7";
    c.nmeaData = 7;
    c.mapUnits = 2;
    writeSeed(dir, "changed.INI", settingsFileText(c));
}

void qualitySettingsSeeds(const fs::path& out)
{
    const fs::path dir = out / "quality_settings";
    QualitySettings q;
    writeSeed(dir, "defaults.txt", qualitySettingsText(q));
    q.holeWidth = 0.75;
    q.batteryLow = 10.6;
    writeSeed(dir, "changed.txt", qualitySettingsText(q));
    writeSeed(dir, "damaged.txt", "readingSpacing = fast\r\nbatteryLow=1e400\n# c\nholdOffGps = 0\n");
}

// A small survey: header, a line, readings between swath bars, sentence
// groups, a pause, and optionally an appended part.
std::string survey(const fs::path& scratch, const SurveyConfig& cfg, bool appended, int bars)
{
    ManualTicks ticks(5000);
    DataFile file(ticks, [] { return LocalTime{2024, 5, 17, 9, 5, 7, 42}; });
    if (!file.create(scratch))
        fuzz::fail("the scratch survey does not open");
    const double e0 = fuzz::SEED_ORIGIN_EASTING, n0 = fuzz::SEED_ORIGIN_NORTHING;
    const auto part = [&](bool appendedPart, double de) {
        file.writeFileHeader(cfg, appendedPart, e0 + de, n0, 31);
        file.writeLineHeader("LINE1", 10.0, 1, 0.5);
        file.writeTimeMark();
        file.writeEventRecord("$STARTED", 'X');
        file.writeBarRecords(BarTags::SequenceStart);
        for (int i = 0; i < bars; ++i) {
            for (int r = 0; r < 3; ++r)
                file.writeReadingRecord(r == 1 ? "T3-4800-4760" : "T$-4000-0120", ticks.now());
            ticks.advance(250);
            file.writeSentenceRecords("$GPGGA,133524,4336.5940,N,07936.6403,W,8,11,2.0,142.5,M,-35.4,M,,*70",
                                      ticks.now(), '@', '#', '!', 'p');
            const double e = e0 + de + 1.7 * i, n = n0 + 1.3 * i;
            file.writeBarRecords(i == 0 ? BarTags::FirstBar : BarTags::NextBar, {e - 0.5, n + 0.5, e + 0.5, n - 0.5});
        }
        file.writeEventRecord("PAUSED", 'X');
        file.writeEventRecord("a comment", 'C');
        file.writeStationRecord(12.5);
    };
    part(false, 0.0);
    if (appended)
        part(true, 3.0);
    file.close();
    const std::string bytes = readFile(scratch);
    fs::remove(scratch);
    return bytes;
}

void dataFileSeeds(const fs::path& out)
{
    const fs::path scratch = fuzz::scratchPath("seeds");
    // Selectors: defaults, no instrument, feet and GGA/GSA, US survey feet
    // with pseudo-GLL and the inphase component.
    const std::uint8_t selectors[] = {0x00, 0x01, 0x02, 0x84};
    for (std::uint8_t sel : selectors) {
        const SurveyConfig cfg = fuzz::fileConfig(sel);
        const std::string name = "sel" + std::to_string(sel);
        const std::string plain = survey(scratch, cfg, false, 4);
        const std::string appended = survey(scratch, cfg, true, 3);
        writeSeed(out / "file_info", name, plain);
        writeSeed(out / "file_info", name + "-appended", appended);
        writeSeed(out / "file_info", name + "-cut", plain.substr(0, plain.size() - 11));
        // Zone 31 near Paris with a valid position; and one without a position.
        writeSeed(out / "append_check", name, prefix({sel, 30, 201}) + plain);
        writeSeed(out / "append_check", name + "-neighbour", prefix({sel, 31, 201}) + appended);
        writeSeed(out / "append_check", name + "-nofix", prefix({sel, 30, 200}) + plain);
        // Colour map and positions view, on maps of 40 and 5 units.
        writeSeed(out / "map_replay", name + "-colour", prefix({sel, 0x09}) + plain);
        writeSeed(out / "map_replay", name + "-positions", prefix({sel, 0x28}) + appended);
        // This program's own files as background files, in each map unit.
        writeSeed(out / "background_datafile", name, prefix({sel % 3}) + plain);
    }
}

// The background text fixtures, each read with its own delimiter and with
// labels (first byte: type 2, UTM metres or geodetic, delimiter; second:
// columns 1, 2 and 3).
void backgroundAsciiSeeds(const fs::path& data, const fs::path& out)
{
    const struct {
        const char* file;
        int delimiter, coordinates;
    } fixtures[] = {{"marks_space.xyz", 0, 1},     {"marks_comma.txt", 1, 1}, {"marks_tab.dat", 2, 1},
                    {"marks_semicolon.asc", 3, 1}, {"utm.txt", 1, 1},         {"geodetic.txt", 1, 0}};
    for (const auto& f : fixtures) {
        const std::string text = readFile(data / "background" / f.file);
        writeSeed(out / "background_ascii", f.file, prefix({1 | f.coordinates << 1 | f.delimiter << 3, 0x24}) + text);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: fuzz_seeds <tests/data folder> <out folder>\n";
        return 2;
    }
    const fs::path data = argv[1], out = argv[2];
    nmeaSeeds(data, out);
    em31Seeds(out);
    settingsSeeds(data, out);
    qualitySettingsSeeds(out);
    dataFileSeeds(out);
    backgroundAsciiSeeds(data, out);
    return 0;
}
