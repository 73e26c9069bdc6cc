#pragma once
// The player's progress in the key-value store. There is no cached copy: every
// read goes to the store and every write is stored when it returns, so the
// values carry over from one game manager to the next through the store alone.
// A key never written reads 0.
#include <string_view>

namespace Vellmark {

class GameProgress {
public:
    static constexpr std::string_view kMoneyKey = "currentMoney";
    static constexpr std::string_view kLevelKey = "currentLevel";
    static constexpr std::string_view kLevelToDisplayKey = "levelNumberToDisplay";

    int money() const;
    void SetMoney(int value);
    // Which entry of the level list is played.
    int levelIndex() const;
    void SetLevelIndex(int value);
    // The mission counter the HUD shows (plus one); it never loops.
    int levelToDisplay() const;
    void SetLevelToDisplay(int value);
    // One more mission. A counter already at the largest int stays there
    // (logged) rather than wrapping to a negative mission.
    void AdvanceLevelToDisplay();
    // Above `max`, the stored index goes back to `min`; otherwise it is stored
    // unchanged (which writes the key when it was absent).
    void LoopLevelIndex(int min, int max);
};

}  // namespace Vellmark
