/*
 * Answers an empty name without touching the disk layer and passes the others to the shared
 * FileUtils instance.
 */
#include "engine/render/ResourceFiles.h"

namespace eng {

std::string resourceFullPath(const std::string& filename) {
    if (filename.empty()) {
        return "";
    }
    return FileUtils::getInstance().fullPathForFilename(filename);
}

std::string resourceKey(const std::string& filename) {
    FileUtils& files = FileUtils::getInstance();
    // Only a name that passes isFileExist reaches fullPathForFilename; others come back unchanged
    // as the key.
    if (filename.empty() || !files.isFileExist(filename)) {
        return filename;
    }
    return files.fullPathForFilename(filename);
}

std::optional<Bytes> readResourceFile(const std::string& filename) {
    if (filename.empty()) {
        return std::nullopt;
    }
    return FileUtils::getInstance().getDataFromFile(filename);
}

} // namespace eng
