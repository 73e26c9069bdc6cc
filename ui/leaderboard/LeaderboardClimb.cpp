// The climb: the player's card overtakes n cards. New cards are made on a worker thread and
// placed on the main thread; then the player card lifts, the column scrolls down n rows, the
// cards that end below the player open its row, the ranks change and the cards that left
// the bottom go.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Task.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/TransformTweens.h"
#include "engine/ui/Text.h"
#include "ui/leaderboard/Leaderboard.h"

namespace {
constexpr float kRowHeight = static_cast<float>(CardRows::kRowHeight);
}  // namespace

void Leaderboard::MainAction(int numberOfCardsToPass) {
    if (climbing_) {
        engine::Debug::LogWarning("Leaderboard: a climb is running; another one is refused");
        return;
    }
    if (numberOfCardsToPass < 0) {
        engine::Debug::LogWarning("Leaderboard: a climb of " + std::to_string(numberOfCardsToPass) +
                                  " cards is a climb of none");
        numberOfCardsToPass = 0;
    }
    gameObject().SetActive(true);
    StartCoroutine(MainActionEnumerator(numberOfCardsToPass));
}

void Leaderboard::OnDisable() {
    // The climb's routine stops with the board: a later climb may start, and the result of
    // this one's worker, should it still come, is dropped. What the climb did so far is
    // never saved: the record stays the board from before it (a board destroyed mid-climb
    // is disabled before the save system asks it for its state).
    if (!climbing_) return;
    ++climb_;
    climbing_ = false;
}

void Leaderboard::EndClimb() {
    climbing_ = false;
    savingBeforeClimb_ = false;
    beforeClimb_.clear();
}

bool Leaderboard::StaysBelow(int index, int numberOfCardsToPass) {
    return index >= numberOfCardsToPass && index < CardRows::kRowsBelowPlayer;
}

engine::Routine Leaderboard::MainActionEnumerator(int n) {
    climbing_ = true;
    climbFailed_ = false;
    co_await engine::WaitForSeconds(1.0f);
    // From here the cards change: until the climb ends, the record is the board before it.
    beforeClimb_ = cards;
    savingBeforeClimb_ = true;
    asynchReady_ = false;
    AsyncGenerateCards(n);
    co_await engine::WaitForSeconds(0.5f);
    while (!asynchReady_) {
        if (climbFailed_) {
            EndClimb();
            gameObject().SetActive(false);
            co_return;
        }
        engine::Debug::Log("False");
        co_await engine::WaitForEndOfFrame();
    }
    TakeOutPlayerCard();
    co_await engine::WaitForSeconds(0.1f);
    hapticOn_ = true;
    MoveCards(n);
    co_await engine::WaitForSeconds(2.0f + 0.001f * static_cast<float>(n));
    hapticOn_ = false;
    MakeSpaceForPlayerCard(n);
    co_await engine::WaitForSeconds(0.5f);
    EndSpaceForPlayerCard(n);
    WriteCardNewPositions();
    PlaceInPlayerCard();
    co_await engine::WaitForSeconds(0.3f);
    ChangeCardNumbers(n);
    RefreshCards();
    ActivatePlayerCard();
    co_await engine::WaitForSeconds(1.0f);
    EndClimb();
    gameObject().SetActive(false);
}

void Leaderboard::AsyncGenerateCards(int numberOfCardsToPass) {
    ClimbSnapshot snapshot;
    snapshot.count = numberOfCardsToPass;
    snapshot.initialNo = initialNo;
    snapshot.rows = rows_;
    snapshot.pools = cardType;
    snapshot.flags = flags_;
    snapshot.rand = rand;
    const unsigned climb = ++climb_;
    const engine::Ref<Leaderboard> board(this);
    engine::Task::Run([generate = generateClimbCards, snapshot = std::move(snapshot)]() mutable {
        return generate(std::move(snapshot));
    }).ContinueOnMainThread([board, climb](const engine::TaskOf<ClimbCards>& task) {
        if (Leaderboard* live = board.get()) {
            live->TakeGeneratedCards(task, climb);
        } else {
            engine::Debug::LogWarning("Leaderboard: the board went before its new cards came; they are dropped");
            (void)task.IsFaulted();  // looked at: a failure needs no second report
        }
    });
}

void Leaderboard::TakeGeneratedCards(const engine::TaskOf<ClimbCards>& task, unsigned climb) {
    if (task.IsFaulted()) {
        engine::Debug::LogError("Leaderboard: making the climb's cards failed (" + task.error() +
                                "); the climb is abandoned");
        if (climb == climb_) climbFailed_ = true;
        return;
    }
    if (climb != climb_ || !climbing_) {
        engine::Debug::LogWarning("Leaderboard: new cards of a climb that was given up are dropped");
        return;
    }
    const ClimbCards& made = task.Result();
    rand = made.rand;
    for (const Card& card : made.cards) {
        cards.push_back(card);
        card_ = cards.size() - 1;
        cards[card_].cardObject = MakeCardObject();
        ExtractCardData();
    }
    asynchReady_ = true;
}

void Leaderboard::TakeOutPlayerCard() {
    if (engine::GameObject* player = playerCard.get())
        engine::DOScale(player->transform(), 1.1f, 0.09f).SetEase(engine::Ease::InSine);
}

void Leaderboard::PlaceInPlayerCard() {
    if (engine::GameObject* player = playerCard.get())
        engine::DOScale(player->transform(), 1.0f, 0.3f).SetEase(engine::Ease::InSine);
}

void Leaderboard::MoveCards(int n) {
    engine::GameObject* carrier = cardHolder2.get();
    if (carrier == nullptr) return;
    for (const Card& card : cards)
        if (engine::GameObject* go = card.cardObject.get()) go->transform().SetParent(&carrier->transform(), true);
    const float y = carrier->transform().position().y;
    engine::DOMoveY(carrier->transform(), y - static_cast<float>(CardRows::kRowHeight * n),
                    2.0f + 0.001f * static_cast<float>(n), false)
        .SetEase(engine::Ease::InOutSine);
}

void Leaderboard::MakeSpaceForPlayerCard(int n) {
    engine::GameObject* holder = cardHolder.get();
    engine::GameObject* carrier = cardHolder2.get();
    if (holder == nullptr || carrier == nullptr) return;
    // Back on the holder stay: the cards above the player's row, and (climbs of fewer than
    // four) the cards below it that were not passed, already in their rows after the scroll.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const int index = static_cast<int>(i);
        if (index < n + CardRows::kRowsBelowPlayer && !StaysBelow(index, n)) continue;
        if (engine::GameObject* go = cards[i].cardObject.get()) go->transform().SetParent(&holder->transform(), true);
    }
    const float y = carrier->transform().position().y;
    engine::DOMoveY(carrier->transform(), y - kRowHeight, 0.5f, false).SetEase(engine::Ease::InOutSine);
}

void Leaderboard::EndSpaceForPlayerCard(int numberOfCardsToPass1) {
    engine::GameObject* holder = cardHolder.get();
    if (holder == nullptr) return;
    const std::size_t end = std::min(cards.size(), static_cast<std::size_t>(numberOfCardsToPass1 + CardRows::kRowsBelowPlayer));
    for (std::size_t i = 0; i < end; ++i)
        if (engine::GameObject* go = cards[i].cardObject.get()) go->transform().SetParent(&holder->transform(), true);
}

void Leaderboard::WriteCardNewPositions() {
    for (Card& card : cards)
        if (engine::GameObject* go = card.cardObject.get()) card.position = go->transform().position();
}

void Leaderboard::ChangeCardNumbers(int n) {
    const std::size_t end = std::min(cards.size(), static_cast<std::size_t>(n + CardRows::kRowsBelowPlayer));
    for (std::size_t i = 0; i < end; ++i) {
        // A card the player did not pass keeps its rank.
        if (StaysBelow(static_cast<int>(i), n)) continue;
        Card& card = cards[i];
        ++card.number;
        if (engine::GameObject* go = card.cardObject.get())
            if (auto* text = go->GetComponentInChildren<engine::Text>(true)) text->SetText("#" + std::to_string(card.number));
    }
    if (end > 0) SetPlayerRank(cards[end - 1].number - 1);
}

void Leaderboard::RefreshCards() {
    const int k = static_cast<int>(cards.size()) - kBoardCards;
    for (int i = 0; i < k; ++i) {
        if (engine::GameObject* go = cards.front().cardObject.get()) engine::Destroy(go);
        cards.erase(cards.begin());
    }
    for (std::size_t i = 0; i < cards.size(); ++i) cards[i].id = static_cast<int>(i);
}
