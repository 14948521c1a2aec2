/*
 * Keeps the settings as a map of typed values in memory and mirrors it to one JSON file. The first
 * getInstance builds the store, whose constructor loads the file, takes over one under the earlier
 * name or sets a bad one aside. The typed setters pass through store, which changes the map and
 * calls save; setAllOrNone, removeKey and endBatch call save themselves. One mutex guards the map,
 * the batch depth and two flags: _unsaved marks changes an open batch holds back, and
 * _fileHoldsValues says that, apart from those, the file matches the map.
 */
#include "engine/resources/SettingsStore.h"

#include "engine/base/Log.h"
#include "engine/resources/AtomicWrite.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/SettingsFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace eng {

namespace {

std::unique_ptr<SettingsStore>& instanceStorage() {
    static std::unique_ptr<SettingsStore> instance;
    return instance;
}

std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(const std::string&)>& saveObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

// Names for files set aside: ".corrupt", then ".corrupt-1" and on; the last is reused.
constexpr int kAsideNames = 10;

// Reads either numeric kind as a double; a bool or a string gives nullopt, so true is not read as
// 1. An int64 beyond 2^53 may be rounded here, which is why getInt goes back to the stored
// integer.
std::optional<double> asNumber(const SettingsStore::Value& value) {
    if (const auto* real = std::get_if<double>(&value)) {
        return *real;
    }
    if (const auto* integer = std::get_if<int64_t>(&value)) {
        return static_cast<double>(*integer);
    }
    return std::nullopt;
}

} // namespace

SettingsStore& SettingsStore::getInstance() {
    std::lock_guard lock(instanceMutex());
    auto& instance = instanceStorage();
    if (!instance) {
        // The constructor is private, so make_unique cannot reach it. The folder and the name are
        // joined without a separator: the folder string has to end with one.
        instance.reset(new SettingsStore(ResourceFiles::getInstance().getWritableFolder() + kFileName));
    }
    return *instance;
}

// References from getInstance dangle after this, including the one inside a Batch, so end open
// batches first.
void SettingsStore::destroyInstance() {
    std::lock_guard lock(instanceMutex());
    instanceStorage().reset();
}

SettingsStore::SettingsStore(std::string filePath)
    : _filePath(std::move(filePath)) {
    // No lock is taken: no other thread can reach the object until getInstance returns.
    load();
}

// ---- File ---------------------------------------------------------------------------------------

void SettingsStore::load() {
    // Left by saves that were killed half-way (under this name or the earlier one); nothing else
    // writes files of those patterns.
    removeStaleTemporaryFiles(_filePath);
    removeStaleTemporaryFiles((fs::path(_filePath).parent_path() / kEarlierFileName).string());
    std::error_code error;
    if (!fs::exists(_filePath, error)) {
        takeOverEarlierFile();
    }
    // Asked again because the takeover may just have put a file here. If not, the store starts
    // empty with _fileHoldsValues false, so the first set writes the file.
    if (!fs::exists(_filePath, error)) {
        return;
    }
    // Checked before reading: a huge file would stall the launch and fill the memory.
    const std::uintmax_t size = fs::file_size(_filePath, error);
    // When the size cannot be told, the check is passed over and the read below decides.
    if (!error && size > kMaxFileBytes) {
        setAside("larger than the limit");
        return;
    }
    const std::optional<std::string> text = ResourceFiles::getInstance().readText(_filePath);
    std::optional<std::map<std::string, Value>> values = text ? decodeSettings(*text) : std::nullopt;
    if (values) {
        _values = std::move(*values);
        _fileHoldsValues = true;
        return;
    }
    setAside(text ? "not a settings file" : "cannot be read");
}

void SettingsStore::setAside(const char* why) {
    // Kept for inspection, out of the way of the next save; an earlier copy is never replaced.
    std::string aside = _filePath + ".corrupt";
    std::error_code error;
    // Each round moves on while the name is taken: if ".corrupt" and ".corrupt-1" exist, the loop
    // stops at ".corrupt-2". The last name it can reach is ".corrupt-9", which is used without
    // asking whether it exists.
    for (int n = 1; n < kAsideNames && fs::exists(aside, error); ++n) {
        aside = _filePath + ".corrupt-" + std::to_string(n);
    }
    fs::rename(_filePath, aside, error);
    log("SettingsStore: %s is unreadable (%s); starting from defaults%s%s", _filePath.c_str(), why,
        error ? ", and it could not be moved aside: " : ", moved to ",
        error ? error.message().c_str() : aside.c_str());
}

void SettingsStore::takeOverEarlierFile() {
    const fs::path earlier = fs::path(_filePath).parent_path() / kEarlierFileName;
    std::error_code error;
    if (!fs::is_regular_file(earlier, error)) {
        return;
    }
    // A rename keeps the player's progress whole: either the new name has it or the old one still does.
    fs::rename(earlier, _filePath, error);
    if (error) {
        log("SettingsStore: cannot take over %s: %s", earlier.string().c_str(), error.message().c_str());
    }
}

// Writes the whole map, or just notes the change while a batch is open. It leaves _values alone
// whatever happens; undoing a refused change is up to the caller, which knows the earlier values.
SettingsStore::SaveResult SettingsStore::save() {
    if (_batchDepth > 0) {
        _unsaved = true;
        return SaveResult::HeldBack;
    }
    _unsaved = false;
    const std::string text = encodeSettings(_values);
    // A text of exactly 1048576 bytes passes, and load accepts that size too: both tests use the
    // same strict comparison and must stay in step.
    if (text.size() > kMaxFileBytes) {
        // The next launch would set such a file aside: refuse it now, while the old one is whole.
        log("SettingsStore: cannot save %s: %zu bytes is over the limit", _filePath.c_str(), text.size());
        return SaveResult::TooLarge;
    }
    const ResourceFiles& files = ResourceFiles::getInstance();
    const std::string folder = fs::path(_filePath).parent_path().string();
    // The folder may not exist yet, and nothing is written if it cannot be made. After a failure
    // the flag is false, so store writes again even when it is given an equal value.
    _fileHoldsValues = files.createDirectory(folder) && files.writeText(text, _filePath);
    if (!_fileHoldsValues) {
        log("SettingsStore: cannot save %s", _filePath.c_str());
        return SaveResult::Failed;
    }
    if (const auto& observer = saveObserver()) {
        observer(_filePath);
    }
    return SaveResult::Saved;
}

void SettingsStore::setSaveObserver(std::function<void(const std::string& filePath)> observer) {
    saveObserver() = std::move(observer);
}

// ---- Batches ------------------------------------------------------------------------------------

void SettingsStore::beginBatch() {
    std::lock_guard lock(_mutex);
    // Just the outermost batch takes the snapshot. A nested one would otherwise replace it with
    // values already changed inside the batch.
    if (_batchDepth++ == 0) {
        _beforeBatch = _values;
        _fileHeldBeforeBatch = _fileHoldsValues;
    }
}

// Leaves one level and saves on leaving the last. With two batches open, the first call takes the
// depth from 2 to 1 and returns true with nothing written yet, so the outermost result is the one
// that tells whether the changes reached the file.
bool SettingsStore::endBatch() {
    std::lock_guard lock(_mutex);
    if (_batchDepth == 0) {
        return true;
    }
    --_batchDepth;
    if (_batchDepth > 0) {
        return true;
    }
    // Taken out before the early return, so the snapshot does not linger after a batch that
    // changed nothing. The clear is needed because a moved-from map may still hold entries.
    std::map<std::string, Value> before = std::move(_beforeBatch);
    _beforeBatch.clear();
    if (!_unsaved) {
        return true;
    }
    const SaveResult result = save();
    // A batch that is too large is undone as a whole. After an ordinary write failure the new
    // values stay in memory and a later save tries again.
    if (result == SaveResult::TooLarge) {
        _values = std::move(before);
        _fileHoldsValues = _fileHeldBeforeBatch;
    }
    return result == SaveResult::Saved;
}

SettingsStore::Batch::Batch()
    : _store(SettingsStore::getInstance()) {
    _store.beginBatch();
}

// The result is lost here; call commit first when it matters.
SettingsStore::Batch::~Batch() {
    commit();
}

bool SettingsStore::Batch::commit() {
    if (!_open) {
        return true;
    }
    // Cleared before the batch ends, so the destructor after an explicit commit does not end an
    // enclosing batch as well.
    _open = false;
    return _store.endBatch();
}

// Common path of the typed setters: skips a needless write, otherwise changes the map, saves, and
// takes the change back if the file would be too large.
bool SettingsStore::store(const std::string& key, Value value) {
    std::lock_guard lock(_mutex);
    // The file has it already (the game sets some keys at every launch): a write would change nothing.
    const auto entry = _values.find(key);
    // Equality includes the kind, so int 1 and double 1.0 differ and cause a write; NaN differs
    // even from itself. _unsaved is needed because _fileHoldsValues can stay true during a batch
    // while the map has moved ahead of the file.
    if (entry != _values.end() && entry->second == value && _fileHoldsValues && !_unsaved) {
        return true;
    }
    // Stays empty when the key was absent, which tells the undo below to erase the key and not
    // restore a value.
    std::optional<Value> previous;
    if (entry != _values.end()) {
        previous = entry->second;
    }
    const bool fileHeld = _fileHoldsValues;
    _values.insert_or_assign(key, std::move(value));
    const SaveResult result = save();
    if (result == SaveResult::TooLarge) {
        if (previous) {
            _values.insert_or_assign(key, std::move(*previous));
        } else {
            _values.erase(key);
        }
        _fileHoldsValues = fileHeld;
    }
    // A held-back set counts as success; the end of the batch reports the real write.
    return result == SaveResult::Saved || result == SaveResult::HeldBack;
}

bool SettingsStore::setAllOrNone(const std::map<std::string, Value>& values) {
    std::lock_guard lock(_mutex);
    if (_batchDepth > 0) {
        for (const auto& [key, value] : values) {
            _values.insert_or_assign(key, value);
        }
        // With the depth above zero save can only hold back, so this is true. If the batch later
        // fails to write, these values follow the batch's rule and not the all-or-none one.
        return save() == SaveResult::HeldBack;
    }
    // _unsaved need not be asked here: outside a batch it is false, since the save that ends a
    // batch clears it.
    const bool onDisk =
        _fileHoldsValues && std::all_of(values.begin(), values.end(), [&](const auto& change) {
            const auto entry = _values.find(change.first);
            return entry != _values.end() && entry->second == change.second;
        });
    if (onDisk) {
        return true;
    }
    std::map<std::string, std::optional<Value>> previous;
    for (const auto& [key, value] : values) {
        const auto entry = _values.find(key);
        previous.emplace(key, entry != _values.end() ? std::optional<Value>(entry->second) : std::nullopt);
        _values.insert_or_assign(key, value);
    }
    const bool fileHeld = _fileHoldsValues;
    // Unlike in store, an ordinary write failure is undone too, not just an oversized file.
    if (save() == SaveResult::Saved) {
        return true;
    }
    for (auto& [key, value] : previous) {
        if (value) {
            _values.insert_or_assign(key, std::move(*value));
        } else {
            _values.erase(key);
        }
    }
    // The map is back to what it was, so the earlier answer about the file goes with it; save may
    // have set the flag to false.
    _fileHoldsValues = fileHeld;
    return false;
}

// ---- Getters ------------------------------------------------------------------------------------

bool SettingsStore::getBool(const std::string& key, bool defaultValue) const {
    std::lock_guard lock(_mutex);
    const auto entry = _values.find(key);
    if (entry == _values.end()) {
        return defaultValue;
    }
    // No conversion: a stored number gives the default, even 0 or 1.
    const auto* flag = std::get_if<bool>(&entry->second);
    return flag != nullptr ? *flag : defaultValue;
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    std::lock_guard lock(_mutex);
    const auto entry = _values.find(key);
    if (entry == _values.end()) {
        return defaultValue;
    }
    const std::optional<double> number = asNumber(entry->second);
    // Truncates a stored real; anything outside int range (or NaN) is not an int, so the default.
    if (!number || std::isnan(*number) || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    if (const auto* integer = std::get_if<int64_t>(&entry->second)) {
        return static_cast<int>(*integer);
    }
    return static_cast<int>(*number);
}

// Takes no lock itself: getDouble does, and std::mutex must not be locked twice by one thread.
float SettingsStore::getFloat(const std::string& key, float defaultValue) const {
    return static_cast<float>(getDouble(key, defaultValue));
}

double SettingsStore::getDouble(const std::string& key, double defaultValue) const {
    std::lock_guard lock(_mutex);
    const auto entry = _values.find(key);
    if (entry == _values.end()) {
        return defaultValue;
    }
    return asNumber(entry->second).value_or(defaultValue);
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(_mutex);
    const auto entry = _values.find(key);
    if (entry == _values.end()) {
        return defaultValue;
    }
    const auto* text = std::get_if<std::string>(&entry->second);
    return text != nullptr ? *text : defaultValue;
}

bool SettingsStore::hasKey(const std::string& key) const {
    std::lock_guard lock(_mutex);
    return _values.contains(key);
}

// The copy is made under the lock, so the caller can walk it while other threads change the store.
std::map<std::string, SettingsStore::Value> SettingsStore::getAllValues() const {
    std::lock_guard lock(_mutex);
    return _values;
}

// ---- Setters ------------------------------------------------------------------------------------

bool SettingsStore::setBool(const std::string& key, bool value) {
    return store(key, value);
}

bool SettingsStore::setInt(const std::string& key, int value) {
    return store(key, int64_t{value});
}

// Widening to double is exact, so getFloat gives the same float back, but getDouble after setting
// 0.1f gives about 0.10000000149, not 0.1.
bool SettingsStore::setFloat(const std::string& key, float value) {
    return store(key, static_cast<double>(value));
}

bool SettingsStore::setDouble(const std::string& key, double value) {
    return store(key, value);
}

bool SettingsStore::setString(const std::string& key, const std::string& value) {
    return store(key, value);
}

bool SettingsStore::removeKey(const std::string& key) {
    std::lock_guard lock(_mutex);
    // An absent key needs no write. Otherwise the key stays erased in memory even if the save
    // fails.
    if (_values.erase(key) == 0) {
        return true;
    }
    const SaveResult result = save();
    return result == SaveResult::Saved || result == SaveResult::HeldBack;
}

} // namespace eng
