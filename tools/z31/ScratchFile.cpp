/*
 * Deletes a temporary file when its owner ends, unless it was renamed into place first; an empty
 * path_ means nothing is owned, which is how moves and a successful moveTo give the file up.
 */
#include "ScratchFile.h"

#include <utility>

namespace fs = std::filesystem;

namespace z31::tool {

ScratchFile::ScratchFile(fs::path path) : path_(std::move(path)) {}

ScratchFile::~ScratchFile() { remove(); }

ScratchFile::ScratchFile(ScratchFile&& other) noexcept : path_(std::exchange(other.path_, fs::path())) {}

ScratchFile& ScratchFile::operator=(ScratchFile&& other) noexcept
{
    if (this != &other) {
        // The file held so far would lose its only owner here.
        remove();
        path_ = std::exchange(other.path_, fs::path());
    }
    return *this;
}

void ScratchFile::remove()
{
    if (path_.empty())
        return;
    std::error_code ignored;
    fs::remove(path_, ignored);
}

bool ScratchFile::moveTo(const fs::path& target, std::error_code& ec)
{
    fs::rename(path_, target, ec);
    if (ec)
        return false;
    path_.clear();
    return true;
}

fs::path partialName(const fs::path& output)
{
    // For example, out/map.tif becomes out/map.part.tif.
    return output.parent_path() / (output.stem().string() + ".part" + output.extension().string());
}

} // namespace z31::tool
