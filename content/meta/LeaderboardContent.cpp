/*
 * Assembles the leaderboard screen in code. Loaders for the name pools and flag atlases, builders
 * for a card's parts and a builder for the whole board are registered under string keys, and the
 * board's builder later fetches the others by those keys. Registration therefore has to come
 * before the board is built, and the scene callback keeps that order: it registers first, then
 * instantiates the board. The Leaderboard component receives what it works with as plain fields.
 */
#include "content/meta/LeaderboardContent.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "content/LevelTemplates.h"
#include "content/UiBlocks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Saveable.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"
#include "engine/platform/Log.h"
#include "engine/storage/Files.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "ui/leaderboard/Leaderboard.h"

namespace vellmark::content {
namespace {

using engine::Color;
using engine::GameObject;

constexpr float kCardWidth = 860.0f;
constexpr float kCardHeight = 50.0f;
constexpr float kBoardHeight = 550.0f;  // the eight rows and the player's, 55 apart

// A failed read is logged and yields an empty TextAsset instead of null, so the resource still
// exists but holds no names.
std::unique_ptr<engine::TextAsset> LoadNames() {
    const std::string path = ContentDirectory() + "/meta/leaderboard-names.json";
    engine::Result<std::string> text = engine::Files::ReadAllText(path, 256u * 1024u);
    if (!text) {
        engine::Debug::LogError("Leaderboard names: " + text.error());
        return std::make_unique<engine::TextAsset>();
    }
    return std::make_unique<engine::TextAsset>(std::move(text).value());
}

// Returns a loader, so no atlas is built until that loader is called. The lambda copies the array
// because it outlives this call; the views inside stay valid because the callers pass string
// literals. The code "DE" becomes the sprite name "flag_DE".
template <std::size_t N>
std::function<std::unique_ptr<engine::SpriteAtlas>()> Flags(std::array<std::string_view, N> countries) {
    return [countries] {
        auto atlas = std::make_unique<engine::SpriteAtlas>();
        for (std::string_view c : countries) atlas->Add("flag_" + std::string(c), {0, 0, 64, 40});
        return atlas;
    };
}

void BuildCard(GameObject& root) {
    root.SetName("Card");
    Place(RectOf(root), Centred({0, 0}, {kCardWidth, kCardHeight}));
    Picture(root, Color(0.22f, 0.26f, 0.4f, 1));
}

void BuildCardNo(GameObject& root) {
    root.SetName("CardNo");
    Place(RectOf(root), Box{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {150, 42}});
    Picture(root, Color(0.12f, 0.14f, 0.22f, 1));
}

// Uses the same box as BuildCardNo, so the number lies over its plate, from 8 to 158. The player's
// Rank label repeats the box too; change all three together.
void BuildCardNumber(GameObject& root) {
    root.SetName("CardNumber");
    Place(RectOf(root), Box{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {150, 42}});
    Label(root, "#0", 30);
}

// Starts at 170, 12 past the end of the number plate, and ends at 238, 22 before the name.
void BuildCardRoundEdge(GameObject& root) {
    root.SetName("CardRoundEdge");
    Place(RectOf(root), Box{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {170, 0}, {68, 44}});
    Picture(root, Color::white());
}

// Stretches to its parent's size less 4 each way, a margin of 2 per side. In a parent of 68 x 44,
// the round edge's size, that gives 64 x 40, the size of the flag sprites.
void BuildCardFlag(GameObject& root) {
    root.SetName("CardFlag");
    Place(RectOf(root), Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4}});
    Picture(root, Color::white());
}

// The left edge is fixed at 260 and the width is the parent's less 280. In a card 860 wide that is
// 580, so the name ends at 840, 20 short of the right edge.
void BuildCardName(GameObject& root) {
    root.SetName("CardName");
    Place(RectOf(root), Box{{0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {260, 0}, {-280, 42}});
    Label(root, "", 30).SetAlignment(engine::TextAnchor::MiddleLeft);
}

void BuildLeaderboard(GameObject& root) {
    root.SetName("Leaderboard");
    MakeOverlayCanvas(root, 40);
    Picture(UiObject("Backdrop", &root.transform(), kFill), Color(0.08f, 0.09f, 0.15f, 0.95f));
    Label(UiObject("Title", &root.transform(), Centred({0, 520}, {900, 120})), "LEADERBOARD", 80);
    // The rows count up from half the holder's height below its centre.
    GameObject& holder = UiObject("CardHolder", &root.transform(), Centred({0, -200}, {kCardWidth, kBoardHeight}));
    // Shares CardHolder's box, so the same local position in either holder is the same place on
    // screen.
    GameObject& carrier = UiObject("CardHolder2", &root.transform(), Centred({0, -200}, {kCardWidth, kBoardHeight}));
    // The player's card sits in the free row, 275 above the holder's bottom edge.
    GameObject& player =
        UiObject("PlayerCard", &holder.transform(), Centred({0, 275.0f - kBoardHeight / 2.0f}, {kCardWidth, kCardHeight}));
    // With a board height of 550 the offset above is 275 - 275 = 0, the holder's centre. With 600
    // it would be -25, still 275 above the bottom edge.
    Picture(player, Color(0.95f, 0.75f, 0.1f, 1));
    Label(UiObject("Rank", &player.transform(), Box{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {150, 42}}), "#0", 30);
    Label(UiObject("Name", &player.transform(), Box{{0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {260, 0}, {-280, 42}}), "YOU",
                30);
    player.SetActive(false);

    auto& board = root.AddComponent<Leaderboard>();
    board.textAsset = engine::Resources::Load<engine::TextAsset>(kLeaderboardNamesPath);
    board.germanicFlags = engine::Resources::Load<engine::SpriteAtlas>(kGermanicFlagsPath);
    board.hispanicFlags = engine::Resources::Load<engine::SpriteAtlas>(kHispanicFlagsPath);
    board.anglicanFlags = engine::Resources::Load<engine::SpriteAtlas>(kAnglicanFlagsPath);
    board.hinduFlags = engine::Resources::Load<engine::SpriteAtlas>(kHinduFlagsPath);
    board.cardHolder = &holder;
    board.cardHolder2 = &carrier;
    board.playerCard = &player;
    board.initialNo = kLeaderboardInitialNo;
    // These names have to match the strings in RegisterLeaderboardContent; the compiler cannot
    // notice a mismatch.
    board.prefabCard = engine::Templates::Find("LeaderboardCard");
    board.prefabCardNo = engine::Templates::Find("LeaderboardCardNo");
    board.prefabCardNumber = engine::Templates::Find("LeaderboardCardNumber");
    board.prefabCardRoundEdge = engine::Templates::Find("LeaderboardCardRoundEdge");
    board.prefabCardFlag = engine::Templates::Find("LeaderboardCardFlag");
    board.prefabCardName = engine::Templates::Find("LeaderboardCardName");
    root.AddComponent<engine::Saveable>().saveIdentifier = "Leaderboard";
}

}  // namespace

// The card's parts are registered ahead of the board, whose builder looks them up.
void RegisterLeaderboardContent() {
    engine::Resources::Register<engine::TextAsset>(kLeaderboardNamesPath,
                                                   std::function<std::unique_ptr<engine::TextAsset>()>(LoadNames));
    engine::Resources::Register<engine::SpriteAtlas>(
        kGermanicFlagsPath, Flags(std::array<std::string_view, 5>{"DE", "AT", "CH", "NL", "LU"}));
    engine::Resources::Register<engine::SpriteAtlas>(
        kHispanicFlagsPath, Flags(std::array<std::string_view, 6>{"ES", "MX", "AR", "CO", "CL", "PE"}));
    engine::Resources::Register<engine::SpriteAtlas>(
        kAnglicanFlagsPath, Flags(std::array<std::string_view, 5>{"GB", "US", "CA", "AU", "IE"}));
    engine::Resources::Register<engine::SpriteAtlas>(kHinduFlagsPath,
                                                     Flags(std::array<std::string_view, 3>{"IN", "NP", "MU"}));
    engine::Templates::Register<engine::RectTransform>("LeaderboardCard", BuildCard);
    engine::Templates::Register<engine::RectTransform>("LeaderboardCardNo", BuildCardNo);
    engine::Templates::Register<engine::RectTransform>("LeaderboardCardNumber", BuildCardNumber);
    engine::Templates::Register<engine::RectTransform>("LeaderboardCardRoundEdge", BuildCardRoundEdge);
    engine::Templates::Register<engine::RectTransform>("LeaderboardCardFlag", BuildCardFlag);
    engine::Templates::Register<engine::RectTransform>("LeaderboardCardName", BuildCardName);
    engine::Templates::Register<engine::RectTransform>(kLeaderboardTemplate, BuildLeaderboard);
}

void RegisterLeaderboardScene() {
    engine::SceneManager::Register(kLeaderboardSceneName, kLeaderboardSceneIndex, [] {
        RegisterLeaderboardContent();
        engine::Instantiate(engine::Templates::Find(kLeaderboardTemplate));
    });
}

}  // namespace vellmark::content
