/*
 * Finds the bow's sound and animation components and passes triggers on to the animator. Awake
 * replaces whatever was assigned to either reference before.
 */
#include "gameplay/weapons/Bow.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/AudioSource.h"

namespace Vellmark {

void Bow::Awake() {
    audioSource = GetComponent<engine::AudioSource>();
    animator = GetComponent<engine::Animator>();
}

// Hashes the name and leaves the check for a missing animator to the int overload.
void Bow::SetAnimatorTrigger(std::string_view name) { SetAnimatorTrigger(engine::Animator::StringToHash(name)); }

void Bow::SetAnimatorTrigger(int nameHash) {
    if (engine::Animator* a = animator.get()) {
        a->SetTrigger(nameHash);
    } else {
        engine::Debug::LogError("Bow '" + gameObject().name() + "' has no animator");
    }
}

}  // namespace Vellmark
