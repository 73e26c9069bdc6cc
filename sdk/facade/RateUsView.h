#pragma once
// The rate-us screen the facade opens: the app's icon and name, five stars (three lit at
// first), submit and cancel. Submitting closes the screen and, for a rating above 3, opens
// the store page of the settings.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/settings/TarskSDKSettings.h"

namespace Pellaro::TarskSDK::Internal::RateUs {

class RateUsView : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> appIcon;
    std::vector<engine::Ref<engine::GameObject>> enabledStars;
    engine::Ref<engine::Button> submitButton;
    engine::Ref<engine::Button> cancelButton;
    engine::Ref<engine::Text> gameNameText;
    float rateValue = 3;

    void Awake() override;
    void Start() override;

    void StarButtonPressed(int index);
    void RateUsButtonPressed();
    void CloseRateUsScreen();
    void EnableStars(bool isToEnable, int count);

    // Star buttons bind by name ("StarButtonPressed1" .. "StarButtonPressed5").
    void StarButtonPressed1() { StarButtonPressed(1); }
    void StarButtonPressed2() { StarButtonPressed(2); }
    void StarButtonPressed3() { StarButtonPressed(3); }
    void StarButtonPressed4() { StarButtonPressed(4); }
    void StarButtonPressed5() { StarButtonPressed(5); }

private:
    TarskSDKSettings settings_;
};

}  // namespace Pellaro::TarskSDK::Internal::RateUs
