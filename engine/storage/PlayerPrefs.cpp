/*
 * Forwards static calls to one shared KeyValueStore, created and opened by whichever call needs it
 * first. The write wrappers drop the store's success result, so a caller that must know whether a
 * value reached the disk has to write through Store() itself.
 */
#include "engine/storage/PlayerPrefs.h"

#include <memory>

#include "engine/platform/Application.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Path.h"

namespace engine {
namespace {

// A function-local static is built at the first call, so use during static initialization
// elsewhere still finds it constructed.
std::unique_ptr<KeyValueStore>& Slot() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

}  // namespace

KeyValueStore& PlayerPrefs::Store() {
    auto& store = Slot();
    if (!store) {
        store = std::make_unique<KeyValueStore>();
        // A failed open is not retried by later calls: the pointer is now set, and the store works
        // in memory.
        store->Open(Path::Combine(Application::persistentDataPath(), kFileName));
    }
    return *store;
}

void PlayerPrefs::ReopenIn(const std::string& folder) {
    auto& store = Slot();
    // Created unopened, so the default data folder is not touched; an existing object is reused,
    // keeping references from Store() valid.
    if (!store) store = std::make_unique<KeyValueStore>();
    store->Open(Path::Combine(folder, kFileName));
}

// Destroys the store, so references obtained from Store() must not be used afterwards.
void PlayerPrefs::Close() { Slot().reset(); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Save(); }

}  // namespace engine
