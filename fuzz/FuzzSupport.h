// Pieces shared by the fuzz targets: a reader over the input bytes that picks
// settings from its first bytes, the scratch file the file readers read, and
// the settings the data-file targets and the seed generator agree on.
#pragma once

#include "config/SurveyConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace z31::fuzz {

// Takes leading bytes as choices; a short input reads as zeros.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t take()
    {
        if (pos_ >= size_)
            return 0;
        return data_[pos_++];
    }
    std::string_view rest() const { return {reinterpret_cast<const char*>(data_) + pos_, size_ - pos_}; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A broken promise of the code under test: libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// One file per process in the temporary folder (TMPDIR, else /tmp),
// rewritten for each input, so parallel jobs never share it and nothing is
// written into the repository. It goes when the process ends normally; after
// a crash it holds the input that did it.
inline const std::filesystem::path& scratchPath(const char* target)
{
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("z31-fuzz-" + std::string(target) + "-" + std::to_string(getpid()));
    struct Remover {
        ~Remover()
        {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    };
    static const Remover remover;
    return path;
}

inline const std::filesystem::path& writeScratch(const char* target, std::string_view bytes)
{
    const std::filesystem::path& path = scratchPath(target);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        fail("scratch file not written");
    return path;
}

// Where the seed generator's surveys lie (map units); the replay target
// puts the map's origin there.
constexpr double SEED_ORIGIN_EASTING = 500000.0;
constexpr double SEED_ORIGIN_NORTHING = 4000000.0;

// The settings a data file was written with, chosen by one byte, so that the
// seeds the generator writes get past the header checks of the targets that
// compare a file with the settings in force.
inline SurveyConfig fileConfig(std::uint8_t selector)
{
    SurveyConfig c;
    setDefaults(c);
    c.instrumentEnabled = (selector & 1) != 0 ? 0 : 1;
    c.mapUnits = (selector >> 1) % 3;
    c.nmeaData = (selector >> 3) % 9;
    c.component = (selector >> 7) & 1;
    if (c.instrumentEnabled == 0)
        c.colourMapView = 0;
    recomputeDerived(c);
    return c;
}

} // namespace z31::fuzz
