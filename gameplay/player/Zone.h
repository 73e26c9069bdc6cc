#pragma once
// A walking-zone volume: while the player walks through it, the character
// moves in the zone's style (the animator's "LocomotionInt"). Leaving any zone
// goes back to walking, even inside another.
#include "engine/core/MonoBehaviour.h"
#include "gameplay/common/ZoneType.h"

namespace Vellmark {

class Zone : public engine::MonoBehaviour {
public:
    ZoneType zoneType = ZoneType::WalkZone;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace Vellmark
