#include "LogFilePicker.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace z31::logger {

std::optional<std::string> LogFilePicker::saveFile(const SaveFileRequest& request)
{
    refusal_.clear();
    fs::path path = file_ ? fs::path(*file_)
                          : fs::path(request.initialFolder) / (request.initialName + "." + request.defaultExtension);
    // The dialog adds its extension to a name typed without one; the existence
    // test must look at the name that will be opened.
    if (!path.has_extension() && !request.defaultExtension.empty())
        path += "." + request.defaultExtension;
    std::error_code error;
    chosenExisted_ = fs::exists(fs::symlink_status(path, error));
    chosen_ = path.string();
    if (chosenExisted_ && !append_) {
        refusal_ = chosen_ + " exists; it is left untouched (--append continues it after the append checks)";
        return std::nullopt;
    }
    std::fprintf(out_, "z31 log: %s: %s%s\n", request.title.c_str(), chosen_.c_str(),
                 chosenExisted_ ? " (existing file, to be appended)" : "");
    std::fflush(out_);
    return chosen_;
}

} // namespace z31::logger
