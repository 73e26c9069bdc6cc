/*
 * Scales by frame time: 90 degrees per second over 0.02 s turns 1.8.
 */
#include "gameplay/common/AutoRotate.h"

#include "engine/time/Time.h"

namespace CorvatGames {

void AutoRotate::Update() { transform().Rotate(rotation * engine::Time::deltaTime(), space); }

}  // namespace CorvatGames
