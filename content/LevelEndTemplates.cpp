/*
 * Builds the level-end interface from code. Each builder receives a root object, names it, lays
 * out its children with the helpers of content/UiBlocks.h, adds the component that drives that
 * piece and points the component's fields at those children. Register hands the builders to the
 * engine's template registry, and FillLevelEndTemplates copies the resulting handles into the game
 * configuration. A builder works on one root per run and keeps nothing between runs but the shared
 * tick clip, so a piece can be instantiated again.
 */
#include "content/LevelEndTemplates.h"

#include <string_view>

#include "content/UiBlocks.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/AudioClip.h"
#include "engine/render/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticleEmitter.h"
#include "gameplay/hub/GameConfiguration.h"
#include "ui/UIController.h"
#include "ui/levelend/LevelEndUI.h"
#include "ui/levelend/MoneyUI.h"
#include "ui/levelend/NEW_WEAPON_PROGRESS.h"
#include "ui/levelend/NextButton.h"

namespace vellmark::content {
namespace {

using engine::Color;
using engine::GameObject;

// Shared by the coin, the money figures, the bonus ribbon and the fill of the weapon bar, so a
// change here recolours them together.
const Color kGold(1.0f, 0.82f, 0.2f, 1.0f);
const Color kPanel(0.08f, 0.09f, 0.12f, 0.92f);

// Above the HUD (0) and the aim controls (1), under the loading overlay (100).
constexpr int kSortingOrder = 2;

// The one builder here that makes a canvas. The other four lay out rectangles only, so their
// instances need a canvas above them to be drawn.
void BuildUIController(GameObject& root) {
    root.SetName("UIController");
    Place(root, kFill);
    MakeOverlayCanvas(root, kSortingOrder);
    // Top centre, under the danger bar.
    engine::Text& mission =
        Label(UiRect(root, "MissionText", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -230}, {640, 80}}).gameObject(),
              "Mission 1", 56, Color::white());
    root.AddComponent<Vellmark::UIController>().MissionText = &mission;
}

void BuildMoneyUI(GameObject& root) {
    root.SetName("MoneyUI");
    // Top right.
    Place(root, {{1, 1}, {1, 1}, {1, 1}, {-40, -50}, {340, 96}});
    Picture(UiRect(root, "Background", kFill).gameObject(), Color(0, 0, 0, 0.55f));
    engine::RectTransform& coin = UiRect(root, "Coin", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {72, 72}});
    Picture(coin.gameObject(), kGold);
    // The anchors stretch with the root, so the last pair is added to the root's size: 340 - 100 =
    // 240 wide, moved 40 right, covering 90 to 330. The coin covers 14 to 86, so the figure stays
    // clear of it.
    engine::Text& text =
        Label(UiRect(root, "Text", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 0}, {-100, 0}}).gameObject(), "0", 52, kGold);
    auto& money = root.AddComponent<Vellmark::MoneyUI>();
    // Both references point inside this same instance; renaming the children does not break them,
    // but removing one means dropping its field here.
    money.moneyText = &text;
    money.target = &coin;
}

// One row of the reward screen: name on the left, value, money on the right.
GameObject& Row(GameObject& panel, std::string_view name, std::string_view title, float y, engine::Text** value,
                engine::Text** money) {
    // The y is measured from the panel's centre, upwards. The callers step it by 130 while a row
    // is 110 high, which leaves a gap of 20 between rows.
    engine::RectTransform& row = UiRect(panel, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {860, 110}});
    Label(UiRect(row.gameObject(), "Title", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {320, 100}}).gameObject(), title,
          48, Color::white());
    // The value label is optional: with a null pointer the row shows a title and money only. The
    // money pointer is written without a check, so callers must pass one.
    if (value != nullptr)
        *value = &Label(UiRect(row.gameObject(), "Value", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 0}, {220, 100}})
                            .gameObject(),
                        "0", 48, Color::white());
    *money = &Label(
        UiRect(row.gameObject(), "Money", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {240, 100}}).gameObject(), "0", 48,
        kGold);
    return row.gameObject();
}

void BuildLevelEndUI(GameObject& root) {
    root.SetName("LevelEndUI");
    Place(root, kFill);
    // Takes the presses meant for what lies under the screen.
    Picture(UiRect(root, "Backdrop", kFill).gameObject(), Color(0, 0, 0, 0.7f)).SetRaycastTarget(true);
    // Raised by 120 to leave room for the next button. On a 1920 high parent the panel's lower
    // edge is at 960 + 120 - 580 = 500, and the button's top is at 220 + 180 = 400.
    GameObject& panel = UiRect(root, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {940, 1160}})
                            .gameObject();
    Picture(panel, kPanel);
    Label(UiRect(panel, "Title", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {860, 120}}).gameObject(),
          "LEVEL COMPLETE", 76, Color::white());
    auto& screen = root.AddComponent<LevelEndUI>();
    // Both pointers are reused for each row, so they must be stored in the screen's fields before
    // the next call to Row overwrites them.
    engine::Text* value = nullptr;
    engine::Text* money = nullptr;
    Row(panel, "AccuracyRow", "Accuracy", 260, &value, &money);
    screen.accuracyText = value;
    screen.accuracyMoneyText = money;
    Row(panel, "HeadshotRow", "Headshots", 130, &value, &money);
    screen.headshotText = value;
    screen.headshotMoneyText = money;
    Row(panel, "HealthRow", "Health", 0, &value, &money);
    screen.healthText = value;
    screen.healthMoneyText = money;
    // The bonus row, and a ribbon by the title: both shown only for a level with a bonus.
    engine::Text* bonus = nullptr;
    // The whole row is the first bonus panel, so hiding it also hides its title and money.
    screen.bonusPanel = &Row(panel, "BonusRow", "Bonus", -130, nullptr, &bonus);
    screen.bonusText = bonus;
    // Hangs from the panel's top right corner, 150 to 220 below its top edge. The first row starts
    // at 580 - 260 - 55 = 265, so the two do not touch.
    engine::RectTransform& ribbon = UiRect(panel, "BonusRibbon", {{1, 1}, {1, 1}, {1, 1}, {-30, -150}, {260, 70}});
    Picture(ribbon.gameObject(), kGold);
    Label(UiRect(ribbon.gameObject(), "Text", kFill).gameObject(), "BONUS!", 40, Color::black());
    screen.bonusPanel2 = &ribbon.gameObject();
    // The total, where the coins start.
    engine::RectTransform& totalRow =
        UiRect(panel, "TotalRow", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 80}, {860, 140}});
    Label(UiRect(totalRow.gameObject(), "Title", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {320, 120}}).gameObject(),
          "Total", 60, Color::white());
    screen.totalMoneyText =
        &Label(UiRect(totalRow.gameObject(), "Money", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {360, 120}})
                   .gameObject(),
               "0", 72, kGold);
    // Centred on the total's money label: that label is 360 wide and ends 20 from the row's right
    // edge, which puts its middle at 20 + 180 = 200.
    GameObject& coins =
        UiRect(totalRow.gameObject(), "Coins", {{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-200, 0}, {60, 60}}).gameObject();
    auto& emitter = coins.AddComponent<engine::UIParticleEmitter>();
    // Two bursts of 12, the second 0.15 s later. With a life of 0.8 s they overlap, so 24
    // particles are alive at once; keep maxParticles at or above that sum.
    emitter.bursts = {{0.0f, 12}, {0.15f, 12}};
    emitter.lifetime = 0.8f;
    // Showing the screen must not set off the coins; they wait for an explicit start.
    emitter.playOnEnable = false;
    emitter.maxParticles = 32;
    screen.particleImage = &emitter;
    auto& tick = root.AddComponent<engine::AudioSource>();
    // Created on the first build and shared by every later instance.
    static const auto clip = engine::AudioClip::Create("Tick", 0.12f);
    tick.SetClip(clip);
    tick.SetPlayOnAwake(false);
    screen.audioSource = &tick;
    root.SetActive(false);
}

void BuildNextButton(GameObject& root) {
    root.SetName("NextButton");
    // Bottom centre, in reach of either thumb.
    Place(root, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 220}, {560, 180}});
    engine::Button& button = PressButton(root, Color(0.2f, 0.75f, 0.3f, 1.0f));
    Label(UiRect(root, "Text", kFill).gameObject(), "NEXT", 72, Color::white());
    root.AddComponent<Vellmark::NextButton>().button = &button;
    root.SetActive(false);
}

void BuildNewWeaponProgress(GameObject& root) {
    root.SetName("NewWeaponProgress");
    Place(root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 380}});
    Picture(root, kPanel);
    Label(UiRect(root, "Title", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -30}, {800, 100}}).gameObject(), "NEW WEAPON",
          64, Color::white());
    engine::RectTransform& bar = UiRect(root, "Bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {720, 70}});
    Picture(UiRect(bar.gameObject(), "Background", kFill).gameObject(), Color(0, 0, 0, 0.6f));
    // Added after the background, so it is drawn over it. The fill of 0 matches the "0%" the label
    // starts with; change the two together.
    engine::Image& fill = HorizontalFill(UiRect(bar.gameObject(), "Fill", kFill).gameObject(), kGold, 0.0f);
    engine::Text& text =
        Label(UiRect(root, "Text", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {400, 90}}).gameObject(), "0%", 56,
              Color::white());
    auto& progress = root.AddComponent<Vellmark::NEW_WEAPON_PROGRESS>();
    progress.unlockText = &text;
    progress.unlockImage = &fill;
}

// Asks for roots with a RectTransform, since the builders place them by anchors and pivots.
LevelEndTemplates Register() {
    using engine::RectTransform;
    using engine::Templates;
    LevelEndTemplates t;
    t.uiController = Templates::Register<RectTransform>("UIController", BuildUIController);
    t.moneyUI = Templates::Register<RectTransform>("MoneyUI", BuildMoneyUI);
    t.levelEndUI = Templates::Register<RectTransform>("LevelEndUI", BuildLevelEndUI);
    t.nextButton = Templates::Register<RectTransform>("NextButton", BuildNextButton);
    t.newWeaponProgress = Templates::Register<RectTransform>("NewWeaponProgress", BuildNewWeaponProgress);
    return t;
}

}  // namespace

// The local static runs Register on the first call, even when threads race for it, and the
// returned reference stays good until the process exits.
const LevelEndTemplates& RegisterLevelEndTemplates() {
    static const LevelEndTemplates templates = Register();
    return templates;
}

// Registers on demand, so no earlier call is needed. It overwrites these five fields and leaves
// the rest of the configuration alone.
void FillLevelEndTemplates(Vellmark::GameConfiguration& c) {
    const LevelEndTemplates& t = RegisterLevelEndTemplates();
    c._uiController = t.uiController;
    c._moneyUI = t.moneyUI;
    c._levelEndUI = t.levelEndUI;
    c._nextButton = t.nextButton;
    c._newWeaponProgress = t.newWeaponProgress;
}

}  // namespace vellmark::content
