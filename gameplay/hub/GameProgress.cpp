/*
 * Passes three progress numbers straight through to PlayerPrefs, one key each. The two compound
 * steps, advancing the mission counter and looping the level index, read the stored value, decide,
 * and write back through the same accessors.
 */
#include "gameplay/hub/GameProgress.h"

#include <limits>
#include <string>

#include "engine/platform/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace Vellmark {

int GameProgress::money() const { return engine::PlayerPrefs::GetInt(kMoneyKey); }
void GameProgress::SetMoney(int value) { engine::PlayerPrefs::SetInt(kMoneyKey, value); }
int GameProgress::levelIndex() const { return engine::PlayerPrefs::GetInt(kLevelKey); }
void GameProgress::SetLevelIndex(int value) { engine::PlayerPrefs::SetInt(kLevelKey, value); }
int GameProgress::levelToDisplay() const { return engine::PlayerPrefs::GetInt(kLevelToDisplayKey); }
void GameProgress::SetLevelToDisplay(int value) { engine::PlayerPrefs::SetInt(kLevelToDisplayKey, value); }

void GameProgress::AdvanceLevelToDisplay() {
    const int current = levelToDisplay();
    if (current == std::numeric_limits<int>::max()) {
        engine::Debug::LogWarning("GameProgress: the mission counter is at its largest value (" +
                                  std::to_string(current) + ") and stays there");
        return;
    }
    SetLevelToDisplay(current + 1);
}

void GameProgress::LoopLevelIndex(int min, int max) {
    const int index = levelIndex();
    // With min 2 and max 9, a stored 10 becomes 2 and a stored 9 stays 9. An index below min is
    // not raised to it.
    SetLevelIndex(index > max ? min : index);
}

}  // namespace Vellmark
