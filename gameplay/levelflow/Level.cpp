/*
 * Holds a level's skybox and fog colour and manages its place in the parent Levels list. Added,
 * Add and Remove reach that list through levels(); the two that change it then call Rename, so the
 * object names follow the new order.
 */
#include "gameplay/levelflow/Level.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "gameplay/levelflow/Levels.h"

namespace Vellmark {

Levels* Level::levels() {
    // Only a successful search is kept; after a failure the next call searches again.
    if (!_levels) _levels = GetComponentInParent<Levels>();
    Levels* list = _levels.get();
    if (list == nullptr) engine::Debug::LogError("Level: " + gameObject().name() + " is not under a list of levels");
    return list;
}

void Level::Fetch() {
    engine::RenderSettingsState* scene = engine::RenderSettings::state();
    SkyboxMaterial = scene != nullptr ? scene->skybox : nullptr;
    FogColor = engine::RenderSettings::fogColor();
}

void Level::Clear() {
    SkyboxMaterial = nullptr;
    FogColor = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
}

void Level::Toggle() {
    if (engine::GameObject* go = level.get()) go->SetActive(!go->activeSelf());
}

bool Level::Added() {
    Levels* list = levels();
    if (list == nullptr) return false;
    return std::any_of(list->levels.begin(), list->levels.end(),
                       [this](const engine::Ref<Level>& l) { return l.get() == this; });
}

void Level::Add() {
    // Added also returns false when there is no list, so the null check below is still needed.
    if (Added()) return;
    Levels* list = levels();
    if (list == nullptr) return;
    list->levels.emplace_back(this);
    list->Rename();
}

void Level::Remove() {
    Levels* list = levels();
    if (list == nullptr) return;
    // Takes out every entry for this level, duplicates included.
    std::erase_if(list->levels, [this](const engine::Ref<Level>& l) { return l.get() == this; });
    list->Rename();
}

}  // namespace Vellmark
