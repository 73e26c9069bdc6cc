#pragma once
// The player's state; Shoot and Reload are never set.
namespace Vellmark {

enum class PlayerState : int { Idle = 0, Move = 1, Aim = 2, Shoot = 3, Cover = 4, Reload = 5, Die = 6 };

}  // namespace Vellmark
