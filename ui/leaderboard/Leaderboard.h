#pragma once
// The generated leaderboard: eight cards around the player's own card (which sits in the free
// row between the fourth and the fifth), names from four regional pools in a JSON text
// asset, flags from four atlases, ranks counted down from `initialNo`. The cards are kept
// through the scene save system ("cardsJSON"), so the same neighbours come back.
//
// A handed-over record is refused (logged; the board then generates as on a first run, and
// the save system keeps the refused text aside before it next writes) when it is not a card
// record, holds fewer than four cards, or names a region or flag that does not exist. A
// record of more than eight cards is cut to its first eight. Empty name pools and flag
// atlases are logged at start-up and give empty names and no flags.
//
// While a climb runs, the record is the board as it stood before the climb, so a write in the
// middle of one (the app paused) never keeps half a climb. A record handed over after the
// board has started (the slot reloaded) replaces the shown board; during a climb it waits.
//
// MainAction(n) runs the climb: n new cards are made on a worker thread from a snapshot and
// placed on the board on the main thread, then the player's card overtakes n cards. One
// climb at a time; a failed generation is logged and the climb abandoned; a result that
// arrives after its climb was given up (the board went or stopped) is dropped.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Saveable.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"
#include "engine/math/SystemRandom.h"
#include "engine/time/Routine.h"
#include "engine/ui/SpriteAtlas.h"
#include "ui/leaderboard/Card.h"
#include "ui/leaderboard/CardRows.h"
#include "ui/leaderboard/ClimbCards.h"

namespace engine {
class GameObject;
class Image;
class Text;
template <class T>
class TaskOf;
}  // namespace engine

class Leaderboard : public engine::MonoBehaviour, public engine::ISaveable {
public:
    static constexpr int kBoardCards = 8;
    static constexpr std::size_t kMaxRecordBytes = 1024u * 1024u;

    engine::Ref<engine::TextAsset> textAsset;
    std::vector<Card> cards;
    CardType cardType;
    engine::Ref<engine::SpriteAtlas> germanicFlags;
    engine::Ref<engine::SpriteAtlas> hispanicFlags;
    engine::Ref<engine::SpriteAtlas> anglicanFlags;
    engine::Ref<engine::SpriteAtlas> hinduFlags;
    engine::Ref<engine::GameObject> cardHolder;   // with a rectangle; the rows hang from it
    engine::Ref<engine::GameObject> cardHolder2;  // carries the moving cards of a climb
    engine::Ref<engine::GameObject> playerCard;
    int initialNo = 0;
    bool loaded = false;
    engine::Template prefabCard;
    engine::Template prefabCardNo;
    engine::Template prefabCardNumber;
    engine::Template prefabCardFlag;
    engine::Template prefabCardRoundEdge;
    engine::Template prefabCardName;
    // Shared with the climb's worker through a snapshot; unpredictable unless set.
    engine::SystemRandom rand;
    // What the climb's worker runs (tests put a failing one here).
    std::function<ClimbCards(ClimbSnapshot)> generateClimbCards = GenerateClimbCards;

    // --- the save interface ---
    std::string_view SaveKey() const override { return "Leaderboard"; }
    std::string OnSave() override;
    bool OnLoad(std::string_view data) override;
    bool OnSaveCondition() override { return true; }
    // Writes (reloads) the save system's active slot.
    void Save();
    void Load();

    void Start() override;
    void OnDisable() override;

    void InitialGeneration();
    void GenerateCards(int numberOfCardsToPass);
    void GenerateNewCard();
    engine::Vector3 CardPos(int z) const { return rows_.Row(z); }
    REGION CardRegion() { return static_cast<REGION>(rand.Next(0, kRegionCount)); }

    // --- the climb ---
    void MainAction(int numberOfCardsToPass);
    bool asynchReady() const { return asynchReady_; }
    bool hapticOn() const { return hapticOn_; }
    bool climbing() const { return climbing_; }

private:
    // The texts and the flag image of a card's object, by the engine's component order.
    struct CardParts {
        engine::Text* rank = nullptr;
        engine::Text* name = nullptr;
        engine::Image* flag = nullptr;
    };

    void CashOutSpriteArrays();
    void CashPosData();
    void BuildCardLibrary();
    void DeleteNeedless();
    void LoadCards();
    void DeleteCards();
    void ActivatePlayerCard();
    void InstantiateCard();
    void GenerateCardData();
    void ExtractCardData();
    void SetRegionNameAndFlag(Card& card);
    engine::GameObject* MakeCardObject();
    CardParts PartsOf(engine::GameObject& cardObject) const;
    void ShowCard(const Card& card);
    void SetPlayerRank(int rank);
    bool Refuse(const std::string& why);
    void EndClimb();

    engine::Routine MainActionEnumerator(int numberOfCardsToPass);
    void AsyncGenerateCards(int numberOfCardsToPass);
    void TakeGeneratedCards(const engine::TaskOf<ClimbCards>& task, unsigned climb);
    void TakeOutPlayerCard();
    void PlaceInPlayerCard();
    void MoveCards(int numberOfCardsToPass);
    void MakeSpaceForPlayerCard(int numberOfCardsToPass);
    void EndSpaceForPlayerCard(int numberOfCardsToPass1);
    void WriteCardNewPositions();
    void ChangeCardNumbers(int numberOfCardsToPass);
    void RefreshCards();
    // Cards below the player's row that a climb of n does not pass and that stay on the
    // board: n to 3 for n below 4, none otherwise.
    static bool StaysBelow(int index, int numberOfCardsToPass);

    std::array<std::vector<engine::Ref<engine::Sprite>>, kRegionCount> flags_;
    CardRows rows_;
    std::size_t card_ = 0;  // the card the generation steps work on
    bool asynchReady_ = false;
    bool hapticOn_ = false;
    bool climbing_ = false;
    bool climbFailed_ = false;
    bool savingBeforeClimb_ = false;
    std::vector<Card> beforeClimb_;  // the record while a climb runs
    unsigned climb_ = 0;  // the running climb; a result of another is dropped
};
