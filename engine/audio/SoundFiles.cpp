#include "engine/audio/SoundFiles.h"

#include <filesystem>
#include <system_error>

namespace eng {

// Until the file utilities land: absolute names as they are, relative names from the working folder.
std::string findSoundFile(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path path(name);
    if (!std::filesystem::is_regular_file(path, error)) {
        return {};
    }
    return path.is_absolute() ? name : std::filesystem::absolute(path, error).string();
}

} // namespace eng
