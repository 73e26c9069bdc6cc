#pragma once
// Durable key-value store of ints, floats and texts in one SQLite file.
//
// Every Set/Delete outside a Batch is its own transaction, committed to disk (WAL,
// synchronous=FULL) before the call returns, so a crash leaves each key at its old or its
// new value. Reads
// come from an in-memory copy loaded at open, so reading in every frame never touches the
// disk.
//
// Each key has one type, the type of its last write. A read with another type (a key set
// as int read as text) returns the caller's default, as does a read of a missing key.
//
// Errors are logged, never thrown. A file that is not a valid database is renamed to
// "<name>.corrupt-<n>" and a fresh store started. If the file cannot be used at all the
// store keeps working in memory only. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    KeyValueStore() = default;
    explicit KeyValueStore(const std::string& path) { Open(path); }
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Closes any open file and opens (or creates) `path`. False when only the in-memory
    // copy works (the error is logged).
    bool Open(const std::string& path);
    void Close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    // False when the value could not be written to disk (logged); it is still held in
    // memory for this run.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // Without copying; null when absent or not a text.
    const std::string* FindString(std::string_view key) const;

    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Every write is already on disk; this folds the write-ahead log into the main file.
    void Save();

    std::size_t size() const { return values_.size(); }

    // Several writes as one transaction: they reach the disk together, with one sync,
    // when the outermost batch ends (all or none after a crash). Batches nest.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore& store_;
    };

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };

    bool OpenFile(const std::string& path, std::string& error, bool& corrupt);
    bool LoadAll(std::string& error);
    bool Write(std::string_view key, const Value& value);
    // Runs a bound write statement and makes it ready for the next use.
    bool Step(sqlite3_stmt* statement, int bound, std::string_view what, std::string_view key);
    void Put(std::string_view key, Value value);
    void FinalizeStatements();
    bool Exec(const char* sql, std::string& error);
    void LogWriteError(std::string_view what, std::string_view key);

    std::unordered_map<std::string, Value, KeyHash, KeyEqual> values_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    int batchDepth_ = 0;
    bool batchOpen_ = false;
};

}  // namespace engine
