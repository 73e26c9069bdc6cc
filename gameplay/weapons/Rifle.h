#pragma once
// An enemy's rifle, equipped from the game manager's rifle pool; its owner
// reloads after each magazine.
#include "gameplay/weapons/Weapon.h"

namespace Vellmark {

class Rifle : public Weapon {};

}  // namespace Vellmark
