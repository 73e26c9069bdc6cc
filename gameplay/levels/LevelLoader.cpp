/*
 * Turns a level index into a live level object and then builds the navigation for it. CreateLevel
 * tries the requested template, drops to entry 0 when that one fails, and leaves through
 * NothingToPlay with a null result when no entry can be used. Nothing is remembered between calls,
 * so the pointer that CreateLevel returns is what has to be handed on to BuildNavigation and later
 * to EndLevel.
 */
#include "gameplay/levels/LevelLoader.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "gameplay/hub/GameConfiguration.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/levels/Location.h"

namespace Vellmark {
namespace {

// One line for the run's log: which level came up and what it holds.
void LogLevelLoaded(const GameLevel& level, int index) {
    int enemies = 0;
    // A reference that resolves to nothing adds no enemies, yet it still counts in the logged
    // location total, which is the plain size of the list.
    for (const auto& location : level.locations)
        if (const Location* l = location.get()) enemies += static_cast<int>(l->enemies.size());
    engine::Debug::Log("level " + std::to_string(index) + " (" + level.gameObject().name() + "): " +
                       std::to_string(level.locations.size()) + " locations, " + std::to_string(enemies) +
                       " enemies");
}

GameLevel* NothingToPlay(const std::string& why) {
    engine::Debug::LogError("GameManager: " + why + "; there is no playable level, the run ends");
    engine::Application::Quit(LevelLoader::kNoPlayableLevelExitCode);
    return nullptr;
}

}  // namespace

GameLevel* LevelLoader::CreateLevel(const GameConfiguration* config, int index) {
    // The null test must come first, as it guards the call after it. Past this line the list has
    // at least one entry, so index 0 and front() are valid.
    if (config == nullptr || config->GameLevels().empty()) return NothingToPlay("the configuration has no levels");
    const auto& levels = config->GameLevels();
    const int count = static_cast<int>(levels.size());
    // With 5 levels the valid indexes are 0 to 4, so a stored 5 or -1 becomes 0.
    if (index < 0 || index >= count) {
        engine::Debug::LogError("GameManager: stored level index " + std::to_string(index) +
                                " names no level (the list has " + std::to_string(count) + "); playing level 0");
        index = 0;
    }
    GameLevel* level = engine::Instantiate<GameLevel>(levels[static_cast<std::size_t>(index)]);
    // Index 0 skips the retry, which would only instantiate the same template again.
    if (level == nullptr && index != 0) {
        // A level that cannot be made (its file is broken) must not leave the player without one.
        engine::Debug::LogError("GameManager: level " + std::to_string(index) + " could not be made; playing level 0");
        index = 0;
        level = engine::Instantiate<GameLevel>(levels.front());
    }
    if (level == nullptr) return NothingToPlay("level 0 could not be made");
    LogLevelLoaded(*level, index);
    return level;
}

void LevelLoader::BuildNavigation(GameLevel& level) {
    const auto started = std::chrono::steady_clock::now();
    int polygons = 0;
    for (auto& surface : level.navMeshSurfaces)
        if (engine::NavMeshSurface* s = surface.get()) {
            s->BuildNavMesh();
            if (const engine::NavMeshData* data = s->navMeshData()) polygons += data->counts().polygons;
        }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    char text[96];
    std::snprintf(text, sizeof(text), "navigation mesh built in %.1f ms (%d polygons)", ms, polygons);
    engine::Debug::Log(text);
}

void LevelLoader::EndLevel(GameLevel* level) {
    if (level != nullptr) engine::Destroy(level->gameObject());
}

}  // namespace Vellmark
