/*
 * Moves a won level's money through one stored key: Record writes it, while PayOut and Settle add
 * it to the money and delete it. The key's presence decides whether something is owed, not its
 * amount, so a reward of 0 still counts as owed until it is paid. All three group their writes in
 * a batch and log an error when the commit fails.
 */
#include "ui/levelend/PendingLevelReward.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/hub/GameProgress.h"
#include "ui/levelend/LevelMoney.h"

namespace Vellmark {
namespace {

// Pays the owed amount into the stored money; the caller holds the batch.
int PayIntoStore() {
    // The amount is read before the key is deleted, because Amount looks up that same key. With
    // 100 stored and 30 owed, the money becomes 130 and 30 is returned for the caller's log.
    GameProgress progress;
    const int owed = PendingLevelReward::Amount();
    progress.SetMoney(LevelMoney::WrappingAdd(progress.money(), owed));
    engine::PlayerPrefs::DeleteKey(PendingLevelReward::kKey);
    return owed;
}

}  // namespace

bool PendingLevelReward::Has() { return engine::PlayerPrefs::HasKey(kKey); }
int PendingLevelReward::Amount() { return engine::PlayerPrefs::GetInt(kKey); }

void PendingLevelReward::Record(int amount) {
    engine::KeyValueStore::Batch batch(engine::PlayerPrefs::Store());
    // With 30 still owed and a new amount of 50, the 30 go into the money and the key ends up
    // holding 50. Without this step SetInt would overwrite the 30.
    if (Has()) {
        const int earlier = PayIntoStore();
        engine::Debug::LogWarning("PendingLevelReward: an earlier win's " + std::to_string(earlier) +
                                  " was still owed; paid before the new reward");
    }
    engine::PlayerPrefs::SetInt(kKey, amount);
    if (!batch.Commit()) engine::Debug::LogError("PendingLevelReward: the reward could not be stored");
}

bool PendingLevelReward::PayOut(GameManager& gameManager) {
    if (!Has()) {
        engine::Debug::LogWarning("PendingLevelReward: no reward is owed; nothing is paid");
        return false;
    }
    engine::KeyValueStore::Batch batch(engine::PlayerPrefs::Store());
    const int money = gameManager.currentMoney();
    const int owed = Amount();
    engine::PlayerPrefs::DeleteKey(kKey);
    // The setter stores and raises OnMoneyChanged, which rolls the counter.
    gameManager.SetCurrentMoney(LevelMoney::WrappingAdd(money, owed));
    if (!batch.Commit()) engine::Debug::LogError("PendingLevelReward: the paid reward could not be stored");
    return true;
}

bool PendingLevelReward::Settle() {
    if (!Has()) return false;
    engine::KeyValueStore::Batch batch(engine::PlayerPrefs::Store());
    const int owed = PayIntoStore();
    // The result is false here as well as when nothing was owed; only the log tells the two apart.
    if (!batch.Commit()) {
        engine::Debug::LogError("PendingLevelReward: the owed reward could not be paid");
        return false;
    }
    engine::Debug::Log("PendingLevelReward: paid " + std::to_string(owed) + " owed from the last won level");
    return true;
}

}  // namespace Vellmark
