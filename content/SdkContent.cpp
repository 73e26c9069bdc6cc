/*
 * Supplies the publisher SDK's content in two stages. RegisterSdkContent enters the settings, two
 * sprites and the builders of the loading and rate-us views under fixed names, while BuildSdkIntro
 * and BuildSdkRoot create live objects at once in the scene under construction. Both objects are
 * switched off before their components are added and are returned inactive, so the caller has to
 * pass them on to whatever activates them. The small helpers at the top forward to the shared UI
 * blocks, which anchors what they lay out at the parent's centre.
 */
#include "content/SdkContent.h"
#include "content/UiBlocks.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "sdk/ads/ApplovinManager.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/facade/RateUsView.h"
#include "sdk/settings/TarskSDKSettings.h"
#include "sdk/startup/IntroAnimationController.h"
#include "sdk/startup/PlaytimeCalculator.h"
#include "sdk/startup/ServiceStarters.h"
#include "services/ThirdPartySdks.h"

namespace vellmark::content {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// The content directory is fixed at compile time by a macro, and the file name is relative to it.
std::string ContentPath(const char* file) { return std::string(VELLMARK_CONTENT_DIR) + "/" + file; }

RectTransform& Rect(GameObject& parent, std::string_view name, Vector2 position, Vector2 size) {
    return UiRect(parent, name, position, size);
}

// Creates the root with a RectTransform, which the children's anchors are measured against, before
// making it an overlay canvas.
GameObject& Canvas(std::string_view name, int sortingOrder) {
    GameObject& root = GameObject::Create<RectTransform>(name);
    MakeOverlayCanvas(root, sortingOrder);
    return root;
}

// The Label of UiBlocks adds text to the object it is given; this one makes a new child for the
// text. The longer argument list tells the two apart.
engine::Text& Label(GameObject& parent, std::string_view name, std::string_view text, Vector2 position, Vector2 size,
                    int fontSize) {
    return UiLabel(parent, name, text, position, size, fontSize);
}

// Size and colour stay at UiButton's defaults, 360 x 140 and blue.
engine::Button& ButtonWithLabel(GameObject& parent, std::string_view name, std::string_view text, Vector2 position) {
    return UiButton(parent, name, text, position);
}

void BuildLoadingView(GameObject& root) {
    // 200 places this view above the rate-us view at 150 and the intro at 50.
    root.AddComponent<engine::Canvas>().SetSortingOrder(200);
    Label(root, "Text", "Loading...", {0, 0}, {800, 200}, 64);
}

// Hands the view pointers to the parts it works with. The view component is added before the stars
// because their buttons bind to it as they are made.
void BuildRateUsView(GameObject& root) {
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(150);
    root.AddComponent<engine::CanvasScaler>();
    auto& view = root.AddComponent<Pellaro::TarskSDK::Internal::RateUs::RateUsView>();
    RectTransform& panel = Rect(root, "Panel", {0, 0}, {900, 1100});
    panel.gameObject().AddComponent<engine::Image>().SetColor(engine::Color(1, 1, 1, 1));
    view.appIcon = &Rect(panel.gameObject(), "AppIcon", {0, 350}, {256, 256}).gameObject().AddComponent<engine::Image>();
    view.gameNameText = &Label(panel.gameObject(), "GameName", "", {0, 160}, {800, 100}, 56);
    static constexpr const char* kStarMethods[] = {"StarButtonPressed1", "StarButtonPressed2", "StarButtonPressed3",
                                                   "StarButtonPressed4", "StarButtonPressed5"};
    for (int i = 0; i < 5; ++i) {
        // Stars stand 160 apart round the panel's centre: x is -320 for i = 0, 0 for i = 2 and 320
        // for i = 4, which leaves 20 between stars 140 wide.
        RectTransform& star = Rect(panel.gameObject(), "Star " + std::to_string(i + 1), {-320.0f + 160.0f * i, 0}, {140, 140});
        star.gameObject().AddComponent<engine::Image>().SetColor(engine::Color(0.6f, 0.6f, 0.6f, 1));
        // The handler is bound by its name as text, so the compiler does not notice when it is
        // renamed. Index 0 goes with StarButtonPressed1.
        star.gameObject().AddComponent<engine::Button>().onClick.AddPersistentListener(view, kStarMethods[i]);
        RectTransform& lit = Rect(star.gameObject(), "Lit", {0, 0}, {140, 140});
        lit.gameObject().AddComponent<engine::Image>().SetColor(engine::Color(1, 0.8f, 0.1f, 1));
        // The order counts: entry i is the yellow picture that covers grey star i + 1 at the same
        // size.
        view.enabledStars.emplace_back(&lit.gameObject());
    }
    view.submitButton = &ButtonWithLabel(panel.gameObject(), "Submit", "Rate", {180, -300});
    view.cancelButton = &ButtonWithLabel(panel.gameObject(), "Cancel", "Later", {-180, -300});
}

}  // namespace

void RegisterSdkContent() {
    Pellaro::TarskSDK::Internal::RegisterSettingsResource(ContentPath(kSdkSettingsFile));
    // The rectangle matches the 420 x 160 StudioLogo image of the intro, and the icon's 256 x 256
    // below matches the AppIcon image of the rate-us panel, so neither picture is stretched.
    engine::Resources::Register<engine::Sprite>("TarskSDK/StudioLogo", std::function<std::unique_ptr<engine::Sprite>()>([] {
        return std::make_unique<engine::Sprite>("StudioLogo", engine::Rect(0, 0, 420, 160));
    }));
    engine::Resources::Register<engine::Sprite>("TarskSDK/AppIcon", std::function<std::unique_ptr<engine::Sprite>()>([] {
        return std::make_unique<engine::Sprite>("AppIcon", engine::Rect(0, 0, 256, 256));
    }));
    engine::Templates::Register<RectTransform>("TarskSDK/Views/LoadingView", BuildLoadingView);
    engine::Templates::Register<RectTransform>("TarskSDK/Views/RateUsView", BuildRateUsView);
}

GameObject& BuildSdkIntro() {
    GameObject& root = Canvas("Intro", 50);
    // Switched off before the children and the controller are added, so the intro does not go live
    // while the scene is being built.
    root.SetActive(false);
    auto& backdrop = Rect(root, "Backdrop", {0, 0}, {1080, 1920});
    backdrop.gameObject().AddComponent<engine::Image>().SetColor(engine::Color(0.08f, 0.09f, 0.12f, 1));
    auto& intro = root.AddComponent<Pellaro::TarskSDK::Internal::Intro::IntroAnimationController>();
    for (int i = 0; i < 4; ++i) {
        // The cards start below the screen: at a height of 420 their top edge is at -2000 + 210 =
        // -1790, while the 1920-high layout ends at -960.
        RectTransform& card = Rect(root, "Card " + std::to_string(i + 1), {0, -2000}, {760, 420});
        card.gameObject().AddComponent<engine::Image>().SetColor(engine::Color(0.25f + 0.15f * i, 0.3f, 0.45f, 1));
        intro.cards.emplace_back(&card);
    }
    intro.logo = &Rect(root, "Logo", {0, -20}, {640, 240}).gameObject().AddComponent<engine::Image>();
    intro.studioLogo = &Rect(root, "StudioLogo", {0, -600}, {420, 160}).gameObject().AddComponent<engine::Image>();
    GameObject& eye = Rect(root, "EyeBlink", {0, 300}, {200, 80}).gameObject();
    eye.AddComponent<engine::Image>();
    // Hidden by its own flag, so activating the intro root does not bring it into view.
    eye.SetActive(false);
    intro.eyeBlink = &eye;
    return root;
}

GameObject& BuildSdkRoot() {
    namespace sdk = Pellaro::TarskSDK::Internal;
    // Loaded before the service components are created, so the values are in place ahead of them.
    services::ThirdPartySdks::Current().analyticsStandIn().LoadServerDocument(ContentPath(kSdkRemoteValuesFile));
    GameObject& root = GameObject::Create("TarskSDK");
    // The components below join an object that is already inactive, and activating it releases
    // them together.
    root.SetActive(false);
    root.AddComponent<sdk::Analytics::AdjustComponent>();
    root.AddComponent<sdk::Applovin::ApplovinManager>();
    root.AddComponent<sdk::Analytics::FirebaseManager>();
    root.AddComponent<sdk::Analytics::FacebookManager>();
    root.AddComponent<sdk::Analytics::GameAnalyticsManager>();
    root.AddComponent<PlaytimeCalculator>();
    return root;
}

}  // namespace vellmark::content
