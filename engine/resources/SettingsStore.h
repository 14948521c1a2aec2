// SettingsStore: the player's stored settings, a typed key-value store that survives restarts.
//
// - Types: bool, int, float, double, string; a getter returns its default when the key is absent or
//   holds a value of another kind (numbers convert among themselves).
// - Durable at once: every set rewrites the whole file atomically (temporary file, flush, rename), so a
//   crash right after a set loses nothing and never leaves a torn file. There is no save step. A set of
//   the value the file holds already writes nothing.
// - A set whose write fails says so and keeps its value in memory: the session goes on with it (a
//   switch stays as the player set it) and the next write tries again. A change that must never be
//   shown unless kept (the player's progress) goes through setAllOrNone: when its write fails, none of
//   its values is taken, so the store shows nothing the next launch would not find.
// - Batches: sets made while a Batch is open change memory only; the end of the outermost batch writes
//   the file once, so a crash keeps either all of a multi-key change or none of it.
// - Temporary files killed saves left beside the file (or beside the earlier one) are removed when the
//   store opens.
// - Damage-tolerant: a file that is not what the store writes (not JSON, no "values" object, larger than
//   kMaxFileBytes) is renamed aside (same name + ".corrupt", or ".corrupt-1" and on when an earlier
//   copy holds that name) and the store starts empty, so the game sees its defaults and the old file is
//   never overwritten. A set (or batch) that would make the file
//   larger than the limit is refused and not taken, since no later write could keep it.
// - Keys and strings may hold any bytes, including NUL and text that is not UTF-8.
//
// The file is "settings.json" in the writable folder current when the store is first used. The
// singleton owns its values; getters return copies. Main thread only in this game, but safe from any.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace eng {

class SettingsStore {
public:
    // The stored kinds: floats are kept as doubles, ints as 64-bit.
    using Value = std::variant<bool, int64_t, double, std::string>;

    static constexpr const char* kFileName = "settings.json";
    // Far above what the game stores (a few hundred bytes), far below what would stall a launch.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    // The name builds before this one wrote; such a file is taken over once when no new file exists.
    static constexpr const char* kEarlierFileName = "User"
                                                    "Default.json";

    static SettingsStore& getInstance();
    // Drops the in-memory store; the next getInstance reads the file again (tests, process end).
    static void destroyInstance();

    bool getBool(const std::string& key, bool defaultValue = false) const;
    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    double getDouble(const std::string& key, double defaultValue = 0.0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;

    // Each returns false when the file could not be written; the value is kept in memory regardless,
    // unless it would make the file larger than the limit.
    bool setBool(const std::string& key, bool value);
    bool setInt(const std::string& key, int value);
    bool setFloat(const std::string& key, float value);
    bool setDouble(const std::string& key, double value);
    bool setString(const std::string& key, const std::string& value);

    // All the values in one write, or none of them: false when the write failed, and then memory holds
    // what it held before too. Inside an open batch the values join the batch.
    bool setAllOrNone(const std::map<std::string, Value>& values);

    bool hasKey(const std::string& key) const;
    // Absent keys are not an error.
    bool removeKey(const std::string& key);
    // Every key with its value, sorted by key (byte order).
    std::map<std::string, Value> getAllValues() const;

    const std::string& getFilePath() const { return _filePath; }

    // Holds back the writes of the sets made while it lives (on any thread) and writes them at once
    // when the outermost batch ends. Batches nest. Sets inside a batch return true; commit (or the
    // destructor) says whether the write worked.
    class Batch {
    public:
        Batch();
        ~Batch();
        // Ends the batch now; false when the file could not be written. Later calls do nothing.
        bool commit();

        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore& _store;
        bool _open = true;
    };
    void beginBatch();
    bool endBatch();

    // Called on the writing thread after each write of the file, with its path, while the store is
    // locked (so it must not call the store); tests use it to see every state the disk passes through.
    // Empty to stop.
    static void setSaveObserver(std::function<void(const std::string& filePath)> observer);

private:
    explicit SettingsStore(std::string filePath);
    void load();
    void setAside(const char* why);
    void takeOverEarlierFile();
    enum class SaveResult { Saved, HeldBack, Failed, TooLarge };
    bool store(const std::string& key, Value value);
    SaveResult save(); // caller holds _mutex; held back while a batch is open

    const std::string _filePath;
    mutable std::mutex _mutex;
    std::map<std::string, Value> _values;
    int _batchDepth = 0;
    bool _unsaved = false;
    // Every value held is on disk as held (read from the file, or the last write succeeded).
    bool _fileHoldsValues = false;
    // The values when the outermost batch began, to go back to if its write is refused as too large.
    std::map<std::string, Value> _beforeBatch;
    bool _fileHeldBeforeBatch = false;
};

} // namespace eng
