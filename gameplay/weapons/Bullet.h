#pragma once
// The pooled tracer of an enemy shot. It carries what the shot decided when it
// was fired, for its arrival: the pool may hand it out again only after that.
#include "engine/math/Quaternion.h"
#include "engine/physics/RaycastHit.h"
#include "gameplay/pools/GameItem.h"

namespace Vellmark {

class Bullet : public GameItem {
public:
    struct Shot {
        bool isHit = false;      // the danger meter was full when it was fired
        bool rayHit = false;     // the ray struck something
        engine::RaycastHit hit;  // what it struck
        engine::Quaternion effectRotation;  // facing back toward the shooter
    };
    Shot shot;
};

}  // namespace Vellmark
