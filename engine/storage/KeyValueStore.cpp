#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <cstdio>
#include <limits>

#include "engine/platform/Log.h"
#include "engine/platform/LogEscape.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {

enum StoredType : int { kInt = 0, kFloat = 1, kString = 2 };

// Sizes beyond int are bound with their full length, so SQLite refuses them instead of
// storing a cut value.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data(), static_cast<sqlite3_uint64>(text.size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Keys and values are always bound as parameters, never spliced into SQL text.
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kRemoveSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kSelectSql = "SELECT key, type, value FROM prefs";

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace

KeyValueStore::~KeyValueStore() { Close(); }

void KeyValueStore::FinalizeStatements() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = nullptr;
    remove_ = nullptr;
}

KeyValueStore::Batch::Batch(KeyValueStore& store) : store_(store) {
    if (store_.batchDepth_++ > 0 || store_.db_ == nullptr) return;
    std::string error;
    store_.batchFailed_ = false;
    store_.batchOpen_ = store_.Exec("BEGIN IMMEDIATE", error);
    if (!store_.batchOpen_) {
        // Its writes must not reach the disk one by one instead.
        store_.batchFailed_ = true;
        Debug::LogError("key-value store " + store_.path_ + ": cannot start a batch: " + error);
    }
}

KeyValueStore::Batch::~Batch() {
    if (!ended_) (void)Commit();
}

bool KeyValueStore::Batch::Commit() {
    if (ended_) return false;
    ended_ = true;
    return store_.EndBatch();
}

bool KeyValueStore::EndBatch() {
    if (--batchDepth_ > 0) return !batchFailed_;
    if (db_ == nullptr) return false;
    const bool failed = batchFailed_;
    batchFailed_ = false;
    bool wasOpen = batchOpen_;
    batchOpen_ = false;
    std::string error;
    if (!failed && wasOpen) {
        if (Exec("COMMIT", error)) return true;
        Debug::LogError("key-value store " + path_ + ": cannot commit a batch, none of its writes were kept: " + error);
    } else {
        Debug::LogError("key-value store " + path_ + ": a write of the batch failed, none of its writes were kept");
    }
    // A failed statement may already have ended the transaction.
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK", error);
    Reload();
    return false;
}

void KeyValueStore::Reload() {
    values_.clear();
    std::string error;
    if (db_ != nullptr && !LoadAll(error))
        Debug::LogError("key-value store " + path_ + ": cannot read the stored values again: " + error);
}

void KeyValueStore::Close() {
    if (batchOpen_ && db_ != nullptr) {
        std::string error;
        if (batchFailed_ || !Exec("COMMIT", error)) {
            Debug::LogError("key-value store " + path_ + ": cannot commit a batch: " + error);
            if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK", error);
        }
    }
    batchOpen_ = false;
    batchFailed_ = false;
    FinalizeStatements();
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool KeyValueStore::Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    error = message != nullptr ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
}

bool KeyValueStore::OpenFile(const std::string& path, std::string& error, bool& corrupt) {
    corrupt = false;
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        error = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        corrupt = IsCorruption(rc);
        Close();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // FULL with WAL syncs the log at every commit: a write that returned survives a crash
    // or a power cut. NORMAL would only protect against a crash.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);";
    if (!Exec(setup, error)) {
        corrupt = IsCorruption(sqlite3_extended_errcode(db_));
        Close();
        return false;
    }
    if (sqlite3_prepare_v2(db_, kUpsertSql, -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kRemoveSql, -1, &remove_, nullptr) != SQLITE_OK) {
        // A database of some other shape under our name.
        error = std::string("not a key-value store: ") + sqlite3_errmsg(db_);
        corrupt = true;
        Close();
        return false;
    }
    if (!LoadAll(error)) {
        corrupt = IsCorruption(sqlite3_extended_errcode(db_));
        Close();
        values_.clear();
        return false;
    }
    return true;
}

bool KeyValueStore::LoadAll(std::string& error) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, kSelectSql, -1, &select, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    int rc;
    int skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText != nullptr ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        int type = sqlite3_column_int(select, 1);
        int storage = sqlite3_column_type(select, 2);
        if (type == kInt && storage == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(select, 2);
            if (v < INT32_MIN || v > INT32_MAX) {
                ++skipped;
                continue;
            }
            values_[key] = static_cast<std::int32_t>(v);
        } else if (type == kFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            values_[key] = static_cast<float>(sqlite3_column_double(select, 2));
        } else if (type == kFloat && storage == SQLITE_NULL) {
            // SQLite stores NaN as NULL.
            values_[key] = std::numeric_limits<float>::quiet_NaN();
        } else if (type == kString && storage == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            values_[key] = std::string(text != nullptr ? text : "",
                                       static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
        } else {
            ++skipped;
        }
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_finalize(select);
    if (skipped > 0)
        Debug::LogWarning("key-value store " + path_ + ": " + std::to_string(skipped) +
                          " entries of an unknown form were skipped");
    return rc == SQLITE_DONE;
}

KeyValueStore::Verdict KeyValueStore::Inspect(const std::string& path, std::string& error) const {
    if (!Files::Exists(path)) return Verdict::Sound;  // nothing there yet
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr);
    auto finish = [&](Verdict verdict, std::string text) {
        sqlite3_close_v2(db);
        error = std::move(text);
        return verdict;
    };
    if (rc != SQLITE_OK) {
        std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return finish(IsCorruption(rc) ? Verdict::Damaged : Verdict::Unusable, text);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* check = nullptr;
    // The full check, not the quick one: the quick one reads every page but not whether the
    // key index holds the table's rows, and a store whose index lost rows finds no key it
    // looks up (writes add a second row of a key, deletes leave the first). A store of
    // preferences is small: the full check costs little more.
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        verdict = text != nullptr ? reinterpret_cast<const char*>(text) : "integrity check failed";
    }
    std::string message = sqlite3_errmsg(db);
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) {
        // A plain error of SQLite's own read-only statement on a file that is there comes
        // from the file's content ("unsupported file format"): left in place it would keep
        // every later run from storing anything. Busy, locked, I/O and the like are not the
        // file's fault and leave it be.
        const bool damaged = IsCorruption(rc) || (rc & 0xff) == SQLITE_ERROR;
        return damaged ? finish(Verdict::Damaged, "integrity check: " + message)
                       : finish(Verdict::Unusable, "integrity check could not run: " + message);
    }
    if (verdict != "ok") return finish(Verdict::Damaged, verdict);
    // A header whose format versions SQLite can read but not write (byte 18 above 2) opens
    // read-only: every write would fail, in this run and in every later one.
    if (std::ifstream file(path, std::ios::binary); file) {
        char header[20] = {};
        if (file.read(header, sizeof header) && std::memcmp(header, "SQLite format 3", 16) == 0 &&
            (header[18] != 1 && header[18] != 2))
            return finish(Verdict::Damaged, "its file format version cannot be written");
    }
    // Nothing but our table and its key index: a trigger or view would run code of the file's
    // own at our writes (it could drop them while each Set reports success, or never end).
    sqlite3_stmt* schema = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &schema, nullptr);
    std::string stranger;
    while (rc == SQLITE_OK && stranger.empty() && sqlite3_step(schema) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(schema, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(schema, 1));
        const std::string t = type != nullptr ? type : "";
        const std::string n = name != nullptr ? name : "";
        const bool ours = (t == "table" && n == "prefs") || (t == "index" && n == "sqlite_autoindex_prefs_1");
        if (!ours) stranger = t + " " + QuoteForLog(n);
    }
    sqlite3_finalize(schema);
    if (!stranger.empty()) return finish(Verdict::Damaged, "not a key-value store: it also holds the " + stranger);
    // A database of some other shape under our name.
    sqlite3_stmt* shape = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &shape,
                            nullptr);
    bool hasTable = rc == SQLITE_OK && sqlite3_step(shape) == SQLITE_ROW;
    sqlite3_finalize(shape);
    // Preparing writes nothing, so every statement the store runs is tried here.
    for (const char* sql : {kSelectSql, kUpsertSql, kRemoveSql}) {
        if (!hasTable) break;
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        message = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        if (rc != SQLITE_OK) return finish(Verdict::Damaged, "not a key-value store: " + message);
    }
    return finish(Verdict::Sound, {});
}

bool KeyValueStore::KeepDamaged(const std::string& path, const Result<std::string>& index, bool hadLog,
                                const std::string& problem) {
    // SQLite's account of the damage spans lines and quotes names and text of the file.
    const std::string why = EscapeForLog(problem);
    std::string keptAs;
    Result<> kept = Files::KeepAside(path, &keptAs);
    if (!kept) {
        Debug::LogError("key-value store " + path + " is corrupt (" + why + ") and cannot be moved aside: " +
                        kept.error() + "; keeping values in memory only");
        return false;
    }
    // The log and the index belong to the damaged file: they go with it, under the names
    // SQLite looks for next to the kept copy. A log that was not found is the inspection's
    // own, empty: it is dropped, so the kept copy stays exactly what was found.
    std::string note;
    if (!hadLog) {
        Result<> noLog = Files::Delete(path + "-wal");
        if (!noLog) note = "; " + noLog.error();
    } else if (Files::Exists(path + "-wal") && ::rename((path + "-wal").c_str(), (keptAs + "-wal").c_str()) != 0) {
        note = "; its log could not be kept with it";
    }
    if (index) {
        Result<> written = Files::WriteAllTextAtomic(keptAs + "-shm", index.value());
        if (!written) note += "; its index could not be kept with it: " + written.error();
    }
    Result<> dropped = Files::Delete(path + "-shm");
    if (!dropped) note += "; " + dropped.error();
    Debug::LogError("key-value store " + path + " is corrupt (" + why + "); kept as " + keptAs + note +
                    ", starting a fresh store");
    return true;
}

bool KeyValueStore::Open(const std::string& path) {
    Close();
    values_.clear();
    path_ = path;
    std::string error;
    // Taken before the inspection, which may refresh the index of a store in WAL mode, or
    // make an empty log beside one found without its log.
    Result<std::string> index =
        Files::Exists(path + "-shm") ? Files::ReadAllText(path + "-shm") : Result<std::string>::Fail("none");
    const bool hadLog = Files::Exists(path + "-wal");
    Verdict verdict = Inspect(path, error);
    if (verdict == Verdict::Damaged && !KeepDamaged(path, index, hadLog, error)) return false;
    bool corrupt = false;
    if (OpenFile(path, error, corrupt)) return true;
    // Damage the inspection could not see, found while reading every value.
    if (corrupt && verdict != Verdict::Damaged &&
        KeepDamaged(path, Result<std::string>::Fail("none"), hadLog, error) && OpenFile(path, error, corrupt))
        return true;
    Debug::LogError("key-value store " + path + " cannot be opened (" + EscapeForLog(error) +
                    "); keeping values in memory only");
    return false;
}

void KeyValueStore::LogWriteError(std::string_view what, std::string_view key) {
    std::string text = "key-value store ";
    text.append(path_);
    text.append(": cannot ");
    text.append(what);
    text.append(" ");
    // Keys may come from outside (a consent string's name, a server's answer).
    text.append(QuoteForLog(key));
    text.append(": ");
    text.append(db_ != nullptr ? sqlite3_errmsg(db_) : "not open");
    Debug::LogError(text);
}

void KeyValueStore::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) it->second = std::move(value);
    else values_.emplace(std::string(key), std::move(value));
}

bool KeyValueStore::Write(std::string_view key, const Value& value) {
    if (db_ == nullptr || batchFailed_) {
        LogWriteError("store", key);
        return false;
    }
    int bound = BindText(upsert_, 1, key);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 2, kInt);
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(upsert_, 2, kFloat);
        sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_int(upsert_, 2, kString);
        if (bound == SQLITE_OK) bound = BindText(upsert_, 3, s);
    }
    return Step(upsert_, bound, "store", key);
}

bool KeyValueStore::Step(sqlite3_stmt* statement, int bound, std::string_view what, std::string_view key) {
    int rc = bound == SQLITE_OK ? sqlite3_step(statement) : bound;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    LogWriteError(what, key);
    // The batch is all or nothing: it can no longer be whole.
    if (batchDepth_ > 0) batchFailed_ = true;
    return false;
}

std::optional<KeyValueStore::Value> KeyValueStore::Previous(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void KeyValueStore::Restore(std::string_view key, const std::optional<Value>& previous) {
    // A store working in memory only holds the value for this run.
    if (db_ == nullptr) return;
    if (previous) Put(key, *previous);
    else if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

bool KeyValueStore::Set(std::string_view key, Value value) {
    std::optional<Value> previous = Previous(key);
    Put(key, value);
    if (Write(key, value)) return true;
    Restore(key, previous);
    return false;
}

bool KeyValueStore::SetInt(std::string_view key, std::int32_t value) { return Set(key, value); }
bool KeyValueStore::SetFloat(std::string_view key, float value) { return Set(key, value); }
bool KeyValueStore::SetString(std::string_view key, std::string_view value) { return Set(key, std::string(value)); }

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

const std::string* KeyValueStore::FindString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    return std::get_if<std::string>(&it->second);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = FindString(key);
    return v != nullptr ? *v : std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool KeyValueStore::DeleteKey(std::string_view key) {
    std::optional<Value> previous = Previous(key);
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    if (db_ == nullptr || batchFailed_) {
        LogWriteError("delete", key);
        return false;
    }
    if (Step(remove_, BindText(remove_, 1, key), "delete", key)) return true;
    Restore(key, previous);
    return false;
}

bool KeyValueStore::DeleteAll() {
    values_.clear();
    std::string error;
    if (db_ == nullptr || batchFailed_ || !Exec("DELETE FROM prefs", error)) {
        Debug::LogError("key-value store " + path_ + ": cannot delete all keys: " +
                        (db_ == nullptr ? std::string("not open") : batchFailed_ ? std::string("the batch failed") : error));
        if (batchDepth_ > 0) batchFailed_ = true;
        else Reload();
        return false;
    }
    return true;
}

void KeyValueStore::Save() {
    if (db_ == nullptr) return;
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace engine
