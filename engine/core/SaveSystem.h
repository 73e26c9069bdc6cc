#pragma once
// The scene save system: keeps the state of the components that offer ISaveable on objects
// marked Saveable, in one JSON file per save slot in the data folder ("SaveGame<slot>.json"):
//
//   {"version":1,"objects":{"Leaderboard":{"Leaderboard":"<the component's text>"}}}
//
// The active slot's file is read when first needed (the first Saveable made in the world);
// states are handed over as each Saveable is made, and again to the live ones at
// ReloadActiveSlotFromDisk. WriteActiveSlotToDisk asks every live saveable that wants it for
// its state and writes the file atomically; the states of objects not in the scene are kept
// as they were read. A Saveable that goes (scene change) leaves its last state in memory, and
// the slot is written when the application pauses or quits.
//
// Bad input: a file that is not a slot file is logged and kept aside (as "<name>.corrupt-<n>")
// and the slot starts empty; an entry of the wrong type is dropped with a warning. A state a
// component refuses is kept: a copy of the file is kept aside before the next write replaces
// it. A file that cannot be read is never written over. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/platform/ApplicationListener.h"

namespace engine {

class JsonFileStore;
class Saveable;
class World;

class SaveSystem final : private ApplicationListener {
public:
    static constexpr int kFormatVersion = 1;
    static constexpr std::size_t kMaxFileBytes = 8u * 1024u * 1024u;

    explicit SaveSystem(World& world);
    ~SaveSystem() override;
    SaveSystem(const SaveSystem&) = delete;
    SaveSystem& operator=(const SaveSystem&) = delete;

    // The current world's save system (made on first use).
    static SaveSystem& Current();

    // The folder of the slot files: the application's data folder unless set.
    std::string folder() const;
    void SetFolder(std::string folder);
    int activeSlot() const { return slot_; }
    // Switches slots: the new slot is read when next needed.
    void SetActiveSlot(int slot);
    std::string SlotPath(int slot) const;

    // Collects the states of the live saveables, then writes the slot; false when the write
    // failed or was refused (logged).
    bool WriteActiveSlotToDisk();
    // Reads the slot again and hands the states to the live saveables.
    void ReloadActiveSlotFromDisk();

    // The stored state of one component, or null.
    const std::string* Find(std::string_view identifier, std::string_view key);

    // For Saveable.
    bool Register(Saveable& saveable);
    void Unregister(Saveable& saveable);

private:
    using States = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void EnsureRead();
    void Read();
    void HandOver(Saveable& saveable);
    void Collect(Saveable& saveable);

    std::unique_ptr<JsonFileStore> store_;
    States states_;
    std::vector<Ref<Saveable>> live_;
    std::string folder_;
    int slot_ = 0;
    bool read_ = false;
    // A component refused its state: keep the file as it is before writing over it.
    bool refused_ = false;
};

}  // namespace engine
