#pragma once
// The player's navigation walker, beside Player on the root object. The agent
// plans and turns; it does not move the object (the animation's root motion
// does, PlayerModel). While the agent is enabled (during walks) the walker
// keeps the two in step each frame and drives the locomotion parameters.
#include <functional>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/time/Routine.h"

namespace engine {
class NavMeshAgent;
}

namespace Vellmark {

class Location;
class Player;

class PlayerMovement : public engine::MonoBehaviour {
public:
    engine::Ref<Player> player;               // found on the first frame
    engine::Ref<engine::NavMeshAgent> agent;  // found on the first frame

    // The pause of the walk, cover and aim routines; nothing changes it.
    float WaitDelay() const { return 1.0f; }
    // The filtered offset to the agent and its speed; nothing reads them.
    engine::Vector2 SmoothDeltaPosition;
    engine::Vector2 Velocity;

    // Walks to the location's walk target; ends within the stopping distance.
    engine::Routine DoMoveToPoint(engine::Ref<Location> location);
    // Eases the object into a pose over a third of a second; exact at the end.
    engine::Routine LerpingToDestinationAndRotation(engine::Vector3 destination, engine::Quaternion rotation);
    engine::Routine LerpingToDestination(engine::Vector3 destination);
    void GoToDestination(engine::Vector3 destination);
    void RotateTransformClockwise();
    void RotateTransformCounterClockwise();
    // Runs `action` each frame for `time` seconds, then `callback`.
    void RunCodeForSeconds(std::function<void()> action, float time, std::function<void()> callback);

    void SyncAgentAndRootMotion();

    void Start() override;
    void Update() override;

private:
    engine::Routine RunForSeconds(std::function<void()> action, float time, std::function<void()> callback);
};

}  // namespace Vellmark
