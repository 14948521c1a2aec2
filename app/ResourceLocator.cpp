/*
 * Finds the resource folder by testing candidate directories, the default ones being relative to
 * the running executable, which Linux exposes as the link /proc/self/exe.
 */
#include "app/ResourceLocator.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace app {

std::string executableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string locateResources(const std::string& given) {
    std::error_code ec;
    // A given folder is the only one tried: if it is no directory, the result is empty and the
    // default places are not searched.
    if (!given.empty())
        return fs::is_directory(given, ec) ? fs::absolute(given, ec).lexically_normal().string()
                                           : std::string();
    const fs::path exeDir = executableDir();
    if (exeDir.empty())
        return {};
    for (const fs::path& candidate :
         {exeDir / ".." / "resources", exeDir / ".." / "share" / "nailspa" / "resources"}) {
        if (fs::is_directory(candidate, ec))
            return candidate.lexically_normal().string();
    }
    return {};
}

} // namespace app
