#pragma once
// A won level's money, kept owed in the key-value store from the win until the
// level-end roll-up pays it, so a run that ends in between loses nothing: the
// next start pays what is still owed. The win stores the next level index and
// the owed amount in one batch (GameManager::WinLevel), and the payment adds
// it to "currentMoney" and clears it in one batch, so after a crash at any
// point the level is either still to be won or won and paid exactly once.
// "pendingLevelMoney" (int) is present only while a reward is owed; the game's
// other keys keep their meaning.
#include <string_view>

namespace Vellmark {

class GameManager;

class PendingLevelReward {
public:
    static constexpr std::string_view kKey = "pendingLevelMoney";

    static bool Has();
    static int Amount();

    // Owes `amount`. A reward still owed from an earlier win is paid into the
    // stored money first, in the same batch.
    static void Record(int amount);
    // The roll-up's end: adds the owed amount to the money through the game
    // manager (which raises OnMoneyChanged) and clears it, together. False when
    // nothing was owed (already paid); nothing changes then.
    static bool PayOut(GameManager& gameManager);
    // At start: pays whatever a run that ended during a roll-up left owed,
    // straight into the stored money (no counter roll: the counter then shows
    // the paid total). True when something was paid.
    static bool Settle();
};

}  // namespace Vellmark
