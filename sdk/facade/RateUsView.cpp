/*
 * Runs the rate-us screen. Awake registers the button methods under their names, Start fills in
 * the icon, title and stars and attaches submit and cancel, and a star press stores the rating
 * that submit later tests. References to the widgets may be unset, so each is tested before use.
 */
#include "sdk/facade/RateUsView.h"

#include <algorithm>

#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/ui/Sprite.h"

namespace Pellaro::TarskSDK::Internal::RateUs {

void RateUsView::Awake() {
    RegisterMethod("RateUsButtonPressed", &RateUsView::RateUsButtonPressed);
    RegisterMethod("CloseRateUsScreen", &RateUsView::CloseRateUsScreen);
    RegisterMethod("StarButtonPressed1", &RateUsView::StarButtonPressed1);
    RegisterMethod("StarButtonPressed2", &RateUsView::StarButtonPressed2);
    RegisterMethod("StarButtonPressed3", &RateUsView::StarButtonPressed3);
    RegisterMethod("StarButtonPressed4", &RateUsView::StarButtonPressed4);
    RegisterMethod("StarButtonPressed5", &RateUsView::StarButtonPressed5);
}

void RateUsView::Start() {
    if (const TarskSDKSettings* loaded = TarskSDKSettings::Load()) settings_ = *loaded;
    if (engine::Image* icon = appIcon.get())
        icon->SetSprite(settings_.appIcon.empty() ? nullptr : engine::Resources::Load<engine::Sprite>(settings_.appIcon));
    if (engine::Text* name = gameNameText.get()) name->SetText("Enjoying " + engine::Application::productName());
    // All off, then three on, which matches the initial rateValue of 3.
    EnableStars(false, 5);
    EnableStars(true, 3);
    if (engine::Button* b = submitButton.get()) b->onClick.AddListener(this, &RateUsView::RateUsButtonPressed);
    if (engine::Button* b = cancelButton.get()) b->onClick.AddListener(this, &RateUsView::CloseRateUsScreen);
}

void RateUsView::EnableStars(bool isToEnable, int count) {
    // Keeps the index inside the list: a count of 5 with four stars becomes 4, and a negative
    // count becomes 0.
    const int n = std::clamp(count, 0, static_cast<int>(enabledStars.size()));
    for (int i = 0; i < n; ++i)
        if (engine::GameObject* star = enabledStars[static_cast<std::size_t>(i)].get()) star->SetActive(isToEnable);
}

void RateUsView::StarButtonPressed(int index) {
    rateValue = static_cast<float>(index);
    // Clearing first matters when the rating drops: going from 4 to 2 would otherwise leave stars
    // three and four lit.
    EnableStars(false, 5);
    EnableStars(true, index);
}

void RateUsView::RateUsButtonPressed() {
    CloseRateUsScreen();
    // Of the star buttons only 4 and 5 pass. Submitting with the initial 3 just closes the screen.
    if (rateValue > 3) engine::Application::OpenURL(settings_.googlePlayLink);
}

void RateUsView::CloseRateUsScreen() { engine::Destroy(&gameObject()); }

}  // namespace Pellaro::TarskSDK::Internal::RateUs
