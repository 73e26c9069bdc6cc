#pragma once
// Marks a hiding spot: the corner at which an enemy hiding there takes cover.
#include "engine/core/MonoBehaviour.h"
#include "gameplay/common/LocationType.h"

class EnemyHideLocation : public engine::MonoBehaviour {
public:
    Vellmark::LocationType locationType = Vellmark::LocationType::LeftCorner;
};
