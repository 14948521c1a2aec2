// FileUtils: finds resource files along ordered search paths, reads and writes whole files, and owns
// the writable folder and the unscrambling hook.
//
// Resolution: absolute names are used as they are; a relative name is tried under each search path in
// list order and the first existing file wins (results are cached until the list changes). The decode
// hook applies only to whole-file reads of relative names whose extension (after the last ".",
// compared byte for byte) is registered.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

using Bytes = std::vector<uint8_t>;

class FileUtils {
public:
    // (file name as the caller passed it, buffer, byte count in/out, key)
    using DataDecodeFun = void (*)(const std::string& fileName, unsigned char* buffer, int32_t* size,
                                   int32_t key);

    static FileUtils& getInstance();
    static void destroyInstance();

    // ---- Search paths -----------------------------------------------------------------------------
    // The resource root is always searched first (default: the current directory).
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return _resourceRoot; }
    // Relative entries are taken under the resource root; each stored path ends with "/".
    void setSearchPaths(const std::vector<std::string>& paths);
    // Appends (or, with front, prepends) one path.
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // The full path of a resource, or "" when no search path has it. Absolute names pass unchanged.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;
    bool createDirectory(const std::string& path) const;
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

    // ---- Whole-file access ------------------------------------------------------------------------
    // nullopt when the file cannot be found or read.
    std::optional<Bytes> getDataFromFile(const std::string& filename) const;
    std::optional<std::string> getStringFromFile(const std::string& filename) const;
    // Atomic: written to a temporary file beside the target, then renamed over it.
    bool writeDataToFile(const Bytes& data, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
    // A missing file is not an error.
    bool removeFile(const std::string& fullPath) const;

    // ---- Writable folder --------------------------------------------------------------------------
    // Created when missing; always ends with "/".
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath() const { return _writablePath; }

    // ---- Unscrambling hook ------------------------------------------------------------------------
    // nullptr switches unscrambling off for every extension.
    void setDataDecodeFun(DataDecodeFun fun);
    // Inserts the extension (without the dot) or overwrites its key.
    void setEnableDataCrypto(const std::string& extension, int32_t key);
    void setDisableDataCrypto(const std::string& extension);

private:
    FileUtils();
    std::string normalisedDirectory(const std::string& path) const;
    void applyDecodeHook(const std::string& filename, Bytes& data) const;

    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    DataDecodeFun _decodeFun = nullptr;
    std::map<std::string, int32_t> _cryptoKeys;
    mutable std::mutex _cacheMutex;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
};

} // namespace eng
