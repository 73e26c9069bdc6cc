/*
 * Gives an object its save identifier at Awake, then registers it with the world's save system.
 * OnDestroy unregisters only an object whose registration was accepted.
 */
#include "engine/core/Saveable.h"

#include "engine/core/GameObject.h"
#include "engine/core/SaveSystem.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

std::string PathOf(const Transform& t) {
    std::string path = t.gameObject().name();
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) path = p->gameObject().name() + "/" + path;
    return path;
}

}  // namespace

void Saveable::Awake() {
    // Taken once, before Register is handed the object: a later rename or move in the hierarchy
    // leaves it as it was.
    identifier_ = saveIdentifier.empty() ? PathOf(transform()) : saveIdentifier;
    registered_ = gameObject().world().Service<SaveSystem>().Register(*this);
}

void Saveable::OnDestroy() {
    if (!registered_) return;
    registered_ = false;
    // The world may be going: never make its save system anew from here.
    if (SaveSystem* system = gameObject().world().FindService<SaveSystem>()) system->Unregister(*this);
}

}  // namespace engine
