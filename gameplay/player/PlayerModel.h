#pragma once
// The player's visual child: its animator, ragdoll bodies, bow attachment
// points and aim bones. It relays the animation clips' events to the player
// and applies the animation's root motion to the player's root object: the
// clip drives the horizontal movement, the navigation mesh the height.
//
// The ragdoll starts off and is switched on only at the player's death (the
// reload brings a new model); the bow starts on the back.
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Vellmark {

class Player;
class Rotation;

class PlayerModel : public engine::MonoBehaviour {
public:
    PlayerModel();

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavMeshAgent> agent;  // the player's, found on the first frame
    engine::Ref<Player> player;               // found on the first frame
    // Turned toward the aim while aiming; the camera looks at it.
    engine::Ref<engine::Transform> boneToRotate;
    // Start points of the trajectory at a left or right corner.
    engine::Ref<engine::Transform> handLeft;
    engine::Ref<engine::Transform> handRight;
    engine::Ref<engine::Transform> bowBackLocation;
    engine::Ref<engine::Transform> bowLeftHandLocation;
    engine::Ref<engine::Transform> bowRightHandLocation;
    // The aim angles aiming turns (y and z); they turn the upper body.
    engine::Vector3 rotation;
    // The ragdoll; also what enemy shots aim at while the danger meter is full.
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    engine::Ref<Rotation> aimRotation;
    engine::Ref<engine::Transform> newAimDirection;   // the aim guide
    engine::Ref<engine::Transform> newAimDirection2;  // boneToRotate copies its rotation
    engine::Ref<engine::Transform> arrowLocationLeft;
    engine::Ref<engine::Transform> arrowLocationRight;

    void ActivateRagdoll();
    void DeactivateRagdoll();
    void BowToBack();
    void BowToRightHand();
    void BowToLeftHand();
    // Clip events.
    void PlayerNewArrow();
    void PlayerCanAim();
    void PlayerShootArrow();
    void RotateAim();

    // Wrappers the clips may call as events.
    void SetAnimatorTrigger(std::string_view name);
    void SetAnimatorLayerWeight(int layer, float weight);
    void SetAnimatorValue(std::string_view name, float value);
    void SetAnimatorValue(std::string_view name, int value);
    void SetAnimatorValue(std::string_view name, bool value);
    void SetRootMotion(bool value);
    void SetAnimator(bool value);
    engine::Vector3 AnimatorDeltaPosition() const;
    engine::Vector3 AnimatorRootPosition() const;

    void Start() override;
    void OnAnimatorMove() override;

private:
    void BowTo(engine::Transform* slot);
};

}  // namespace Vellmark
