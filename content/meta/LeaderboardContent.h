#pragma once
// The generated leaderboard as authored: its name pools (leaderboard-names.json beside this
// file), four flag atlases, the card and its parts as templates, the board template (a
// column of rows on a 1080 x 1920 canvas with the player's card in the free row, saved as
// "Leaderboard"), and a scene that holds the board.
namespace vellmark::content {

inline constexpr const char* kLeaderboardNamesPath = "Leaderboard/Names";
inline constexpr const char* kGermanicFlagsPath = "Leaderboard/GermanicFlags";
inline constexpr const char* kHispanicFlagsPath = "Leaderboard/HispanicFlags";
inline constexpr const char* kAnglicanFlagsPath = "Leaderboard/AnglicanFlags";
inline constexpr const char* kHinduFlagsPath = "Leaderboard/HinduFlags";
inline constexpr const char* kLeaderboardTemplate = "Leaderboard";
inline constexpr const char* kLeaderboardSceneName = "Leaderboard";
inline constexpr int kLeaderboardSceneIndex = 21;
// The rank base authored with the board.
inline constexpr int kLeaderboardInitialNo = 15001;

void RegisterLeaderboardContent();
void RegisterLeaderboardScene();

}  // namespace vellmark::content
