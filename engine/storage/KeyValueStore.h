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
// Errors are logged, never thrown. A write that fails is reported (false) and the value
// read back is what the file holds. A file that is not a valid database of this store is
// checked before anything is written to it, then kept exactly as found as
// "<name>.corrupt-<n>" (with its log and index as "<name>.corrupt-<n>-wal" and "-shm", so
// the copy opens as it was), and a fresh store started. If the file cannot be used at all
// the store keeps working in memory only: writes report false and are held for this run.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/platform/Result.h"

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

    // False when the value could not be written to disk (logged): reads then give what
    // the file holds, or, for a store working in memory only, the value for this run.
    // Inside a batch, true means the write joined the batch; the batch's Commit() says
    // whether it reached the disk.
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
    // when the outermost batch ends (all or none, also after a crash). Batches nest.
    // A batch in which any write failed, or whose commit fails (a full disk), writes none
    // of them, and reads go back to what the file holds.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store);
        // Ends the batch if Commit() was not called; a failure is logged.
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // Ends the batch: true once its writes are on disk. A nested batch reports
        // whether the writes so far can still commit; the outermost one decides.
        bool Commit();

    private:
        KeyValueStore& store_;
        bool ended_ = false;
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

    enum class Verdict { Sound, Damaged, Unusable };
    // Reads the file as found, writing nothing to it.
    Verdict Inspect(const std::string& path, std::string& error) const;
    // Moves a damaged file with its log and index aside; `index` is the index's content
    // from before the inspection (an inspection may refresh it), `hadLog` whether a log was
    // found beside it (an inspection of a file in WAL mode makes an empty one).
    bool KeepDamaged(const std::string& path, const Result<std::string>& index, bool hadLog, const std::string& problem);
    bool OpenFile(const std::string& path, std::string& error, bool& corrupt);
    bool EndBatch();
    // The in-memory copy made again from the file.
    void Reload();
    // Undoes a write in the copy when it did not reach the disk.
    void Restore(std::string_view key, const std::optional<Value>& previous);
    std::optional<Value> Previous(std::string_view key) const;
    bool Set(std::string_view key, Value value);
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
    // A write of the open batch failed (or it could not begin): it ends in a rollback.
    bool batchFailed_ = false;
};

}  // namespace engine
