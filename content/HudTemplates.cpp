/*
 * Builds the HUD pieces, the touch controls and the markers in code, and registers each builder as
 * a named template. A builder gets a root object, places it, adds its children and components, and
 * then points the controlling component at the parts it drives. RegisterHudTemplates() keeps one
 * set of handles for the process, and FillHudTemplates() copies most of them into the game
 * configuration. The input manager's handle is not among those; the game scene instantiates it
 * directly.
 */
#include "content/HudTemplates.h"

#include <string_view>

#include "content/UiBlocks.h"
#include "engine/animation/Animation.h"
#include "engine/animation/PropertyAnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/input/AimButtonPanel.h"
#include "gameplay/input/AimTriggerButton.h"
#include "gameplay/hud/DangerBar.h"
#include "gameplay/hud/EnemyHealthBar.h"
#include "gameplay/hud/EnemyText.h"
#include "gameplay/hud/HealthBar.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/input/Joystick.h"
#include "gameplay/hud/LookAtCamera.h"
#include "gameplay/hud/WarningRect.h"
#include "gameplay/hub/GameConfiguration.h"

namespace vellmark::content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

void BuildCanvas(GameObject& root) {
    root.SetName("HUDCanvas");
    MakeOverlayCanvas(root, 0);
}

// Anchors and pivot all sit in the top left corner, so the bar spans 40 to 460 units from the left
// edge and starts 60 below the top. Background, fill and text are created from back to front.
void BuildHealthBar(GameObject& root) {
    root.SetName("HealthBar");
    // Top left.
    Place(root, {{0, 1}, {0, 1}, {0, 1}, {40, -60}, {420, 48}});
    Picture(UiRect(root, "Background", kFill).gameObject(), Color(0, 0, 0, 0.55f));
    // A fill of 1.0 matches the "100" of the text below: both start out full and must be kept in
    // step.
    engine::Image& fill =
        HorizontalFill(UiRect(root, "Fill", kFill).gameObject(), Color(0.2f, 0.85f, 0.3f, 1), 1.0f);
    engine::Text& text = Label(UiRect(root, "Text", kFill).gameObject(), "100", 34, Color::white());
    auto& bar = root.AddComponent<HealthBar>();
    bar.bar = &fill;
    bar.text = &text;
}

void BuildBloodOverlay(GameObject& root) {
    root.SetName("BloodOverlay");
    Place(root, kFill);
    // Alpha 0 keeps the overlay invisible until the flash clip raises it.
    engine::Image& image = Picture(root, Color(0.7f, 0, 0, 0));
    // The clip's setter runs long after this builder has returned, so it holds a Ref and checks it
    // before each write instead of keeping a reference to the image.
    engine::Ref<engine::Image> target(image);
    // A red flash over the whole screen when the player is hit.
    engine::PropertyAnimationClip flash;
    flash.name = "BloodFlash";
    flash.wrapMode = engine::WrapMode::Once;
    // Alpha rises to 0.55 within 0.08 s and is back at 0 by 0.6 s, so a finished flash leaves no
    // tint behind. Only alpha is written; the red stays as the image has it.
    flash.curves.push_back({{{0.0f, 0.0f}, {0.08f, 0.55f}, {0.6f, 0.0f}}, [target](float alpha) {
                                if (engine::Image* i = target.get()) {
                                    Color c = i->color();
                                    c.a = alpha;
                                    i->SetColor(c);
                                }
                            }});
    root.AddComponent<engine::Animation>().AddClip(std::move(flash));
}

void BuildDangerBar(GameObject& root) {
    root.SetName("DangerBar");
    // Top centre, under the notch.
    Place(root, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -140}, {600, 40}});
    Picture(UiRect(root, "Background", kFill).gameObject(), Color(0, 0, 0, 0.55f));
    const Color barColor(1.0f, 0.78f, 0.1f, 1);
    // The bar starts empty and its label fully transparent, so at first only the dark background
    // shows.
    engine::Image& fill = HorizontalFill(UiRect(root, "Fill", kFill).gameObject(), barColor, 0.0f);
    // Anchored to the bar's bottom edge with the pivot at its own top, the label hangs below the
    // bar, from 10 to 80 units under it.
    engine::Text& text = Label(UiRect(root, "Text", {{0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -10}, {600, 70}}).gameObject(),
                               "DANGER", 54, Color::clear());
    engine::Ref<engine::Image> bar(fill);
    engine::Ref<engine::Text> label(text);
    // The bar pulses red and the label blinks while the danger lasts.
    engine::PropertyAnimationClip pulse;
    pulse.name = "DangerPulse";
    // Equal to the last key's time. Both curves also end on the value they start with, so the loop
    // repeats without a visible jump.
    pulse.length = 0.6f;
    pulse.wrapMode = engine::WrapMode::Loop;
    // The curve's value is a blend factor: 0 gives the normal bar colour, 1 at 0.3 s gives full
    // red. barColor is captured by value because the setter outlives this function.
    pulse.curves.push_back({{{0.0f, 0.0f}, {0.3f, 1.0f}, {0.6f, 0.0f}}, [bar, barColor](float t) {
                                if (engine::Image* i = bar.get()) i->SetColor(Color::Lerp(barColor, Color::red(), t));
                            }});
    // Runs opposite to the bar, so the label is faintest (0.2) when the bar is reddest. It writes
    // the whole colour, which replaces the transparent one the label was made with.
    pulse.curves.push_back({{{0.0f, 1.0f}, {0.3f, 0.2f}, {0.6f, 1.0f}}, [label](float alpha) {
                                if (engine::Text* l = label.get()) l->SetColor(Color(1, 0.15f, 0.1f, alpha));
                            }});
    auto& anim = root.AddComponent<engine::Animation>();
    anim.AddClip(std::move(pulse));
    auto& danger = root.AddComponent<DangerBar>();
    danger.bar = &fill;
    danger.text = &text;
    danger.anim = &anim;
}

void BuildAimControls(GameObject& root) {
    root.SetName("AimControls");
    // Above the HUD: presses reach the joystick and the aim button first.
    MakeOverlayCanvas(root, 1);
    // Hidden until the player takes cover, so neither the aim button nor its
    // first-run hint shows during the loading or the walk.
    root.SetActive(false);
}

void BuildJoystick(GameObject& root) {
    root.SetName("Joystick");
    // The container: an invisible hit area that at rest covers the screen and
    // under a finger shrinks to the stick's size around it.
    Place(root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}});
    Picture(root, Color(1, 1, 1, 0), true);
    // The knob must stay the first child.
    Picture(UiRect(root, "Knob", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120}}).gameObject(),
            Color(1, 1, 1, 0.8f));
    // As wide as the container. The knob is 120 across, so its centre can move (300 - 120) / 2 =
    // 90 units before its edge crosses the ring's.
    Picture(UiRect(root, "Ring", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}}).gameObject(),
            Color(1, 1, 1, 0.25f));
    root.AddComponent<Grivel::Joystick>();
}

// Makes a tutorial text that starts hidden, and returns its object so that the button can be
// pointed at it and show it later.
GameObject& Hint(GameObject& parent, std::string_view name, const Box& l, std::string_view text) {
    RectTransform& rt = UiRect(parent, name, l);
    Label(rt.gameObject(), text, 44, Color::white());
    rt.gameObject().SetActive(false);
    return rt.gameObject();
}

void BuildAimButtonPanel(GameObject& root) {
    root.SetName("AimButtonPanel");
    Place(root, kFill);
    // Bottom right, in reach of the right thumb.
    RectTransform& buttonRect = UiRect(root, "AimTriggerButton", {{1, 0}, {1, 0}, {1, 0}, {-80, 260}, {260, 260}});
    GameObject& buttonGo = buttonRect.gameObject();
    // The hit area stays while the tutorial hides the button's images.
    Picture(buttonGo, Color(1, 1, 1, 0), true);
    // Ring and icon are children with images of their own, so they can be hidden without touching
    // the hit area on the button itself.
    engine::Image& ring = Picture(UiRect(buttonGo, "Ring", kFill).gameObject(), Color(1, 1, 1, 0.9f));
    engine::Image& icon =
        Picture(UiRect(buttonGo, "Icon", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 150}}).gameObject(),
                Color(1, 0.85f, 0.3f, 1));
    // The hints hang from the button's top centre by their own bottom right corner, so they grow
    // to the left, away from the near screen edge: the button's centre is 210 units from that edge
    // and a 700 wide hint ends at 910. The drag hint covers 160 to 280 above the button and the
    // release hint 40 to 160, so the two can show together. The first hint overlaps the release
    // hint and must not be shown with it.
    GameObject& hint1 = Hint(buttonGo, "Tutorial1", {{0.5f, 1}, {0.5f, 1}, {1, 0}, {0, 40}, {620, 120}}, "Tap to aim");
    GameObject& hint2a = Hint(buttonGo, "Tutorial2Drag", {{0.5f, 1}, {0.5f, 1}, {1, 0}, {0, 160}, {700, 120}},
                              "Hold and drag to aim");
    GameObject& hint2b =
        Hint(buttonGo, "Tutorial2Release", {{0.5f, 1}, {0.5f, 1}, {1, 0}, {0, 40}, {700, 120}}, "Release to shoot");
    auto& button = buttonGo.AddComponent<Vellmark::AimTriggerButton>();
    button.aimTriggerButton1 = &ring;
    button.aimTriggerButton2 = &icon;
    button.tutorial1Obj = &hint1;
    button.tutorial2Obj1 = &hint2a;
    button.tutorial2Obj2 = &hint2b;
    root.AddComponent<Vellmark::AimButtonPanel>().aimTriggerButton = &button;
    // Shown by the player at each cover spot.
    root.SetActive(false);
}

void BuildEnemyHealthBar(GameObject& root) {
    root.SetName("EnemyHealthBar");
    // 100 x 14 canvas units at 1/100 unit each: one unit wide, half a unit
    // above the head it sits on.
    Place(root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 14}});
    root.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::WorldSpace);
    // Stretched anchors with zero size take over the root's 100 x 14, and the 50 units upwards
    // become 50 * 0.01 = 0.5 world units.
    const Box overHead{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 50}, {0, 0}};
    Picture(UiRect(root, "Background", overHead).gameObject(), Color(0, 0, 0, 0.6f));
    // The trailing fill under the one that jumps.
    engine::Image& trail = HorizontalFill(UiRect(root, "Fill", overHead).gameObject(), Color(1, 0.9f, 0.6f, 1), 1.0f);
    // Created after the trailing fill and so drawn over it. With this one at 0.6 and the trail
    // still at 1.0, the pale strip between the two shows the health just lost.
    engine::Image& jump = HorizontalFill(UiRect(root, "Fill2", overHead).gameObject(), Color(0.9f, 0.1f, 0.1f, 1), 1.0f);
    auto& bar = root.AddComponent<Vellmark::EnemyHealthBar>();
    bar.healthBarFill = &trail;
    bar.healthBarFill2 = &jump;
}

// Anchored to the parent's lower left corner with a centred pivot, so an anchored position is the
// marker's centre measured from that corner.
void BuildWarningRect(GameObject& root) {
    root.SetName("WarningRect");
    Place(root, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {80, 80}});
    Picture(root, Color(1, 0.3f, 0.1f, 1));
    root.AddComponent<Vellmark::WarningRect>();
}

void BuildEnemyText(GameObject& root) {
    root.SetName("EnemyText");
    // 2.3 units above the origin of whatever object it is attached to.
    root.transform().SetLocalPosition({0, 2.3f, 0});
    auto& mesh = root.AddComponent<engine::TextMesh>();
    mesh.SetFontSize(64);
    mesh.SetCharacterSize(0.05f);
    mesh.SetColor(Color::yellow());
    root.AddComponent<EnemyText>().textMesh = &mesh;
    root.AddComponent<LookAtCamera>();
    // Shown by the first text it is given.
    root.SetActive(false);
}

// A short burst that has to be started from code, since it neither loops nor plays on awake. With
// zero start speed the particles stay where they appear. Emission ends after 0.3 s and a particle
// lives 0.3 s, so the effect is over at most 0.6 s after its start.
void BuildHitMarker(GameObject& root) {
    root.SetName("HitMarker");
    engine::ParticleSystem::MainModule main;
    main.duration = 0.3f;
    main.loop = false;
    main.playOnAwake = false;
    main.startLifetime = 0.3f;
    main.startSpeed = 0.0f;
    main.startSize = 0.4f;
    main.startColor = Color(1, 0.2f, 0.1f, 1);
    main.maxParticles = 8;
    root.AddComponent<engine::ParticleSystem>(main);
}

// Has no component of its own; only its transform matters.
void BuildAimEndMarker(GameObject& root) { root.SetName("AimEndMarker"); }

void BuildInputManager(GameObject& root) {
    root.SetName("InputManager");
    root.AddComponent<Vellmark::InputManager>();
}

// Templates laid out with Place() are registered with a RectTransform root, and so are the two
// canvases. The last four use at most a plain transform and are registered without one.
HudTemplates Register() {
    using engine::Templates;
    HudTemplates t;
    t.canvas = Templates::Register<RectTransform>("HUDCanvas", BuildCanvas);
    t.healthBar = Templates::Register<RectTransform>("HealthBar", BuildHealthBar);
    t.bloodOverlay = Templates::Register<RectTransform>("BloodOverlay", BuildBloodOverlay);
    t.dangerBar = Templates::Register<RectTransform>("DangerBar", BuildDangerBar);
    t.aimControls = Templates::Register<RectTransform>("AimControls", BuildAimControls);
    t.joystick = Templates::Register<RectTransform>("Joystick", BuildJoystick);
    t.aimButtonPanel = Templates::Register<RectTransform>("AimButtonPanel", BuildAimButtonPanel);
    t.enemyHealthBar = Templates::Register<RectTransform>("EnemyHealthBar", BuildEnemyHealthBar);
    t.warningRect = Templates::Register<RectTransform>("WarningRect", BuildWarningRect);
    t.enemyText = Templates::Register("EnemyText", BuildEnemyText);
    t.hitMarker = Templates::Register("HitMarker", BuildHitMarker);
    t.aimEndMarker = Templates::Register("AimEndMarker", BuildAimEndMarker);
    t.inputManager = Templates::Register("InputManager", BuildInputManager);
    return t;
}

}  // namespace

const HudTemplates& RegisterHudTemplates() {
    static const HudTemplates templates = Register();
    return templates;
}

// Fetches the handles itself, so it needs no earlier registration. enemyText and inputManager are
// not copied here.
void FillHudTemplates(Vellmark::GameConfiguration& c) {
    const HudTemplates& t = RegisterHudTemplates();
    c._canvas1 = t.canvas;
    c._healthBar = t.healthBar;
    c._uiBloodAnimation = t.bloodOverlay;
    c._dangerBar = t.dangerBar;
    c._aimController = t.aimControls;
    c._joystick = t.joystick;
    c._aimButtonPanel = t.aimButtonPanel;
    c._enemyHealthBar = t.enemyHealthBar;
    c._warningRect = t.warningRect;
    c._particleSystemHit = t.hitMarker;
    c._endLocation = t.aimEndMarker;
}

}  // namespace vellmark::content
