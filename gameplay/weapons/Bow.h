#pragma once
// The player's bow: a weapon with its own animator, whose trigger "1" shows
// the nocked arrow and "2" the released string.
#include <string_view>

#include "engine/core/Ref.h"
#include "gameplay/weapons/Weapon.h"

namespace engine {
class Animator;
}

namespace Vellmark {

class Bow : public Weapon {
public:
    engine::Ref<engine::Animator> animator;

    // Takes the audio source and the animator of its own object.
    void Awake() override;
    // "1" when an arrow is nocked; "2" when it is released, cancelled or the
    // player dies. Logged when the bow has no animator.
    void SetAnimatorTrigger(std::string_view name);
    void SetAnimatorTrigger(int nameHash);
};

}  // namespace Vellmark
