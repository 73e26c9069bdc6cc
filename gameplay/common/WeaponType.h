#pragma once
// The player's weapon and an enemy's weapon.
namespace Vellmark {

enum class WeaponType : int { Bow = 0, Gun = 1, Rifle = 2 };

}  // namespace Vellmark
