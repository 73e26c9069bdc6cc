/*
 * Builds four small widget templates and a scene that shows them together on one canvas. Each
 * template wires its component to its own child objects. The scene registers the templates,
 * instantiates them under the canvas and then adds what a template cannot know by itself: its
 * place on the screen and, for the particles, the counter they are drawn to. An instance that
 * comes back null is skipped, so the rest of the scene is still built.
 */
#include "content/meta/WidgetsContent.h"

#include "content/UiBlocks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticleEmitter.h"
#include "ui/widgets/HandSwerve.h"
#include "ui/widgets/PageSwiper.h"
#include "ui/widgets/ParticleImage.h"
#include "ui/widgets/RVChecker.h"

namespace vellmark::content {
namespace {

using engine::Color;
using engine::GameObject;

void BuildParticleImage(GameObject& root) {
    root.SetName("ParticleImage");
    Place(RectOf(root), Centred({0, 0}, {64, 64}));
    auto& emitter = root.AddComponent<engine::UIParticleEmitter>();
    // One burst of 10 at time zero.
    emitter.bursts = {{0.0f, 10}};
    emitter.lifetime = 0.8f;
    GameObject& label = UiObject("Amount", &root.transform(), Centred({0, 60}, {200, 60}));
    auto& particles = root.AddComponent<ParticleImage>();
    particles.image = &emitter;
    particles.text = &Label(label, "", 40);
}

// Three pages side by side under a horizontal scroll bar.
void BuildPageSwiper(GameObject& root) {
    // The bar hangs below the swiper: its pivot is on its bottom edge, 40 under the root's, and it
    // is 24 high, so it covers 40 to 16 below.
    root.SetName("PageSwiper");
    Place(RectOf(root), Centred({0, 0}, {900, 600}));
    GameObject& bar = UiObject("Scrollbar", &root.transform(), Box{{0, 0}, {1, 0}, {0.5f, 0}, {0, -40}, {0, 24}});
    bar.AddComponent<engine::Image>().SetColor(Color(0, 0, 0, 0.3f));
    GameObject& handle = UiObject("Handle", &bar.transform(), kFill);
    Picture(handle, Color::white());
    auto& scrollbar = bar.AddComponent<engine::Scrollbar>();
    scrollbar.SetHandleRect(&RectOf(handle));
    // One third, for three pages; change it together with the loop count below.
    scrollbar.SetSize(1.0f / 3.0f);
    // The bar sits beside the pages, not among them: the pages are the swiper's own children.
    GameObject& pages = UiObject("Pages", &root.transform(), kFill);
    for (int i = 0; i < 3; ++i) {
        // Pages are centred at -600, 0 and 600. At 560 wide they leave gaps of 40, and the outer
        // two reach past the root's 900 width.
        GameObject& page =
            UiObject("Page" + std::to_string(i + 1), &pages.transform(), Centred({-600.0f + 600.0f * i, 0}, {560, 560}));
        Picture(page, Color(0.2f + 0.2f * i, 0.4f, 0.8f - 0.2f * i, 1));
    }
    auto& swiper = pages.AddComponent<PageSwiper>();
    swiper.scrollbar = &bar;
}

void BuildRVButton(GameObject& root) {
    root.SetName("RVButton");
    Place(RectOf(root), Centred({0, 0}, {420, 140}));
    PressButton(root, Color(0.95f, 0.75f, 0.1f, 1));
    Label(UiObject("Text", &root.transform(), kFill), "GET IT", 48);
    GameObject& indicator = UiObject("RVIndicator", &root.transform(), Centred({-160, 0}, {80, 80}));
    GameObject& ready = UiObject("Ready", &indicator.transform(), kFill);
    Picture(ready, Color(0.2f, 0.8f, 0.2f, 1));
    GameObject& loading = UiObject("Loading", &indicator.transform(), kFill);
    Picture(loading, Color(0.6f, 0.6f, 0.6f, 1));
    // Both pictures fill the same box, so one starts hidden to keep them from overlapping.
    loading.SetActive(false);
    // The checker sits on the parent of the two pictures, so switching either one off leaves the
    // checker's own object active.
    auto& checker = indicator.AddComponent<RVChecker>();
    checker.imageRVReady = &ready;
    checker.imageRVLoading = &loading;
}

// The component goes on the child, which keeps the hand's own transform apart from the root's, the
// one the scene places.
void BuildHandSwerve(GameObject& root) {
    root.SetName("HandSwerve");
    Place(RectOf(root), Centred({0, 0}, {0, 0}));
    GameObject& hand = UiObject("Hand", &root.transform(), Centred({0, 0}, {140, 140}));
    Picture(hand, Color(1, 0.85f, 0.7f, 1));
    auto& swerve = hand.AddComponent<HandSwerve>();
    swerve.speed = 2.0f;
    swerve.sizeCoefficent = 120.0f;
}

void BuildWidgetsScene() {
    // Has to come first: the Find calls below depend on these registrations.
    RegisterWidgetTemplates();
    GameObject& canvas = OverlayCanvas("WidgetsCanvas", 0);
    // Pinned to the top right corner, 40 in from both edges; on a canvas 1080 wide it covers 780
    // to 1040.
    GameObject& counter =
        UiObject("MoneyCounter", &canvas.transform(), Box{{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {260, 90}});
    Label(counter, "0", 56);
    // The attractor is set here because the counter belongs to the scene, not to the template. The
    // burst keeps the template's place at the centre.
    if (auto* burst = engine::Instantiate<ParticleImage>(engine::Templates::Find(kParticleImageTemplate), &canvas.transform()))
        if (auto* emitter = burst->image.get()) emitter->SetAttractor(&counter.transform());
    GameObject* swiper = engine::Instantiate(engine::Templates::Find(kPageSwiperTemplate), &canvas.transform());
    // Place overwrites the whole box, so the template's size is repeated here with the new
    // position. The swiper then covers 0 to 600 vertically, its bar -40 to -16, the button -370 to
    // -230 and the hand, at rest, -720 to -580.
    if (swiper != nullptr) Place(RectOf(*swiper), Centred({0, 300}, {900, 600}));
    GameObject* rv = engine::Instantiate(engine::Templates::Find(kRVButtonTemplate), &canvas.transform());
    if (rv != nullptr) Place(RectOf(*rv), Centred({0, -300}, {420, 140}));
    GameObject* hand = engine::Instantiate(engine::Templates::Find(kHandSwerveTemplate), &canvas.transform());
    if (hand != nullptr) Place(RectOf(*hand), Centred({0, -650}, {0, 0}));
}

}  // namespace

void RegisterWidgetTemplates() {
    engine::Templates::Register<engine::RectTransform>(kParticleImageTemplate, BuildParticleImage);
    engine::Templates::Register<engine::RectTransform>(kPageSwiperTemplate, BuildPageSwiper);
    engine::Templates::Register<engine::RectTransform>(kRVButtonTemplate, BuildRVButton);
    engine::Templates::Register<engine::RectTransform>(kHandSwerveTemplate, BuildHandSwerve);
}

// Templates are registered when the callback runs, not by this call.
void RegisterWidgetsScene() {
    engine::SceneManager::Register(kWidgetsSceneName, kWidgetsSceneIndex, [] { BuildWidgetsScene(); });
}

}  // namespace vellmark::content
