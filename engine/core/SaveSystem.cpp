/*
 * Moves component states between the live components, an in-memory map keyed by identifier and
 * component key, and the active slot's JSON file. Read fills the map from the file, HandOver gives
 * its entries to a saveable's components, Collect takes their current states back, and
 * WriteActiveSlotToDisk writes the whole map. Find, Register and the write make sure the slot has
 * been read first. Live saveables are held as checked handles, so one that is already destroyed
 * gets skipped.
 */
#include "engine/core/SaveSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Saveable.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/LogEscape.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonFileStore.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/Path.h"

namespace engine {
namespace {

// The ISaveable components of an object, in component order.
void SaveablesOf(const GameObject& go, std::vector<ISaveable*>& out) {
    out.clear();
    for (int i = 0; i < go.componentCount(); ++i)
        if (auto* s = dynamic_cast<ISaveable*>(&go.GetComponentAt(i))) out.push_back(s);
}

}  // namespace

// The listener is registered by raw pointer, so the destructor has to remove it.
SaveSystem::SaveSystem(World& /*world*/) { Application::AddListener(this); }

SaveSystem::~SaveSystem() { Application::RemoveListener(this); }

SaveSystem& SaveSystem::Current() { return World::Require().Service<SaveSystem>(); }

std::string SaveSystem::folder() const { return folder_.empty() ? Application::persistentDataPath() : folder_; }

void SaveSystem::SetFolder(std::string folder) {
    folder_ = std::move(folder);
    // Only marks the map as stale. The next read clears it, so states not yet written to the old
    // location are dropped; write first to keep them. SetActiveSlot works the same way.
    read_ = false;
}

void SaveSystem::SetActiveSlot(int slot) {
    slot_ = slot;
    read_ = false;
}

std::string SaveSystem::SlotPath(int slot) const {
    return Path::Combine(folder(), "SaveGame" + std::to_string(slot) + ".json");
}

void SaveSystem::EnsureRead() {
    if (!read_) Read();
}

void SaveSystem::Read() {
    // Set before anything can fail: a missing or damaged file counts as read and leaves an empty
    // map, so it is not tried again on every lookup.
    read_ = true;
    refused_ = false;
    states_.clear();
    JsonLimits limits;
    limits.maxBytes = kMaxFileBytes;
    limits.maxDepth = 8;
    // Made anew because the path depends on folder and slot, and before the early return below
    // because a write needs the store even when no file exists yet.
    store_ = std::make_unique<JsonFileStore>(SlotPath(slot_), limits);
    Json document;
    JsonFileLoad load = store_->LoadDocument(document);
    if (load.status != JsonLoadStatus::Loaded) return;  // missing, or logged (and kept aside when damaged)

    JsonReader r(store_->path());
    // Parsed into a local and moved into states_ only at the end, so a file that turns out bad
    // half way leaves no partial states.
    States read;
    int version = 0;
    if (r.Object(document, {"version", "objects"})) {
        r.Required(document, "version", version, JsonRange<int>{1, kFormatVersion});
        r.RequiredWith(document, "objects", [&](const Json& objects) {
            if (!r.ExpectObject(objects)) return false;
            for (auto it = objects.begin(); it != objects.end() && r.ok(); ++it) {
                JsonReader::Scope object(r, std::string_view(it.key()));
                if (!r.ExpectObject(it.value())) return false;
                auto& components = read[it.key()];
                for (auto c = it.value().begin(); c != it.value().end(); ++c) {
                    JsonReader::Scope component(r, std::string_view(c.key()));
                    std::string text;
                    if (!r.ReadString(c.value(), text)) return false;
                    components.emplace(c.key(), std::move(text));
                }
            }
            return r.ok();
        });
    }
    if (!r) {
        store_->MarkCorrupt(load, r.error());
        return;
    }
    states_ = std::move(read);
}

// The result points into states_: a later Collect can change the text behind it, and a new read
// invalidates it.
const std::string* SaveSystem::Find(std::string_view identifier, std::string_view key) {
    EnsureRead();
    auto object = states_.find(identifier);
    if (object == states_.end()) return nullptr;
    auto component = object->second.find(key);
    return component != object->second.end() ? &component->second : nullptr;
}

bool SaveSystem::Register(Saveable& saveable) {
    EnsureRead();
    // Dead handles must go first, since the loop below dereferences each one without a check.
    std::erase_if(live_, [](const Ref<Saveable>& s) { return !s; });
    for (const Ref<Saveable>& s : live_)
        if (s->identifier() == saveable.identifier()) {
            Debug::LogError("Save system: two objects are saved as " + QuoteForLog(saveable.identifier()) +
                            "; the second (" + QuoteForLog(saveable.gameObject().name()) + ") is not saved");
            return false;
        }
    live_.emplace_back(saveable);
    HandOver(saveable);
    return true;
}

void SaveSystem::Unregister(Saveable& saveable) {
    // Takes the last states while the components can still be asked. They stay in the map for the
    // next write, or for a later saveable with the same identifier.
    Collect(saveable);
    std::erase_if(live_, [&](const Ref<Saveable>& s) { return !s || s.get() == &saveable; });
}

void SaveSystem::HandOver(Saveable& saveable) {
    std::vector<ISaveable*> components;
    SaveablesOf(saveable.gameObject(), components);
    for (ISaveable* component : components) {
        const std::string* state = Find(saveable.identifier(), component->SaveKey());
        // With nothing stored, OnLoad is not called and the component keeps the values it has.
        if (state == nullptr) continue;
        // A refusal does not stop the loop; the other components still get their states.
        if (!component->OnLoad(*state)) refused_ = true;
    }
}

void SaveSystem::Collect(Saveable& saveable) {
    std::vector<ISaveable*> components;
    SaveablesOf(saveable.gameObject(), components);
    for (ISaveable* component : components)
        if (component->OnSaveCondition())
            states_[saveable.identifier()][std::string(component->SaveKey())] = component->OnSave();
}

bool SaveSystem::WriteActiveSlotToDisk() {
    // The write replaces the whole file with the map, so without this read the entries of objects
    // not in the scene would be lost. It also creates store_.
    EnsureRead();
    for (const Ref<Saveable>& s : live_)
        if (Saveable* saveable = s.get()) Collect(*saveable);
    Json document = Json::object();
    document["version"] = kFormatVersion;
    Json objects = Json::object();
    for (const auto& [identifier, components] : states_) {
        Json entry = Json::object();
        for (const auto& [key, text] : components) entry[key] = text;
        objects[identifier] = std::move(entry);
    }
    document["objects"] = std::move(objects);
    if (refused_ && Files::Exists(store_->path())) {
        // A component could not take its state: what the file held stays readable beside it.
        std::string keptAs;
        Result<> kept = Files::KeepAside(store_->path(), &keptAs);
        if (!kept) {
            Debug::LogError("Save system: " + store_->path() + " holds a state that was refused and could not be kept "
                            "aside (" + kept.error() + "); not written over");
            // refused_ stays set here, so the next write tries again to keep the file aside before
            // replacing it.
            return false;
        }
        Debug::LogWarning("Save system: a state in " + store_->path() + " was refused; the file is kept as " + keptAs);
    }
    // One refusal leads to one kept file; later writes replace the slot directly.
    refused_ = false;
    return static_cast<bool>(store_->SaveDocument(document, JsonStyle::Compact));
}

void SaveSystem::ReloadActiveSlotFromDisk() {
    // Reads even if the slot was read before, so unwritten changes in the map give way to what the
    // file holds.
    Read();
    std::erase_if(live_, [](const Ref<Saveable>& s) { return !s; });
    // Iterates over a copy because OnLoad may create or remove saveables, which changes live_. One
    // destroyed on the way reads as null and is skipped.
    const std::vector<Ref<Saveable>> live = live_;
    for (const Ref<Saveable>& s : live)
        if (Saveable* saveable = s.get()) HandOver(*saveable);
}

void SaveSystem::OnApplicationPause(bool paused) {
    // Writes on entering the pause, not on resuming. A slot not read since the start or the last
    // switch is left alone.
    if (paused && read_) WriteActiveSlotToDisk();
}

void SaveSystem::OnApplicationQuit() {
    if (read_) WriteActiveSlotToDisk();
}

}  // namespace engine
