// A damaged store is looked at before anything is written to it, and what was found is
// kept byte for byte, its log and index with it.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "support/TempFolder.h"
#include "engine/platform/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"

using engine::Files;
using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;

namespace {

void Sql(sqlite3* db, const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

std::string Bytes(const std::string& file) { return Files::Exists(file) ? Files::ReadAllText(file).value() : "(none)"; }

void Overwrite(const std::string& file, std::size_t from, std::size_t to) {
    std::string bytes = Files::ReadAllText(file).value();
    for (std::size_t i = from; i < to && i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
    ASSERT_TRUE(Files::WriteAllTextAtomic(file, bytes));
}

// A store in WAL mode caught mid-run: its main file holds 300 values, its log 50 more
// that were never folded in (the files are copied while the writer still has them open).
void StoreWithLog(const std::string& file) {
    TempFolder live;
    std::string source = live.File("live.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(source.c_str(), &db), SQLITE_OK);
    Sql(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
            "INSERT INTO prefs SELECT 'key' || i, 2, printf('%.100c', 'v') FROM n;"
            "PRAGMA wal_checkpoint(TRUNCATE);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
            "INSERT INTO prefs SELECT 'late' || i, 0, i FROM n;");
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::copy_file(source + suffix, file + suffix);
    sqlite3_close(db);
}

}  // namespace

TEST(KeyValueStoreDamage, IsCheckedBeforeAnyWriteAndKeptExactlyAsFound) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"damaged pages beside a log",
         [](const std::string& f) {
             StoreWithLog(f);
             Overwrite(f, 4096, 40000);
         }},
        {"damaged pages of a store in rollback mode",
         [](const std::string& f) {
             StoreWithLog(f);
             std::filesystem::remove(f + "-wal");
             std::filesystem::remove(f + "-shm");
             Overwrite(f, 18, 20);  // the header's WAL marks, now garbage
             Overwrite(f, 4096, 40000);
         }},
        {"damaged pages of a store in WAL mode whose log is gone",
         [](const std::string& f) {
             // Opening it, even to read, makes an empty log beside it: that is not what was found.
             StoreWithLog(f);
             std::filesystem::remove(f + "-wal");
             std::filesystem::remove(f + "-shm");
             Overwrite(f, 4096, 40000);
         }},
        {"a header naming a file format SQLite does not know",
         [](const std::string& f) {
             // SQLite refuses to read it at all ("unsupported file format"): left in place, it
             // would keep every later run from storing anything.
             StoreWithLog(f);
             std::filesystem::remove(f + "-wal");
             std::filesystem::remove(f + "-shm");
             Overwrite(f, 44, 48);  // the schema format number
         }},
        {"an index that has lost the rows of its table",
         [](const std::string& f) {
             // Every page is well formed, so a check of the pages alone passes the file; but a
             // key looked up by the index is not found: writes add a second row of the key,
             // deletes leave the first.
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
             Sql(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                     "INSERT INTO prefs VALUES('level', 0, 4), ('name', 2, 'Archer');");
             sqlite3_stmt* root = nullptr;
             ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'",
                                          -1, &root, nullptr),
                       SQLITE_OK);
             ASSERT_EQ(sqlite3_step(root), SQLITE_ROW);
             const int page = sqlite3_column_int(root, 0);
             sqlite3_finalize(root);
             sqlite3_close(db);
             std::string bytes = Files::ReadAllText(f).value();
             const std::size_t at = static_cast<std::size_t>(page - 1) * 4096;
             ASSERT_LE(at + 4096, bytes.size());
             // An empty index leaf: its kind, no free block, no cell, content from the page's end.
             std::string empty(4096, '\0');
             empty[0] = 0x0a;
             empty[5] = 0x10;
             bytes.replace(at, 4096, empty);
             ASSERT_TRUE(Files::WriteAllTextAtomic(f, bytes));
         }},
        {"a header with a file format version SQLite can read but not write",
         [](const std::string& f) {
             // Opened, it would refuse every write, in this run and every later one.
             StoreWithLog(f);
             std::filesystem::remove(f + "-wal");
             std::filesystem::remove(f + "-shm");
             std::string bytes = Files::ReadAllText(f).value();
             bytes[18] = 3;
             ASSERT_TRUE(Files::WriteAllTextAtomic(f, bytes));
         }},
        {"a database of another shape",
         [](const std::string& f) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
             Sql(db, "CREATE TABLE prefs(name TEXT, score INTEGER); INSERT INTO prefs VALUES('ann', 7);");
             sqlite3_close(db);
         }},
        {"our table with a trigger that would run at every write",
         [](const std::string& f) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
             Sql(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                     "INSERT INTO prefs VALUES('kept', 0, 1);"
                     "CREATE TRIGGER spin AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;");
             sqlite3_close(db);
         }},
        {"our table beside another one",
         [](const std::string& f) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
             Sql(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                     "CREATE TABLE other(x); CREATE VIEW v AS SELECT * FROM prefs;");
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const std::string file = dir.File("prefs.db");
        c.make(file);
        const std::string found[] = {Bytes(file), Bytes(file + "-wal"), Bytes(file + "-shm")};

        LogCapture log;
        KeyValueStore store(file);
        EXPECT_TRUE(store.isOpen()) << c.what;
        EXPECT_EQ(store.size(), 0u) << c.what << ": a fresh store";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.db is corrupt")) << c.what;
        const std::string kept = file + ".corrupt-1";
        EXPECT_EQ(Bytes(kept), found[0]) << c.what << ": the file as found";
        EXPECT_EQ(Bytes(kept + "-wal"), found[1]) << c.what << ": its log as found";
        EXPECT_EQ(Bytes(kept + "-shm"), found[2]) << c.what << ": its index as found";
        EXPECT_TRUE(store.SetInt("fresh", 1)) << c.what;
        // What SQLite says of a damaged file (names and text from the file among it) is
        // outside text: one log line each, escaped.
        for (const engine::LogEntry& entry : log.entries())
            EXPECT_TRUE(std::none_of(entry.message.begin(), entry.message.end(),
                                     [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; }))
                << c.what << ": " << entry.message;
    }
}

TEST(KeyValueStoreDamage, ASoundStoreWithALogIsOpenedWithEverythingInIt) {
    TempFolder dir;
    const std::string file = dir.File("prefs.db");
    StoreWithLog(file);
    LogCapture log;
    KeyValueStore store(file);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(store.size(), 350u);
    EXPECT_EQ(store.GetInt("late50"), 50);
    EXPECT_FALSE(Files::Exists(file + ".corrupt-1"));
}
