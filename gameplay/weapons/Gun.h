#pragma once
// An enemy's pistol, equipped from the game manager's gun pool.
#include "gameplay/weapons/Weapon.h"

namespace Vellmark {

class Gun : public Weapon {};

}  // namespace Vellmark
