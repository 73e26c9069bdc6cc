// A level file as the game reads it, and, when the file is accepted, its level
// built and its navigation meshes made as the game manager makes them. What the
// loader accepts must be buildable within the loader's own limits: a refused
// file names what is wrong, an accepted one never crashes or stalls the build.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "content/ContentLayers.h"
#include "content/LevelTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/platform/InlineExecutor.h"
#include "engine/platform/Log.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/levels/LevelFile.h"

using namespace vellmark::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Tiles are built on this thread only: one core per fuzzing process, and the same
    // coverage for the same input.
    static engine::InlineExecutor inlineTasks;
    engine::Tasks::SetExecutor(&inlineTasks);
    vellmark::content::ContentLayers::Register();  // level files name the content's layers
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CheckedLog log;
    Vellmark::LevelFileResult file = Vellmark::LevelFile::Parse(AsText(data, size), "fuzz/level.json");
    if (!file) {
        Require(!file.error().empty(), "a refused level file gave no error");
        engine::Debug::LogError(file.error());  // as the game logs a level it cannot use
        return 0;
    }
    engine::World world;
    engine::GameObject& root = engine::GameObject::Create("Level");
    vellmark::content::BuildLevel(file.value(), root);
    Vellmark::GameLevel* level = root.GetComponent<Vellmark::GameLevel>();
    Require(level != nullptr && level->NavMesh, "a built level has no navigation part");
    world.StepFrames(1);
    level->NavMesh->SetActive(true);
    world.StepFrames(1);
    for (auto& surface : level->navMeshSurfaces)
        if (engine::NavMeshSurface* s = surface.get()) s->BuildNavMesh();
    world.StepFrames(1);
    return 0;
}
