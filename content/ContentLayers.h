#pragma once
// The content's own physics layers, at fixed indices above the engine's
// built-in ones. Level files name them; the game's ray masks are made from
// them, and trigger volumes stay out of every ray mask.
#include "engine/physics/LayerMask.h"

namespace vellmark::content {

struct ContentLayers {
    static constexpr int Ground = 8;   // static scenery: floors, walls, cover, crates
    static constexpr int Enemy = 9;    // enemy bodies and heads
    static constexpr int Player = 10;  // the player character
    static constexpr int NavMesh = 11; // navigation geometry, never hit by rays
    static constexpr int Trigger = 12; // location triggers, zones, stair volumes

    // Names the layers ("Ground", "Enemy", "Player", "NavMesh", "Trigger") and
    // keeps scenery, enemies and other triggers from touching trigger volumes.
    // Again is harmless.
    static void Register();

    // What an aim or sight ray may hit: everything but triggers, navigation
    // geometry and "Ignore Raycast".
    static constexpr engine::LayerMask RayMask() {
        return ~(engine::LayerMask::Layer(Trigger) | engine::LayerMask::Layer(NavMesh) | engine::LayerMask::Layer(2));
    }
};

}  // namespace vellmark::content
