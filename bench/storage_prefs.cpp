// Key-value store costs: a read from the in-memory copy (what game code does in frames)
// and a durable write (one committed, synced transaction).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// mkdtemp overwrites the six X characters in place, so it needs a writable buffer that ends in
// exactly those six. That is why the pattern is a local string passed through data(). The folder
// is created under a fresh name on each call, so no benchmark starts with keys left by an earlier
// one.
std::string BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vellmark-bench-prefs-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    return made != nullptr ? made : pattern;
}

void BM_KeyValueStoreGetInt(benchmark::State& state) {
    std::string folder = BenchFolder();
    {
        engine::KeyValueStore store(folder + "/prefs.db");
        // With currentLevel added, the store holds 65 keys, so the read has to find its key among
        // others.
        for (int i = 0; i < 64; ++i) store.SetInt("key" + std::to_string(i), i);
        store.SetInt("currentLevel", 7);
        for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("currentLevel"));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KeyValueStoreGetInt);

void BM_KeyValueStoreSetIntDurable(benchmark::State& state) {
    std::string folder = BenchFolder();
    {
        engine::KeyValueStore store(folder + "/prefs.db");
        int i = 0;
        // The number grows on each pass, so no write repeats the value already stored.
        for (auto _ : state) store.SetInt("currentMoney", ++i);
    }
    // The inner scope has destroyed the store by now, so its database is closed before the folder
    // goes.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KeyValueStoreSetIntDurable)->Unit(benchmark::kMicrosecond);

void BM_KeyValueStoreSetStringDurable(benchmark::State& state) {
    std::string folder = BenchFolder();
    std::string page(2048, 'x');
    {
        engine::KeyValueStore store(folder + "/prefs.db");
        std::size_t i = 0;
        for (auto _ : state) {
            // Flipping the lowest bit turns 'x' into 'y'. After 2048 writes the index wraps and
            // the next pass turns them back, so the length stays fixed.
            page[i++ % page.size()] ^= 1;  // a changed value, so every write really commits
            store.SetString("shopPage", page);
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KeyValueStoreSetStringDurable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
