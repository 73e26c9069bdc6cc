/*
 * Keeps a board of ranked cards, restored from a saved JSON record or drawn at random, with a
 * scene object built for each. Flags, row geometry and name pools are gathered at start-up before
 * cards are drawn or shown. A record that arrives before that is only checked and stored, and
 * Start shows it; one that arrives later replaces the board at once. The member card_ is the
 * cursor shared by the steps that make, fill and show a card, so those steps must run in that
 * order.
 */
#include "ui/leaderboard/Leaderboard.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SaveSystem.h"
#include "engine/core/World.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/storage/JsonUtility.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr const char* kRegionNames[kRegionCount] = {"Germanic", "Hispanic", "Anglican", "Hindu"};

std::string Rank(int number) { return "#" + std::to_string(number); }

}  // namespace

// --- the save interface -----------------------------------------------------------------

std::string Leaderboard::OnSave() {
    // While savingBeforeClimb_ is set, the record is written from the beforeClimb_ copy and not
    // from the live cards.
    return engine::JsonUtility::ToJson(SavedCards{savingBeforeClimb_ ? beforeClimb_ : cards});
}

// Always returns false, so OnLoad can log and give up in one statement.
bool Leaderboard::Refuse(const std::string& why) {
    engine::Debug::LogError("Leaderboard: the saved cards are not used (" + why + "); a fresh board is generated");
    return false;
}

// The record is read into a local and checked in full before the board is touched, so a refused
// record leaves the current cards as they were.
bool Leaderboard::OnLoad(std::string_view data) {
    SavedCards saved;
    engine::JsonLimits limits;
    limits.maxBytes = kMaxRecordBytes;
    engine::Result<> read = engine::JsonUtility::FromJson(data, saved, limits);
    if (!read) return Refuse(read.error());
    // ActivatePlayerCard takes the player's rank from the fourth card, so a shorter record could
    // not place the player.
    if (saved.cardsJSON.size() < static_cast<std::size_t>(CardRows::kRowsBelowPlayer))
        return Refuse(std::to_string(saved.cardsJSON.size()) + " cards, fewer than four");
    // Flag counts come from the atlases and not from flags_, because a record can arrive before
    // Start has filled flags_.
    const std::array<const engine::SpriteAtlas*, kRegionCount> atlases{germanicFlags.get(), hispanicFlags.get(),
                                                                       anglicanFlags.get(), hinduFlags.get()};
    // Only the cards the board keeps need to be sound.
    const std::size_t kept = std::min(saved.cardsJSON.size(), static_cast<std::size_t>(kBoardCards));
    for (std::size_t i = 0; i < kept; ++i) {
        const Card& card = saved.cardsJSON[i];
        const int region = static_cast<int>(card.region);
        // The region indexes the atlas array just below, so it has to be checked first.
        if (region < 0 || region >= kRegionCount)
            return Refuse("card " + std::to_string(i) + " has region " + std::to_string(region));
        const engine::SpriteAtlas* atlas = atlases[static_cast<std::size_t>(region)];
        const int flagCount = atlas != nullptr ? atlas->spriteCount() : 0;
        // A region without flags shows none; a flag that is not there is damage.
        if (flagCount > 0 && (card.spriteIndex < 0 || card.spriteIndex >= flagCount))
            return Refuse("card " + std::to_string(i) + " has flag " + std::to_string(card.spriteIndex) + " of " +
                          std::to_string(flagCount) + " " + kRegionNames[region] + " flags");
    }
    // The record still counts as accepted here, but the running climb keeps its cards and the
    // record's are dropped.
    if (started() && climbing_) {
        engine::Debug::LogWarning("Leaderboard: the saved cards are not shown while a climb runs");
        return true;
    }
    // The old cards hold the references to their scene objects, so those are destroyed before the
    // list is replaced.
    if (started()) DeleteCards();
    cards = std::move(saved.cardsJSON);
    // Without this reset the next save could write the older pre-climb copy over the cards just
    // loaded.
    savingBeforeClimb_ = false;
    beforeClimb_.clear();
    loaded = true;
    // Handed over after the start-up: the board shows them now.
    if (started()) {
        DeleteNeedless();
        LoadCards();
        ActivatePlayerCard();
    }
    return true;
}

void Leaderboard::Save() { gameObject().world().Service<engine::SaveSystem>().WriteActiveSlotToDisk(); }

void Leaderboard::Load() { gameObject().world().Service<engine::SaveSystem>().ReloadActiveSlotFromDisk(); }

// --- start-up ---------------------------------------------------------------------------

void Leaderboard::Start() {
    CashOutSpriteArrays();
    CashPosData();
    BuildCardLibrary();
    // Trimming comes before LoadCards so that no scene objects are made for cards about to be
    // dropped.
    DeleteNeedless();
    LoadCards();
    ActivatePlayerCard();
}

void Leaderboard::CashOutSpriteArrays() {
    const std::array<const engine::SpriteAtlas*, kRegionCount> atlases{germanicFlags.get(), hispanicFlags.get(),
                                                                       anglicanFlags.get(), hinduFlags.get()};
    std::vector<engine::Sprite*> sprites;
    for (int r = 0; r < kRegionCount; ++r) {
        auto& flags = flags_[static_cast<std::size_t>(r)];
        flags.clear();
        // One buffer serves all four regions, so a region without an atlas must empty it or it
        // would take over the flags of the region before it.
        if (const engine::SpriteAtlas* atlas = atlases[static_cast<std::size_t>(r)]) atlas->GetSprites(sprites);
        else sprites.clear();
        for (engine::Sprite* s : sprites) flags.emplace_back(s);
        if (flags.empty())
            engine::Debug::LogError(std::string("Leaderboard: no ") + kRegionNames[r] +
                                    " flags; its cards show no flag");
    }
}

void Leaderboard::CashPosData() {
    engine::GameObject* holder = cardHolder.get();
    if (holder == nullptr) {
        engine::Debug::LogError("Leaderboard: no card holder; the rows hang from the origin");
        rows_ = CardRows{};
        return;
    }
    rows_.holder = holder->transform().position();
    auto* rect = dynamic_cast<engine::RectTransform*>(&holder->transform());
    // A holder 600 high gives -300, so row 0 lies at 110 - 300 - 55 = -245 from the holder's y. A
    // holder without a RectTransform counts as having no height.
    rows_.halfHeightBelow = rect != nullptr ? -0.5f * rect->sizeDelta().y : 0.0f;
}

void Leaderboard::BuildCardLibrary() {
    cardType = CardType{};
    if (const engine::TextAsset* asset = textAsset.get()) {
        engine::Result<> read = engine::JsonUtility::FromJson(asset->text(), cardType);
        if (!read) {
            engine::Debug::LogError("Leaderboard: the name pools cannot be read: " + read.error());
            // A failed read may have filled some pools already; the reset leaves all four empty.
            cardType = CardType{};
        }
    } else {
        engine::Debug::LogError("Leaderboard: no name pools");
    }
    for (int r = 0; r < kRegionCount; ++r)
        if (cardType.Pool(static_cast<REGION>(r)).empty())
            engine::Debug::LogError(std::string("Leaderboard: the ") + kRegionNames[r] +
                                    " name pool is empty; its cards have no name");
}

void Leaderboard::DeleteNeedless() {
    if (cards.size() > static_cast<std::size_t>(kBoardCards)) cards.resize(kBoardCards);
}

void Leaderboard::LoadCards() {
    // The loop runs on the shared cursor and leaves it one past the last card, so ExtractCardData
    // is valid again only after InstantiateCard has set it.
    for (card_ = 0; card_ < cards.size(); ++card_) {
        engine::GameObject* made = MakeCardObject();
        cards[card_].cardObject = made;
        const int region = static_cast<int>(cards[card_].region);
        const auto& flags = flags_[static_cast<std::size_t>(std::clamp(region, 0, kRegionCount - 1))];
        const int index = cards[card_].spriteIndex;
        // The index is a position in the region's current flag list. One outside that list, as in
        // a region without flags, clears the sprite.
        cards[card_].sprite = index >= 0 && index < static_cast<int>(flags.size()) ? flags[static_cast<std::size_t>(index)]
                                                                                   : engine::Ref<engine::Sprite>();
        ShowCard(cards[card_]);
    }
}

void Leaderboard::DeleteCards() {
    while (!cards.empty()) {
        if (engine::GameObject* go = cards.front().cardObject.get()) engine::Destroy(go);
        cards.erase(cards.begin());
    }
}

void Leaderboard::SetPlayerRank(int rank) {
    engine::GameObject* player = playerCard.get();
    if (player == nullptr) return;
    if (auto* text = player->GetComponentInChildren<engine::Text>(true)) text->SetText(Rank(rank));
}

void Leaderboard::ActivatePlayerCard() {
    if (engine::GameObject* player = playerCard.get()) player->SetActive(true);
    // A fresh board is drawn only when no record was loaded.
    if (!loaded && cards.size() <= static_cast<std::size_t>(kBoardCards - 1)) InitialGeneration();
    // A first run takes its rank and base from its cards as a loaded board does.
    if (cards.size() >= static_cast<std::size_t>(CardRows::kRowsBelowPlayer)) {
        // The player stands between the fourth and fifth cards: a fourth card numbered 14996 makes
        // the player #14995, and a generated fifth card has 14994.
        SetPlayerRank(cards[CardRows::kRowsBelowPlayer - 1].number - 1);
        // The last card has the best rank, so the base moves to it and the climb's new cards count
        // on from there.
        initialNo = cards.back().number;
    }
    // Set after a generated board too, so a later call keeps these cards and draws no new ones.
    loaded = true;
}

void Leaderboard::InitialGeneration() {
    // Ids and ranks are derived from the list's size, so generation has to start from an empty
    // list.
    DeleteCards();
    while (cards.size() < static_cast<std::size_t>(kBoardCards)) GenerateNewCard();
}

void Leaderboard::GenerateCards(int numberOfCardsToPass) {
    while (static_cast<int>(cards.size()) < numberOfCardsToPass + kBoardCards) GenerateNewCard();
}

void Leaderboard::GenerateNewCard() {
    InstantiateCard();
    GenerateCardData();
    ExtractCardData();
}

// --- one card -----------------------------------------------------------------------------

engine::GameObject* Leaderboard::MakeCardObject() {
    engine::GameObject* holder = cardHolder.get();
    engine::Transform* parent = holder != nullptr ? &holder->transform() : nullptr;
    engine::GameObject* card = engine::Instantiate(prefabCard, parent);
    if (card == nullptr) return nullptr;
    // PartsOf finds the labels and the flag by their position among the card's children, so the
    // order of these calls matters. Adding or moving a part that holds a Text or Image shifts
    // those positions.
    engine::Instantiate(prefabCardNo, &card->transform());
    engine::Instantiate(prefabCardNumber, &card->transform());
    if (engine::GameObject* edge = engine::Instantiate(prefabCardRoundEdge, &card->transform()))
        engine::Instantiate(prefabCardFlag, &edge->transform());
    engine::Instantiate(prefabCardName, &card->transform());
    return card;
}

void Leaderboard::InstantiateCard() {
    cards.emplace_back();
    // Kept as an index and not a pointer, since growing the vector can move the cards.
    card_ = cards.size() - 1;
    cards[card_].cardObject = MakeCardObject();
}

void Leaderboard::GenerateCardData() {
    Card& card = cards[card_];
    const int c = static_cast<int>(cards.size());
    card.id = static_cast<int>(card_);
    // The size already includes the new card. With a base of 15000 the first four cards get 14999
    // to 14996; from the fifth on, one more is taken off, giving 14994, which leaves 14995 to the
    // player.
    card.number = initialNo - c - (c > CardRows::kRowsBelowPlayer ? 1 : 0);
    card.position = CardPos(card.id);
    card.region = CardRegion();
    SetRegionNameAndFlag(card);
}

void Leaderboard::SetRegionNameAndFlag(Card& card) {
    const std::vector<Card>& pool = cardType.Pool(card.region);
    auto drawName = [&]() -> std::string {
        if (pool.empty()) return {};
        return pool[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))].name;
    };
    card.name = drawName();
    // These names have two parts from separate draws, so the same entry can come up twice.
    if (card.region == REGION::Hindu) card.name += " " + drawName();
    const auto& flags = flags_[static_cast<std::size_t>(card.region)];
    // The upper bound is exclusive: five flags give 0 to 4, so the last flag can be drawn here.
    card.spriteIndex = engine::Random::Range(0, static_cast<int>(flags.size()));
    card.sprite = flags.empty() ? engine::Ref<engine::Sprite>() : flags[static_cast<std::size_t>(card.spriteIndex)];
}

void Leaderboard::ExtractCardData() { ShowCard(cards[card_]); }

// The first text is the rank, the second the name, and the fourth image the flag. A part that is
// not found stays null, and ShowCard skips it.
Leaderboard::CardParts Leaderboard::PartsOf(engine::GameObject& cardObject) const {
    CardParts parts;
    std::vector<engine::Text*> texts;
    cardObject.GetComponentsInChildren(texts, true);
    std::vector<engine::Image*> images;
    cardObject.GetComponentsInChildren(images, true);
    if (!texts.empty()) parts.rank = texts[0];
    if (texts.size() > 1) parts.name = texts[1];
    if (images.size() > 3) parts.flag = images[3];
    return parts;
}

void Leaderboard::ShowCard(const Card& card) {
    engine::GameObject* go = card.cardObject.get();
    // A card whose object could not be made keeps its data in the list but shows nothing.
    if (go == nullptr) return;
    const CardParts parts = PartsOf(*go);
    if (parts.rank != nullptr) parts.rank->SetText(Rank(card.number));
    // This is a world position, as the rows are measured from the holder's world position. A
    // loaded card goes where its record says.
    go->transform().SetPosition(card.position);
    if (parts.name != nullptr) parts.name->SetText(card.name);
    if (parts.flag != nullptr) parts.flag->SetSprite(card.sprite.get());
}
