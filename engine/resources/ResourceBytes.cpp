/*
 * Thin forwarders to the ResourceFiles singleton that answer an empty name themselves; resourceKey
 * asks fileExists before it calls resolvePath, because resolvePath logs a missing name and
 * fileExists does not.
 */
#include "engine/resources/ResourceBytes.h"

namespace eng {

std::string resourceFullPath(const std::string& filename) {
    if (filename.empty()) {
        return "";
    }
    return ResourceFiles::getInstance().resolvePath(filename);
}

std::string resourceKey(const std::string& filename) {
    ResourceFiles& files = ResourceFiles::getInstance();
    if (filename.empty() || !files.fileExists(filename)) {
        return filename;
    }
    return files.resolvePath(filename);
}

std::optional<Bytes> readResourceFile(const std::string& filename) {
    if (filename.empty()) {
        return std::nullopt;
    }
    return ResourceFiles::getInstance().readBytes(filename);
}

} // namespace eng
