/*
 * Reads the stored session count at start, raises and saves it when AdjustBasic is on, and from
 * then on adds frame time to the play time shared through TarskSDK.
 */
#include "sdk/startup/PlaytimeCalculator.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "sdk/facade/TarskSDK.h"

int PlaytimeCalculator::sessionNumber = 0;

void PlaytimeCalculator::Start() {
    const float stored = engine::PlayerPrefs::GetFloat("sessionNumber", 0.0f);
    // Truncated toward zero; a stored value beyond the int range saturates.
    sessionNumber = engine::Mathf::ToInt(std::trunc(stored));
    if (const auto* loaded = Pellaro::TarskSDK::Internal::TarskSDKSettings::Load()) settings_ = *loaded;
    if (!settings_.AdjustBasic) {
        // The count read above stays available in sessionNumber, but it is neither raised nor
        // written back.
        engine::Destroy(this);
        return;
    }
    // The count stops at the largest int, since one more would overflow.
    if (sessionNumber < 2147483647) ++sessionNumber;
    engine::PlayerPrefs::SetFloat("sessionNumber", static_cast<float>(sessionNumber));
    engine::Debug::Log("sessionNumber " + std::to_string(sessionNumber));
}

void PlaytimeCalculator::Update() {
    if (isCalculatingTimer) TarskSDK::currentPlayTime += engine::Time::deltaTime();
}
