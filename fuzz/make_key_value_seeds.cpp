// Writes seed databases for the key-value store fuzz target into the folder it
// is given: stores as the game leaves them (empty, small, with long texts that
// spill over pages, with many keys), SQLite files of other shapes and cut-off
// copies.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace {

bool Sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = argv[1];
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto store = [&](const char* name, auto&& fill) {
        engine::KeyValueStore s((folder / name).string());
        fill(s);
        s.Save();
    };
    store("empty.db", [](engine::KeyValueStore&) {});
    store("small.db", [](engine::KeyValueStore& s) {
        s.SetInt("level", 3);
        s.SetFloat("volume", 0.8f);
        s.SetString("name", "Archer");
    });
    store("long_text.db", [](engine::KeyValueStore& s) { s.SetString("name", std::string(9000, 'x')); });
    store("many_keys.db", [](engine::KeyValueStore& s) {
        engine::KeyValueStore::Batch batch(s);
        for (int i = 0; i < 300; ++i) s.SetInt("key." + std::to_string(i), i);
    });
    bool ok = Sql((folder / "other_table.db").string(), "CREATE TABLE scores(player TEXT, points INTEGER);"
                                                         "INSERT INTO scores VALUES('a', 1);") &&
              Sql((folder / "other_shape.db").string(), "CREATE TABLE prefs(key TEXT, value);"
                                                         "INSERT INTO prefs VALUES('level', 2);") &&
              Sql((folder / "with_index.db").string(),
                  "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                  "CREATE INDEX by_type ON prefs(type);"
                  "INSERT INTO prefs VALUES('level', 0, 4), ('name', 2, 'Archer');");
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() != ".db") fs::remove(entry.path());
    // Damaged as a file is damaged by a cut-off copy or a bad sector.
    const fs::path small = folder / "small.db";
    fs::copy_file(small, folder / "cut_off.db");
    fs::resize_file(folder / "cut_off.db", fs::file_size(small) / 2 + 100);
    fs::copy_file(small, folder / "header_only.db");
    fs::resize_file(folder / "header_only.db", 100);
    return ok ? 0 : 1;
}
