// A key-value store opened over a file of any content, as the game opens its
// preferences at start. A damaged file is kept aside exactly as it was found
// and a fresh store started in its place, which takes writes that a later
// open reads back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "ScratchFolder.h"
#include "engine/storage/KeyValueStore.h"

using namespace vellmark::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder folder;
    const CheckedLog log;
    const std::string input(AsText(data, size));
    const std::string path = folder.Fresh("prefs.db", input);

    {
        engine::KeyValueStore store;
        Require(store.Open(path), "a store in a writable folder did not open");
        // What the file held is read as far as it goes; then our own writes.
        (void)store.GetString("name");
        (void)store.GetInt("level");
        Require(store.SetInt("fuzz.check", 7), "a write to an open store failed");
        Require(store.SetString("fuzz.text", std::string(300, 'v')), "a write to an open store failed");
        {
            engine::KeyValueStore::Batch batch(store);
            store.SetFloat("fuzz.float", 0.25f);
            store.DeleteKey("level");
        }
    }
    // The input is the main file alone: a kept copy is that file byte for byte, and no log
    // or index is kept beside it, since none was found.
    for (const std::string& other : folder.Others(path)) {
        const std::size_t mark = other.find(".corrupt-");
        if (mark == std::string::npos) continue;
        const bool sideFile = other.find('-', mark + 9) != std::string::npos;
        Require(!sideFile, "a log or index was kept aside that was not found", other);
        Require(ScratchFolder::Read(other) == input, "the kept-aside file is not the file found", other);
    }

    engine::KeyValueStore again;
    Require(again.Open(path), "a store we wrote did not open again");
    Require(again.GetInt("fuzz.check") == 7 && again.GetString("fuzz.text") == std::string(300, 'v') &&
                again.GetFloat("fuzz.float") == 0.25f && !again.HasKey("level"),
            "what was written did not read back");
    return 0;
}
