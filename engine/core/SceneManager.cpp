/*
 * Keeps the process-wide scene list and turns load requests into entries in the current world's
 * load queue. The four load calls find a list index by name or build index, and QueueLoad either
 * logs a miss or passes the scene's name on. Nothing is built here: that waits for the world's
 * SceneLoader.
 */
#include "engine/core/SceneManager.h"

#include <vector>

#include "engine/core/SceneLoader.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

std::vector<SceneRegistry::Entry>& SceneRegistry::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

// The index holds only until the list next changes, since Register and Unregister erase entries
// and shift the rest.
int SceneRegistry::FindByName(std::string_view name) {
    auto& e = Entries();
    for (std::size_t i = 0; i < e.size(); ++i)
        if (e[i].name == name) return static_cast<int>(i);
    return -1;
}

int SceneRegistry::FindByBuildIndex(int buildIndex) {
    auto& e = Entries();
    for (std::size_t i = 0; i < e.size(); ++i)
        if (e[i].buildIndex == buildIndex) return static_cast<int>(i);
    return -1;
}

void SceneManager::Register(std::string_view name, int buildIndex, SceneBuilder builder) {
    auto& e = SceneRegistry::Entries();
    // Keeps names and build indices unique, so one call can drop two entries: with A at 1 and B at
    // 2, registering A at 2 removes both before adding the new one.
    std::erase_if(e, [&](const SceneRegistry::Entry& x) { return x.name == name || x.buildIndex == buildIndex; });
    e.push_back({std::string(name), buildIndex, std::move(builder)});
}

void SceneManager::Unregister(std::string_view name) {
    std::erase_if(SceneRegistry::Entries(), [&](const SceneRegistry::Entry& x) { return x.name == name; });
}

bool SceneManager::IsRegistered(std::string_view name) { return SceneRegistry::FindByName(name) >= 0; }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(SceneRegistry::Entries().size()); }

namespace {
std::shared_ptr<AsyncOperation> QueueLoad(int index, std::string_view what, bool background) {
    if (index < 0) {
        Debug::LogError("SceneManager: scene " + std::string(what) + " is not registered");
        return nullptr;
    }
    // The queue gets the name even when the caller gave a build index, so activation goes by name
    // alone. Needs a current world.
    return World::Require().scenes().Queue(SceneRegistry::Entries()[static_cast<std::size_t>(index)].name, background);
}
}  // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(std::string_view name) {
    return QueueLoad(SceneRegistry::FindByName(name), "'" + std::string(name) + "'", false);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadScene(int buildIndex) {
    return QueueLoad(SceneRegistry::FindByBuildIndex(buildIndex), "#" + std::to_string(buildIndex), false);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return QueueLoad(SceneRegistry::FindByName(name), "'" + std::string(name) + "'", true);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return QueueLoad(SceneRegistry::FindByBuildIndex(buildIndex), "#" + std::to_string(buildIndex), true);
}

Scene SceneManager::GetActiveScene() {
    World* w = World::Current();
    // Without a world this gives a Scene with handle 0, for which IsValid is false.
    return w != nullptr ? w->scenes().activeScene() : Scene{};
}

void SceneManager::SetBackgroundLoadFrames(int frames) { World::Require().scenes().SetBackgroundLoadFrames(frames); }

}  // namespace engine
