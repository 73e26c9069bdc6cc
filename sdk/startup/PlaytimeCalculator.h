#pragma once
// Counts sessions ("sessionNumber", a float in the key-value store, + 1 per start while
// attribution is on) and adds every frame's time to the play time while the app is in
// focus and not paused.
#include "engine/core/MonoBehaviour.h"
#include "sdk/settings/TarskSDKSettings.h"

class PlaytimeCalculator : public engine::MonoBehaviour {
public:
    static int sessionNumber;

    bool isCalculatingTimer = true;

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override { isCalculatingTimer = focused; }
    void OnApplicationPause(bool paused) override { isCalculatingTimer = !paused; }

private:
    Pellaro::TarskSDK::Internal::TarskSDKSettings settings_;
};
