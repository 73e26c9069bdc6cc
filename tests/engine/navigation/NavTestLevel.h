#pragma once
// A small level for the navigation tests: a 20 x 20 m floor, a wall across the middle that
// paths must go around, and a tall box whose top is an island no path reaches.
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/TriangleSoup.h"

namespace navtest {

inline constexpr engine::Vector3 kFloorCenter{0.0f, -0.5f, 0.0f};
inline constexpr engine::Vector3 kFloorSize{20.0f, 1.0f, 20.0f};
// Spans z in [-6, 6] at x = 0; its ends leave 4 m of floor on either side.
inline constexpr engine::Vector3 kWallCenter{0.0f, 1.0f, 0.0f};
inline constexpr engine::Vector3 kWallSize{1.0f, 2.0f, 12.0f};
inline constexpr engine::Vector3 kTowerCenter{6.0f, 1.0f, 6.0f};
inline constexpr engine::Vector3 kTowerSize{3.0f, 2.0f, 3.0f};

inline engine::NavMeshBuildSettings Settings() {
    engine::NavMeshBuildSettings s;
    s.agentRadius = 0.4f;
    s.agentHeight = 1.8f;
    s.agentClimb = 0.9f;
    s.cellSize = 0.2f;
    s.cellHeight = 0.2f;
    return s;
}

inline void AddLevel(engine::TriangleSoup& soup) {
    soup.AddBox(kFloorCenter, kFloorSize);
    soup.AddBox(kWallCenter, kWallSize);
    soup.AddBox(kTowerCenter, kTowerSize);
}

}  // namespace navtest
