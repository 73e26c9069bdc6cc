#pragma once
// An enemy's configured and current behaviour.
namespace Vellmark {

enum class EnemyBehaviourType : int { Idle = 0, Patrol = 1, Attack = 2, Hide = 3, Investigate = 4, SittingTalking = 5, SittingTalking2 = 6, SittingIdle = 7 };

}  // namespace Vellmark
