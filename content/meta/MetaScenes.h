#pragma once
// The meta screens' scenes, none of which the level flow opens: the one-time offer over the
// shop (20), the leaderboard (21), the boss selection (22) and the small widgets (23).
namespace vellmark::content {

void RegisterMetaScenes();

}  // namespace vellmark::content
