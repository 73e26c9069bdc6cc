/*
 * Builds the game scene in code: it registers the configuration and templates, then creates the
 * intro camera, input manager, loading overlay and, last, the Initializer that holds the game
 * manager's template. The overlay and the Initializer are wired while inactive, so their
 * components' fields are set before the objects become active.
 */
#include "content/GameScene.h"

#include "content/GameConfigurationAsset.h"
#include "content/GameSceneTemplates.h"
#include "content/HudTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/levels/Initializer.h"
#include "gameplay/levels/IntroCamera.h"
#include "gameplay/levels/Loading.h"

namespace vellmark::content {
namespace {

// Anchors on the parent's opposite corners with zero offsets make the rectangle equal to the
// parent's and keep it so when the parent is resized.
void StretchFull(engine::RectTransform& rect) {
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
}

// A full-screen overlay: a dark backdrop, a radial fill in the middle and the
// "LOADING" text below it.
void BuildLoadingOverlay() {
    auto& root = engine::GameObject::Create<engine::RectTransform>("Loading");
    // Inactive until both pointers of the Loading component are set at the end.
    root.SetActive(false);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    // Far above the orders 0 and 1 that the HUD's canvases pass, so the overlay covers them.
    canvas.SetSortingOrder(100);
    root.AddComponent<engine::CanvasScaler>();

    // Created before the fill and the label, so that it is drawn behind them.
    auto& backdrop = engine::GameObject::Create<engine::RectTransform>("Backdrop", root);
    StretchFull(*static_cast<engine::RectTransform*>(&backdrop.transform()));
    backdrop.AddComponent<engine::Image>().SetColor(engine::Color(0.05f, 0.05f, 0.08f, 1.0f));

    auto& fill = engine::GameObject::Create<engine::RectTransform>("Fill", root);
    auto& fillRect = *static_cast<engine::RectTransform*>(&fill.transform());
    fillRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    fillRect.SetSizeDelta({240, 240});
    // With centred pivots the fill spans -40 to 200 around the screen's middle and the label -260
    // to -60, which leaves a gap of 20 units.
    fillRect.SetAnchoredPosition({0, 80});
    auto& image = fill.AddComponent<engine::Image>();
    image.SetType(engine::Image::Type::Filled);
    image.SetFillMethod(engine::Image::FillMethod::Radial360);
    image.SetFillAmount(0.0f);

    auto& label = engine::GameObject::Create<engine::RectTransform>("Text", root);
    auto& labelRect = *static_cast<engine::RectTransform*>(&label.transform());
    labelRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    labelRect.SetSizeDelta({600, 200});
    labelRect.SetAnchoredPosition({0, -160});
    auto& text = label.AddComponent<engine::Text>();
    text.SetFontSize(64);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);

    auto& loading = root.AddComponent<CorvatGames::Loading>();
    loading.loadingImg = &image;
    loading.loadingText = &text;
    root.SetActive(true);
}

void BuildIntroCamera() {
    auto& go = engine::GameObject::Create("IntroCamera");
    go.transform().SetPosition({0.0f, 6.0f, -12.0f});
    go.transform().SetEulerAngles({20.0f, 0.0f, 0.0f});
    go.SetTag("MainCamera");
    go.AddComponent<engine::Camera>();
    go.AddComponent<Vellmark::IntroCamera>();
}

}  // namespace

void BuildGameScene() {
    RegisterGameConfigurationAsset();
    const GameSceneTemplates& templates = RegisterGameSceneTemplates();
    BuildIntroCamera();
    engine::Instantiate(RegisterHudTemplates().inputManager);
    BuildLoadingOverlay();
    auto& boot = engine::GameObject::Create("Initializer");
    // Keeps the Initializer from becoming active before its gameManager template is assigned.
    boot.SetActive(false);
    boot.AddComponent<Vellmark::Initializer>().gameManager = templates.gameManager;
    boot.SetActive(true);
}

void RegisterGameScene() { engine::SceneManager::Register(kGameSceneName, kGameSceneIndex, [] { BuildGameScene(); }); }

}  // namespace vellmark::content
