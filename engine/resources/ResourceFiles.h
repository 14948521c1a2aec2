// ResourceFiles: finds resource files along ordered search paths, reads and writes whole files, and owns
// the writable folder and the unscrambling hook.
//
// Resolution: absolute names are used as they are; a relative name is tried under each search path in
// list order and the first existing file wins (results are cached until the list changes). A relative
// name that climbs above its search path ("../x", "a/../../x") is refused, so a name taken from outside
// cannot reach files beside the resource folders. The decode hook applies only to whole-file reads of
// relative names whose extension (after the last ".", compared byte for byte) is registered.
//
// Ownership: the singleton owns its path lists, cache and registry; every read returns a fresh buffer
// that the caller owns. The decode function is a plain pointer to code the caller keeps alive.
//
// Threads: search paths, the writable folder and the decode registry are set on the main thread (at
// start-up); lookups and file access may run on any thread.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

using Bytes = std::vector<uint8_t>;

class ResourceFiles {
public:
    // (file name as the caller passed it, buffer, byte count in/out, key)
    using DataDecodeFun = void (*)(const std::string& fileName, unsigned char* buffer, int32_t* size,
                                   int32_t key);

    static ResourceFiles& getInstance();
    static void destroyInstance();

    // ---- Search paths -----------------------------------------------------------------------------
    // The search list starts as the resource root alone (default: the current directory). Setting the
    // root resets the list to the new root, so set it before adding paths.
    void setResourceRoot(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return _resourceRoot; }
    // Relative entries are taken under the resource root; each stored path is absolute and ends with
    // "/". When the new list lacks the root it is kept at the end, so root-relative names still resolve.
    void setLookupFolders(const std::vector<std::string>& paths);
    // Appends (or, with front, prepends) one path.
    void addLookupFolder(const std::string& path, bool front = false);
    const std::vector<std::string>& getLookupFolders() const { return _searchPaths; }

    // The full path of a resource, or "" when no search path has it (logged once per name). Absolute
    // names pass unchanged.
    std::string resolvePath(const std::string& filename) const;
    // Relative names go through the search paths (without logging), absolute ones are checked directly.
    bool fileExists(const std::string& filename) const;
    bool folderExists(const std::string& path) const;
    // Absolute paths only; creates missing parents too. True when the folder exists afterwards.
    bool createDirectory(const std::string& path) const;
    // Forgets resolved names (and which missing names were logged); files added later are found.
    void purgeCachedEntries();
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }
    // For a file name read from inside a resource file (a sheet's texture, a particle's picture), which
    // is taken beside that file: true when it is relative and stays under that file's folder. An
    // absolute name, one that climbs out ("..") or one holding a NUL byte is to be refused, so no
    // resource can make the game open a file outside the resource tree.
    static bool isNameBesideFile(const std::string& name);

    // ---- Whole-file access ------------------------------------------------------------------------
    // nullopt when the file cannot be found or read.
    std::optional<Bytes> readBytes(const std::string& filename) const;
    std::optional<std::string> readText(const std::string& filename) const;
    // Atomic and durable: written to a temporary file beside the target, flushed to disk, then renamed
    // over it, so a reader sees the old or the new contents, never a torn file. Absolute paths only.
    bool writeBytes(const Bytes& data, const std::string& fullPath) const;
    bool writeText(const std::string& text, const std::string& fullPath) const;
    // A missing file is not an error.
    bool removeFile(const std::string& fullPath) const;

    // ---- Writable folder --------------------------------------------------------------------------
    // Created when missing; always ends with "/".
    void setWritableFolder(const std::string& path);
    const std::string& getWritableFolder() const { return _writablePath; }

    // ---- Unscrambling hook ------------------------------------------------------------------------
    // nullptr switches unscrambling off for every extension.
    void setDataDecodeFun(DataDecodeFun fun);
    // Inserts the extension (without the dot) or overwrites its key.
    void setEnableDataCrypto(const std::string& extension, int32_t key);
    void setDisableDataCrypto(const std::string& extension);

private:
    ResourceFiles();
    std::string normalisedDirectory(const std::string& path) const;
    // The full path without logging; "" when missing or refused.
    std::string resolve(const std::string& filename) const;
    // False when a registered hook could not be applied (a file too big for its 32-bit count).
    bool applyDecodeHook(const std::string& filename, Bytes& data) const;

    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    DataDecodeFun _decodeFun = nullptr;
    std::map<std::string, int32_t> _cryptoKeys;
    mutable std::mutex _cacheMutex;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
    mutable std::set<std::string> _loggedMissing;
};

} // namespace eng
