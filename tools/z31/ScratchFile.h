// A file or link the tools make under a scratch name: renamed into its place
// when it is whole, removed when the work fails or the command ends, so nothing
// half written ever sits under the real name and no scratch file stays behind.
#pragma once

#include <filesystem>
#include <system_error>

namespace z31::tool {

class ScratchFile {
public:
    ScratchFile() = default; // none: nothing to remove
    explicit ScratchFile(std::filesystem::path path);
    ~ScratchFile();
    ScratchFile(ScratchFile&& other) noexcept;
    ScratchFile& operator=(ScratchFile&& other) noexcept;
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool empty() const { return path_.empty(); }

    // Removes what is at the scratch name now: a leftover of a run that died.
    // A link is removed, never what it leads to.
    void remove();

    // Renames the scratch file over target (replacing a file or link there);
    // from then on it is target's and is not removed. False, with the reason in
    // ec, when the rename fails; the scratch file is then still removed.
    bool moveTo(const std::filesystem::path& target, std::error_code& ec);

private:
    std::filesystem::path path_;
};

// The scratch name of an output written beside it: NAME.part.EXT. The name keeps
// the extension because some writers (GDAL) pick their format by it.
std::filesystem::path partialName(const std::filesystem::path& output);

} // namespace z31::tool
