/*
 * Ties a component to the GameObject under construction, forwards its lookups there and carries
 * out its enabled switch.
 */
#include "engine/core/Component.h"

#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::Component() : gameObject_(GameObject::constructingOwner_) {
    // The owner is non-null only while GameObject builds a component, so one made elsewhere throws
    // here.
    if (gameObject_ == nullptr) throw std::logic_error("components are made by GameObject::AddComponent");
}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }
bool Component::goingAway() const { return destroyPending_ || gameObject_->destroyPending(); }

void Component::SetEnabledSelf(bool enabled) {
    // Setting the same value again runs no hook and no refresh.
    if (enabledSelf_ == enabled) return;
    enabledSelf_ = enabled;
    // The flag is already flipped, so the hook and the refresh below see the new value.
    OnEnabledSelfChanged();
    gameObject_->world().RefreshComponent(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabledSelf_ && gameObject_->activeInHierarchy(); }

}  // namespace engine
