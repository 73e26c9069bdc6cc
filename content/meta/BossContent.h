#pragma once
// The boss selection carousel as authored: five bosses (assets named BossGoblin, BossTroll,
// BossWitch, BossGolem, BossDragon), their BossData with the popup's theme, the card template
// (301 wide, 20 apart in the carousel), the popup template for 1080 x 1920, and a scene with
// the popup and its swipe handler.
namespace vellmark::content {

inline constexpr const char* kBossDataPath = "Bosses/BossData";
inline constexpr const char* kBossPanelTemplate = "BossPanel";
inline constexpr const char* kBossPopupTemplate = "BossPopup";
inline constexpr const char* kBossSceneName = "BossSelection";
inline constexpr int kBossSceneIndex = 22;

void RegisterBossContent();
void RegisterBossScene();

}  // namespace vellmark::content
