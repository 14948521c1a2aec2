/*
 * Turns resource names into full paths and moves whole files between disk and memory. A read goes
 * through resolvePath and resolve, which consults the cache and otherwise probes the search
 * folders in order; readWholeFile then loads the bytes, and applyDecodeHook may rewrite them in
 * place. Each change to the search list also clears the cache, since a remembered path may no
 * longer be the first match. _cacheMutex guards just the cache and the set of logged names, not
 * the search list.
 */
#include "engine/resources/ResourceFiles.h"

#include "engine/base/Log.h"
#include "engine/resources/AtomicWrite.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

namespace fs = std::filesystem;

namespace eng {

namespace {

// The pointer lets destroyInstance drop the object and a later getInstance build a new one.
// References handed out earlier dangle after that.
std::unique_ptr<ResourceFiles>& instanceStorage() {
    static std::unique_ptr<ResourceFiles> instance;
    return instance;
}

// Icon downloads reach the singleton from worker threads.
std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

// Callers join folder and name by plain concatenation, so the slash must be there. An empty path
// becomes "/".
std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

// The name with "." and inner ".." folded away, or "" when it is empty, holds a NUL byte, or climbs
// above the folder it is taken under.
std::string confinedRelativeName(const std::string& name) {
    // System calls stop at a NUL, so the name opened could differ from the name checked here.
    if (name.empty() || name.find('\0') != std::string::npos) {
        return {};
    }
    // Works on the text alone, without touching the disk. In a normalised relative path ".." can
    // remain only at the front, so testing the first element is enough: "a/../b.png" becomes
    // "b.png", while "a/../../x" becomes "../x" and is refused.
    const fs::path normal = fs::path(name).lexically_normal();
    if (normal.empty() || normal.is_absolute() || *normal.begin() == "..") {
        return {};
    }
    std::string text = normal.string();
    // A name such as "a/.." folds to ".", the folder itself, which names no file.
    return text == "." ? std::string{} : text;
}

bool isRegularFile(const fs::path& path) {
    // The error_code overload turns a failed query, such as a denied folder, into false instead of
    // an exception.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::optional<Bytes> readWholeFile(const std::string& path) {
    if (!isRegularFile(path)) {
        return std::nullopt;
    }
    // Opening at the end makes tellg report the size; the seek back to 0 must come before the
    // read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::nullopt;
    }
    const std::streamoff length = in.tellg();
    if (length < 0) {
        return std::nullopt;
    }
    Bytes data(static_cast<std::size_t>(length));
    in.seekg(0);
    // An empty file gives an empty buffer, not nullopt. A file that shrank after it was measured
    // makes the read fall short and fail.
    if (length > 0 && !in.read(reinterpret_cast<char*>(data.data()), length)) {
        return std::nullopt;
    }
    return data;
}

} // namespace

ResourceFiles& ResourceFiles::getInstance() {
    std::lock_guard lock(instanceMutex());
    auto& instance = instanceStorage();
    if (!instance) {
        // The constructor is private, so std::make_unique could not call it.
        instance.reset(new ResourceFiles());
    }
    return *instance;
}

void ResourceFiles::destroyInstance() {
    instanceStorage().reset();
}

ResourceFiles::ResourceFiles() {
    std::error_code error;
    const fs::path current = fs::current_path(error);
    _resourceRoot = withTrailingSlash(error ? std::string(".") : current.string());
    _searchPaths = {_resourceRoot};
    // Only the path is computed here; the folder is not created until setWritableFolder runs.
    _writablePath = withTrailingSlash((fs::path(_resourceRoot) / "writable").string());
}

// ---- Search paths -------------------------------------------------------------------------------

std::string ResourceFiles::normalisedDirectory(const std::string& path) const {
    // Unlike resource names, a folder may climb: with the root "/game/", "hd" gives "/game/hd/"
    // and "../mods" gives "/mods/".
    fs::path full = isAbsolutePath(path) ? fs::path(path) : fs::path(_resourceRoot) / path;
    return withTrailingSlash(full.lexically_normal().string());
}

void ResourceFiles::setResourceRoot(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), error);
    _resourceRoot = withTrailingSlash((error ? fs::path(path) : absolute).lexically_normal().string());
    _searchPaths = {_resourceRoot};
    purgeCachedEntries();
}

void ResourceFiles::setLookupFolders(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    for (const auto& path : paths) {
        _searchPaths.push_back(normalisedDirectory(path));
    }
    // A root the caller listed keeps its place in the order; it is appended only when absent.
    if (std::find(_searchPaths.begin(), _searchPaths.end(), _resourceRoot) == _searchPaths.end()) {
        _searchPaths.push_back(_resourceRoot);
    }
    purgeCachedEntries();
}

void ResourceFiles::addLookupFolder(const std::string& path, bool front) {
    const std::string directory = normalisedDirectory(path);
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), directory);
    } else {
        _searchPaths.push_back(directory);
    }
    purgeCachedEntries();
}

void ResourceFiles::purgeCachedEntries() {
    std::lock_guard lock(_cacheMutex);
    // Cleared together, so a name that is still missing after the change is logged once more.
    _fullPathCache.clear();
    _loggedMissing.clear();
}

// ---- Resolution ---------------------------------------------------------------------------------

std::string ResourceFiles::resolve(const std::string& filename) const {
    // Returned without checking that the file exists; a caller that needs to know must test or
    // open it.
    if (isAbsolutePath(filename)) {
        return filename;
    }
    {
        // The lock covers just the lookup, so other threads are not held up while the folders are
        // probed. The key is the name as passed: "a/../b.png" and "b.png" get separate entries. A
        // hit is not checked against the disk again.
        std::lock_guard lock(_cacheMutex);
        const auto cached = _fullPathCache.find(filename);
        if (cached != _fullPathCache.end()) {
            return cached->second;
        }
    }
    const std::string name = confinedRelativeName(filename);
    if (name.empty()) {
        return {};
    }
    for (const auto& directory : _searchPaths) {
        std::string candidate = directory + name;
        if (isRegularFile(candidate)) {
            std::lock_guard lock(_cacheMutex);
            // If two threads resolve the same name at once, emplace keeps the first entry. Misses
            // are not stored, so a file that appears later is found without a purge, but one added
            // to an earlier folder stays hidden behind a cached hit until then.
            _fullPathCache.emplace(filename, candidate);
            return candidate;
        }
    }
    return {};
}

bool ResourceFiles::isNameBesideFile(const std::string& name) {
    return !confinedRelativeName(name).empty();
}

std::string ResourceFiles::resolvePath(const std::string& filename) const {
    std::string full = resolve(filename);
    if (full.empty() && !filename.empty()) {
        bool firstTime = false;
        {
            std::lock_guard lock(_cacheMutex);
            // insert reports true just for the first caller with this name. The result is carried
            // out of the block so that logging happens after the lock is released.
            firstTime = _loggedMissing.insert(filename).second;
        }
        if (firstTime) {
            log("ResourceFiles: file not found: %s", filename.c_str());
        }
    }
    return full;
}

bool ResourceFiles::fileExists(const std::string& filename) const {
    if (isAbsolutePath(filename)) {
        return isRegularFile(filename);
    }
    return !resolve(filename).empty();
}

bool ResourceFiles::folderExists(const std::string& path) const {
    if (isAbsolutePath(path)) {
        return isDirectory(path);
    }
    const std::string name = confinedRelativeName(path);
    if (name.empty()) {
        return false;
    }
    // Nothing is cached here; each call asks the disk, and one folder with a match is enough.
    return std::any_of(_searchPaths.begin(), _searchPaths.end(),
                       [&](const std::string& directory) { return isDirectory(directory + name); });
}

bool ResourceFiles::createDirectory(const std::string& path) const {
    if (!isAbsolutePath(path)) {
        return false;
    }
    std::error_code error;
    // The return value is ignored because it is false when the folder already exists; the check
    // below decides instead.
    fs::create_directories(path, error);
    return isDirectory(path);
}

// ---- Whole-file access --------------------------------------------------------------------------

std::optional<Bytes> ResourceFiles::readBytes(const std::string& filename) const {
    const std::string full = resolvePath(filename);
    if (full.empty()) {
        return std::nullopt;
    }
    std::optional<Bytes> data = readWholeFile(full);
    // A missing relative name was already reported by resolvePath. This covers a file that was
    // found but failed to read, and a missing absolute path, which is logged on each attempt.
    if (!data) {
        log("ResourceFiles: cannot read %s", full.c_str());
        return std::nullopt;
    }
    // Files the game wrote itself are read by absolute path and are never scrambled.
    if (!isAbsolutePath(filename) && !applyDecodeHook(filename, *data)) {
        return std::nullopt;
    }
    return data;
}

std::optional<std::string> ResourceFiles::readText(const std::string& filename) const {
    const std::optional<Bytes> data = readBytes(filename);
    if (!data) {
        return std::nullopt;
    }
    return std::string(data->begin(), data->end());
}

bool ResourceFiles::writeBytes(const Bytes& data, const std::string& fullPath) const {
    if (!isAbsolutePath(fullPath)) {
        log("ResourceFiles: refusing to write a relative path: %s", fullPath.c_str());
        return false;
    }
    return writeFileAtomically(fullPath, data.data(), data.size());
}

bool ResourceFiles::writeText(const std::string& text, const std::string& fullPath) const {
    if (!isAbsolutePath(fullPath)) {
        log("ResourceFiles: refusing to write a relative path: %s", fullPath.c_str());
        return false;
    }
    return writeFileAtomically(fullPath, text.data(), text.size());
}

bool ResourceFiles::removeFile(const std::string& fullPath) const {
    if (!isAbsolutePath(fullPath)) {
        return false;
    }
    std::error_code error;
    // For a missing file remove returns false but sets no error, so only a real failure reaches
    // the branch below.
    fs::remove(fullPath, error);
    if (error) {
        log("ResourceFiles: cannot remove %s: %s", fullPath.c_str(), error.message().c_str());
        return false;
    }
    std::lock_guard lock(_cacheMutex);
    // Several names can lead to one file, so entries are matched by path rather than by key. Left
    // in place, they would make resolve report the deleted file as present.
    std::erase_if(_fullPathCache, [&](const auto& entry) { return entry.second == fullPath; });
    return true;
}

// ---- Writable folder ----------------------------------------------------------------------------

void ResourceFiles::setWritableFolder(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), error);
    _writablePath = withTrailingSlash((error ? fs::path(path) : absolute).lexically_normal().string());
    // The path stays set even when creation fails; the failure is only logged.
    if (!createDirectory(_writablePath)) {
        log("ResourceFiles: cannot create the writable folder %s", _writablePath.c_str());
    }
}

// ---- Unscrambling hook --------------------------------------------------------------------------

void ResourceFiles::setDataDecodeFun(DataDecodeFun fun) {
    _decodeFun = fun;
}

void ResourceFiles::setEnableDataCrypto(const std::string& extension, int32_t key) {
    _cryptoKeys[extension] = key;
}

void ResourceFiles::setDisableDataCrypto(const std::string& extension) {
    _cryptoKeys.erase(extension);
}

bool ResourceFiles::applyDecodeHook(const std::string& filename, Bytes& data) const {
    if (_decodeFun == nullptr) {
        return true;
    }
    // "ui/map.v2.json" looks up "json". With no dot in the name, or an extension that is not
    // registered, the bytes pass through unchanged and count as success.
    const std::size_t dot = filename.rfind('.');
    if (dot == std::string::npos) {
        return true;
    }
    const auto entry = _cryptoKeys.find(filename.substr(dot + 1));
    if (entry == _cryptoKeys.end()) {
        return true;
    }
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        log("ResourceFiles: %s is too large to unscramble", filename.c_str());
        return false;
    }
    int32_t size = static_cast<int32_t>(data.size());
    // size goes in as the bytes available and comes back as the bytes to keep. For a 100-byte
    // buffer, a returned 60 cuts it to 60, 120 leaves it at 100 and -1 empties it.
    _decodeFun(filename, data.data(), &size, entry->second);
    // The hook may only shrink the data: its buffer is the one it was given.
    data.resize(static_cast<std::size_t>(std::clamp<int32_t>(size, 0, static_cast<int32_t>(data.size()))));
    return true;
}

} // namespace eng
