/*
 * Builds the one-time offer popup and registers what it depends on. The popup's builder lays out
 * the panel, then gives the OneTimeOffer component its buttons, its picture, the offer orders and
 * both shop pages, which it loads by path. Those paths must be registered before the popup is
 * built, so the scene callback registers the content first and instantiates the template after.
 */
#include "content/meta/OfferContent.h"

#include <functional>
#include <memory>

#include "content/UiBlocks.h"
#include "content/meta/ShopContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/offer/OneTimeOffer.h"
#include "ui/offer/OneTimeOfferData.h"
#include "ui/shop/ShopPageData.h"

namespace vellmark::content {
namespace {

using engine::Color;
using engine::GameObject;

std::unique_ptr<OneTimeOfferData> MakeOfferData() {
    auto data = std::make_unique<OneTimeOfferData>();
    // The flag goes with the list that is filled: false with hats, true with skins, the other list
    // staying empty. The lists may differ in length; the last has two skins.
    data->OfferDatasOrders = {
        {false, {Hats::Pirate, Hats::Wizard, Hats::Santa}, {}},
        {true, {}, {Skins::b, Skins::a, Skins::c}},
        {false, {Hats::Unicorn, Hats::Dino, Hats::Magician}, {}},
        {true, {}, {Skins::c, Skins::b}},
    };
    return data;
}

void BuildOfferPopup(GameObject& root) {
    root.SetName("OneTimeOffer");
    MakeOverlayCanvas(root, 50);
    Picture(UiObject("Dim", &root.transform(), kFill), Color(0, 0, 0, 0.7f));
    // The panel reaches from -600 to 600 vertically. The title takes 420 to 540, the item -200 to
    // 360, the get-it button -440 to -280 and the lose-it button -565 to -475, so a taller item
    // soon meets its neighbours.
    GameObject& panel = UiObject("Panel", &root.transform(), Centred({0, 0}, {900, 1200}));
    Picture(panel, Color(0.16f, 0.2f, 0.32f, 1));
    Label(UiObject("Title", &panel.transform(), Centred({0, 480}, {800, 120})), "ONE TIME OFFER", 72);
    GameObject& item = UiObject("Item", &panel.transform(), Centred({0, 80}, {560, 560}));
    // No sprite is set here; the component gets this image through itemImage below.
    auto& picture = item.AddComponent<engine::Image>();
    picture.SetRaycastTarget(false);
    GameObject& getIt = UiObject("GetItButton", &panel.transform(), Centred({0, -360}, {600, 160}));
    auto& getItButton = PressButton(getIt, Color(0.2f, 0.75f, 0.3f, 1));
    Label(UiObject("Text", &getIt.transform(), kFill), "GET IT", 60);
    GameObject& loseIt = UiObject("LoseItButton", &panel.transform(), Centred({0, -520}, {360, 90}));
    // Zero alpha hides the button's own graphic, so just its text is seen.
    auto& loseItButton = PressButton(loseIt, Color(0, 0, 0, 0));
    Label(UiObject("Text", &loseIt.transform(), kFill), "No, thanks", 40);

    auto& offer = root.AddComponent<OneTimeOffer>();
    offer.getItButton = &getItButton;
    offer.loseItButton = &loseItButton;
    offer.itemImage = &picture;
    offer.data = engine::Resources::Load<OneTimeOfferData>(kOfferDataPath);
    offer.hatShopData = engine::Resources::Load<Shop::ShopPageData>(kHatShopPath);
    offer.skinShopData = engine::Resources::Load<Shop::ShopPageData>(kSkinShopPath);
}

}  // namespace

void RegisterOfferContent() {
    // The popup's builder loads the hat and skin pages, so the shop has to be registered along
    // with the offer.
    RegisterShopContent();
    engine::Resources::Register<OneTimeOfferData>(
        kOfferDataPath, std::function<std::unique_ptr<OneTimeOfferData>()>(MakeOfferData));
    engine::Templates::Register<engine::RectTransform>(kOfferPopupTemplate, BuildOfferPopup);
}

void RegisterOfferScene() {
    engine::SceneManager::Register(kOfferSceneName, kOfferSceneIndex, [] {
        RegisterOfferContent();
        engine::Instantiate(engine::Templates::Find(kOfferPopupTemplate));
    });
}

}  // namespace vellmark::content
