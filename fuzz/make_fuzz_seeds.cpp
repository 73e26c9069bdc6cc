// Writes the seeds that are made by our own code into <folder>/<target>/:
// - key_value_store: stores as the game leaves them (empty, small, with long texts that
//   spill over pages, with many keys), SQLite files of other shapes and cut-off copies;
// - nav_mesh_cache: the cache file of the target's level, without its seal.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "NavMeshCacheInput.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// Runs all statements in `sql` on the database at `path`, which is created if missing.
// sqlite3_open usually hands out a handle even when it fails, so the close has to run on both
// outcomes.
bool Sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}


namespace fs = std::filesystem;

// Builds the mesh of CachedLevel(), lets the cache write its file into the seed folder and keeps
// that file's body as the seed, because the fuzz target seals each input itself. Gives false when
// the build, the store or the seal comparison fails.
bool NavMeshCacheSeeds(const fs::path& folder) {
    using namespace vellmark::fuzz;
    const NavMeshCacheInput& level = CachedLevel();
    const engine::NavMeshGeometry geometry = level.soup.geometry();
    const engine::NavMeshCache cache(folder.string());
    std::unique_ptr<engine::NavMeshData> mesh = engine::NavMeshBuilder::Build(geometry, level.settings);
    if (!mesh || !cache.Store(geometry, level.settings, *mesh)) return false;
    const std::string kept = cache.PathFor(geometry, level.settings);
    std::ifstream in(kept, std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Left here, the sealed file would be a seed too, and the target would seal it a second time.
    fs::remove(kept);
    // Drops the trailing 8-byte hash. For a file under 8 bytes the unsigned subtraction wraps,
    // substr keeps everything, and the comparison below fails before any seed is written.
    const std::string body = file.substr(0, file.size() - sizeof(std::uint64_t));
    if (Sealed(body) != file) {
        std::fprintf(stderr, "make_fuzz_seeds: the cache seals its files another way now; NavMeshCacheInput.h must follow\n");
        return false;
    }
    std::ofstream(folder / "built.bin", std::ios::binary) << body;
    std::ofstream(folder / "cut_off.bin", std::ios::binary) << body.substr(0, body.size() / 2);
    return true;
}

bool KeyValueStoreSeeds(const fs::path& folder) {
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
    // A failure skips the databases after it, but the steps below still run and `ok` carries the
    // failure out.
    bool ok = Sql((folder / "other_table.db").string(), "CREATE TABLE scores(player TEXT, points INTEGER);"
                                                         "INSERT INTO scores VALUES('a', 1);") &&
              Sql((folder / "other_shape.db").string(), "CREATE TABLE prefs(key TEXT, value);"
                                                         "INSERT INTO prefs VALUES('level', 2);") &&
              Sql((folder / "with_index.db").string(),
                  "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                  "CREATE INDEX by_type ON prefs(type);"
                  "INSERT INTO prefs VALUES('level', 0, 4), ('name', 2, 'Archer');");
    // Side files go too: small.db-wal has the extension .db-wal, not .db.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() != ".db") fs::remove(entry.path());
    // Damaged as a file is damaged by a cut-off copy or a bad sector.
    const fs::path small = folder / "small.db";
    fs::copy_file(small, folder / "cut_off.db");
    // The extra 100 bytes end the copy inside a page: 12288 bytes become 6244, which with
    // 4096-byte pages is 2148 into the second.
    fs::resize_file(folder / "cut_off.db", fs::file_size(small) / 2 + 100);
    fs::copy_file(small, folder / "header_only.db");
    // SQLite's database header is 100 bytes long.
    fs::resize_file(folder / "header_only.db", 100);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    bool ok = true;
    // Emptying each folder drops an earlier run's seeds, and copy_file throws if its target
    // already exists.
    for (const char* target : {"key_value_store", "nav_mesh_cache"}) {
        fs::remove_all(root / target);
        fs::create_directories(root / target);
    }
    // The call stands before `&& ok` so that a failure in one target's seeds does not skip the
    // other's.
    ok = KeyValueStoreSeeds(root / "key_value_store") && ok;
    ok = NavMeshCacheSeeds(root / "nav_mesh_cache") && ok;
    return ok ? 0 : 1;
}
