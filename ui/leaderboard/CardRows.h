#pragma once
// Where the board's rows are: 55 units apart from half the holder's height below its
// position, indices 0 to 3 at 55 to 220, the player's row at 275 free, indices 4 and up
// from 330. Used by the board and by the climb's worker, so it touches no object.
#include "engine/math/Vector3.h"

struct CardRows {
    static constexpr int kRowHeight = 55;
    static constexpr int kRowsBelowPlayer = 4;

    engine::Vector3 holder;  // the holder's world position
    float halfHeightBelow = 0.0f;  // -0.5 x the holder's height

    // Summed in this order, in single precision.
    engine::Vector3 Row(int z) const {
        const float lift = static_cast<float>(z < kRowsBelowPlayer ? 110 : 165);
        const float step = static_cast<float>(kRowHeight * z - kRowHeight);
        return engine::Vector3(holder.x, holder.y + (lift + halfHeightBelow + step), holder.z);
    }
};
