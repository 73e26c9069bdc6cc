/*
 * Turns one table of bosses into resources, two UI templates and a scene. The pieces find each
 * other by name: the BossData factory loads the sprite atlas and each Boss, while the popup
 * builder loads BossData and looks up the card template. Everything must therefore be registered
 * before it is used, and the scene builder does so before it instantiates the popup. The template
 * builders store pointers to the parts they make in the BossPanel and BossPopup components and
 * leave the texts that differ by boss empty.
 */
#include "content/meta/BossContent.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "content/UiBlocks.h"
#include "engine/animation/Animation.h"
#include "engine/animation/PropertyAnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/render/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "ui/boss/BossData.h"
#include "ui/boss/BossPanel.h"
#include "ui/boss/BossPopup.h"
#include "ui/boss/Swipe.h"

namespace vellmark::content {
namespace {

using engine::Color;
using engine::GameObject;

// One row of the table. The asset name is the key: it forms both the resource path and the
// portrait's name in the atlas.
struct BossEntry {
    const char* asset;
    const char* name;
    int reward;
    int level;
};
// The order here is the order of the bosses in BossData. The popup's content width counts five
// cards and four gaps by hand, so a row added or removed means changing that sum too.
constexpr std::array<BossEntry, 5> kBosses{{{"BossGoblin", "Goblin King", 100, 5},
                                            {"BossTroll", "Cave Troll", 250, 10},
                                            {"BossWitch", "Swamp Witch", 500, 15},
                                            {"BossGolem", "Stone Golem", 800, 20},
                                            {"BossDragon", "Red Dragon", 1500, 25}}};
constexpr const char* kBossSpritesPath = "Bosses/Sprites";
constexpr float kCardWidth = 301.0f;
constexpr float kSpacing = 20.0f;

std::string BossPath(const char* asset) { return std::string("Bosses/") + asset; }

std::unique_ptr<engine::SpriteAtlas> MakeBossSprites() {
    auto atlas = std::make_unique<engine::SpriteAtlas>();
    // The "_portrait" ending has to match the one the Boss factory asks for in
    // RegisterBossContent; BossGoblin becomes BossGoblin_portrait.
    for (const BossEntry& b : kBosses) atlas->Add(std::string(b.asset) + "_portrait", {0, 0, 512, 512});
    // MakeBossData looks these names up again as plain text, so a name must be changed in both
    // places.
    for (const char* theme : {"money", "background", "topBar", "buttonLeft", "buttonRight", "playButton",
                              "closeButton", "rewardBackground"})
        atlas->Add(theme, {0, 0, 128, 128});
    return atlas;
}

std::unique_ptr<BossData> MakeBossData() {
    auto* sprites = engine::Resources::Load<engine::SpriteAtlas>(kBossSpritesPath);
    // Without an atlas each lookup gives null, so the data is still built, only without pictures.
    auto sprite = [&](const std::string& name) { return sprites != nullptr ? sprites->GetSprite(name) : nullptr; };
    auto data = std::make_unique<BossData>();
    // Loads each boss by its path, so the Boss resources must be registered before this factory
    // runs.
    for (const BossEntry& b : kBosses) data->_bossData.emplace_back(engine::Resources::Load<Boss>(BossPath(b.asset)));
    data->moneySprite = sprite("money");
    data->backgroundSprite = sprite("background");
    data->topBarSprite = sprite("topBar");
    data->buttonLeftSprite = sprite("buttonLeft");
    data->buttonRightSprite = sprite("buttonRight");
    data->playButtonSprite = sprite("playButton");
    data->closeButtonSprite = sprite("closeButton");
    data->rewardBackgroundSprite = sprite("rewardBackground");
    data->font = engine::Resources::Load<engine::Font>("Bosses/Font");
    data->leftSound = engine::AudioClip::Create("swipe_left", 0.2f);
    data->rightSound = engine::AudioClip::Create("swipe_right", 0.2f);
    return data;
}

// Builds one card of the carousel, 301 x 520. Name, level and picture start blank and the bar at
// zero; the BossPanel component receives pointers to all of them so that a boss can be shown on
// the card.
void BuildBossPanel(GameObject& root) {
    root.SetName("BossPanel");
    Place(RectOf(root), Centred({0, 0}, {kCardWidth, 520}));
    Picture(root, Color(0.18f, 0.2f, 0.3f, 1));
    GameObject& picture = UiObject("Image", &root.transform(), Centred({0, 60}, {260, 260}));
    auto& image = picture.AddComponent<engine::Image>();
    image.SetRaycastTarget(false);
    auto& name = Label(UiObject("Name", &root.transform(), Centred({0, -110}, {280, 60})), "", 36);
    auto& level = Label(UiObject("Level", &root.transform(), Centred({0, -160}, {280, 40})), "", 28);
    GameObject& barBack = UiObject("ProgressBack", &root.transform(), Centred({0, -215}, {260, 30}));
    Picture(barBack, Color(0, 0, 0, 0.5f));
    GameObject& barFill = UiObject("ProgressFill", &barBack.transform(), kFill);
    engine::Image& bar = Picture(barFill, Color(0.3f, 0.85f, 0.3f, 1));
    bar.SetType(engine::Image::Type::Filled);
    bar.SetFillMethod(engine::Image::FillMethod::Horizontal);
    bar.SetFillAmount(0.0f);
    // A child of the bar's back, not of the fill, and as large as the bar, so the number stays
    // centred whatever the fill amount.
    auto& percent = Label(UiObject("Percent", &barBack.transform(), kFill), "0", 24);
    // A slow pulse of the picture while the card is centred.
    auto& animation = root.AddComponent<engine::Animation>();
    // The clip holds this reference rather than a bare pointer and checks it at each sample, so a
    // picture that no longer exists is skipped.
    engine::Ref<engine::Transform> pictureRef(picture.transform());
    engine::PropertyAnimationClip pulse;
    pulse.name = "Pulse";
    pulse.wrapMode = engine::WrapMode::Loop;
    // Scale goes from 1 to 1.06 at 0.6 s and back to 1 at 1.2 s. First and last keys are equal, so
    // the loop has no jump; at the peak the 260-wide picture measures about 276.
    pulse.curves.push_back({{{0.0f, 1.0f}, {0.6f, 1.06f}, {1.2f, 1.0f}}, [pictureRef](float s) {
                                if (engine::Transform* t = pictureRef.get()) t->SetLocalScale({s, s, 1});
                            }});
    animation.AddClip(std::move(pulse));
    // The pulse waits for an explicit start, since only the centred card should move.
    animation.SetPlayAutomatically(false);
    auto& panel = root.AddComponent<BossPanel>();
    panel.image = &image;
    panel.name = &name;
    panel.levelNumberUnlocked = &level;
    panel.progressionBar = &bar;
    panel.progressionPercentage = &percent;
    panel.animation = &animation;
}

// The caption comes from Label, which lets presses through, so the whole face of the button
// reacts. It is a child object, which is where BuildBossPopup searches for the play button's text.
engine::Button& MakeButton(GameObject& parent, const char* name, const Box& box, Color color, const char* label) {
    GameObject& go = UiObject(name, &parent.transform(), box);
    engine::Button& button = PressButton(go, color);
    Label(UiObject("Text", &go.transform(), kFill), label, 44);
    return button;
}

// Builds the whole dialog and stores its parts in the BossPopup component. No click handlers are
// attached here; the popup only receives pointers to the buttons.
void BuildBossPopup(GameObject& root) {
    root.SetName("BossPopup");
    MakeOverlayCanvas(root, 45);
    root.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
    auto& popup = root.AddComponent<BossPopup>();

    GameObject& backdrop = UiObject("ScreenClose", &root.transform(), kFill);
    popup.screenCloseButton = &PressButton(backdrop, Color(0, 0, 0, 0.7f));
    GameObject& panel = UiObject("Panel", &root.transform(), Centred({0, 0}, {1000, 1400}));
    popup.backgroundImage = &Picture(panel, Color(0.12f, 0.13f, 0.2f, 1));
    // Anchored along the panel's top edge with its pivot on that edge: as wide as the panel and
    // reaching 160 down.
    GameObject& top = UiObject("TopBar", &panel.transform(), Box{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 160}});
    popup.topBarImage = &Picture(top, Color(0.25f, 0.2f, 0.45f, 1));
    popup.headerText = &Label(UiObject("Header", &top.transform(), kFill), "CHOOSE YOUR BOSS", 60);
    // The pivot is on the button's right side, so -20 leaves a margin of 20 to the end of the bar.
    popup.closeButton = &MakeButton(top, "Close", Box{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {110, 110}},
                                    Color(0.8f, 0.2f, 0.2f, 1), "X");
    popup.bossNameText = &Label(UiObject("BossName", &panel.transform(), Centred({0, 470}, {800, 80})), "", 48);

    // The carousel: the cards side by side, the content's centre on the viewport's centre.
    GameObject& viewport = UiObject("Viewport", &panel.transform(), Centred({0, 120}, {1000, 560}));
    // The width is 5 x 301 + 4 x 20 = 1585, more than the viewport's 1000. Cards lie 321 apart, so
    // the first one's centre is 642 left of the middle card's, and the content must move right by
    // that much to centre it.
    GameObject& content = UiObject("Content", &viewport.transform(),
                                   Centred({0, 0}, {kCardWidth * 5 + kSpacing * 4, 520}));
    auto& layout = content.AddComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = kSpacing;
    layout.childAlignment = engine::TextAnchor::MiddleCenter;
    popup.content = &content;

    popup.leftButton = &MakeButton(panel, "Left", Centred({-430, 120}, {110, 160}), Color(0.3f, 0.3f, 0.5f, 1), "<");
    popup.rightButton = &MakeButton(panel, "Right", Centred({430, 120}, {110, 160}), Color(0.3f, 0.3f, 0.5f, 1), ">");

    GameObject& reward = UiObject("Reward", &panel.transform(), Centred({0, -260}, {600, 100}));
    popup.rewardBackgroundImage = &Picture(reward, Color(0, 0, 0, 0.4f));
    popup.moneyImage = &Picture(UiObject("Money", &reward.transform(), Centred({-220, 0}, {80, 80})),
                                      Color(1, 0.85f, 0.2f, 1));
    // This field holds the fixed caption REWARD; the empty rewardText beside it is the place for
    // the figure.
    popup.rewardAmount = &Label(UiObject("Amount", &reward.transform(), Centred({-120, 0}, {140, 80})), "REWARD", 30);
    popup.rewardText = &Label(UiObject("Value", &reward.transform(), Centred({120, 0}, {300, 80})), "", 44);

    // The three play buttons share one place and size, so only one should show at a time. All
    // three are built active; the choice between them is not made here.
    popup.playButtonUnlocked =
        &MakeButton(panel, "PlayUnlocked", Centred({0, -450}, {520, 150}), Color(0.2f, 0.7f, 0.3f, 1), "PLAY");
    popup.playButtonRV =
        &MakeButton(panel, "PlayRV", Centred({0, -450}, {520, 150}), Color(0.95f, 0.6f, 0.1f, 1), "WATCH TO PLAY");
    popup.playButtonLocked =
        &MakeButton(panel, "PlayLocked", Centred({0, -450}, {520, 150}), Color(0.4f, 0.4f, 0.4f, 1), "LOCKED");
    // Taken from the unlocked button alone; the captions of the other two are not kept.
    popup.playButtonText = popup.playButtonUnlocked->gameObject().GetComponentInChildren<engine::Text>();

    popup.bossData = engine::Resources::Load<BossData>(kBossDataPath);
    popup.bossElementPrefab = engine::Templates::Find(kBossPanelTemplate);
    // If the data cannot be loaded, the popup is still built and its two sounds stay as they were.
    if (const BossData* data = popup.bossData.get()) {
        popup.leftSound = data->leftSound;
        popup.rightSound = data->rightSound;
    }
}

}  // namespace

void RegisterBossContent() {
    engine::Resources::Register<engine::SpriteAtlas>(
        kBossSpritesPath, std::function<std::unique_ptr<engine::SpriteAtlas>()>(MakeBossSprites));
    engine::Resources::Register<engine::Font>("Bosses/Font");
    for (const BossEntry& b : kBosses) {
        // Each factory keeps its own copy of the row, so it does not depend on the loop when it
        // runs.
        const BossEntry entry = b;
        engine::Resources::Register<Boss>(BossPath(b.asset), std::function<std::unique_ptr<Boss>()>([entry] {
                                              auto boss = std::make_unique<Boss>();
                                              boss->bossName = entry.name;
                                              boss->reward = entry.reward;
                                              boss->levelNumberUnlocked = entry.level;
                                              // Without the atlas the boss still gets its name,
                                              // reward and level, only no portrait.
                                              if (auto* sprites = engine::Resources::Load<engine::SpriteAtlas>(kBossSpritesPath))
                                                  boss->_bossSprite = sprites->GetSprite(std::string(entry.asset) + "_portrait");
                                              return boss;
                                          }));
    }
    engine::Resources::Register<BossData>(kBossDataPath, std::function<std::unique_ptr<BossData>()>(MakeBossData));
    // Registered ahead of the popup, whose builder looks this template up by name.
    engine::Templates::Register<engine::RectTransform>(kBossPanelTemplate, BuildBossPanel);
    engine::Templates::Register<engine::RectTransform>(kBossPopupTemplate, BuildBossPopup);
}

void RegisterBossScene() {
    engine::SceneManager::Register(kBossSceneName, kBossSceneIndex, [] {
        // Has to come before the Find below, which depends on the popup template being registered.
        RegisterBossContent();
        engine::Instantiate(engine::Templates::Find(kBossPopupTemplate));
        // Swipe gets an object of its own beside the popup, and no link between the two is set
        // here.
        engine::GameObject::Create("Swipe").AddComponent<Swipe>();
    });
}

}  // namespace vellmark::content
