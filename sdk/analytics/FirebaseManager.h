#pragma once
// Starts the analytics, remote-configuration and push back end: a dependency check (its
// continuation on a worker thread hands over the remote defaults), then on the main thread
// a fetch with a cache age of 0 and activation; the ad-timing values are copied into
// RemoteConfigValues and OnRemoteConfigValuesReceived is raised once and emptied. With a
// test-event token the A/B report follows 6 seconds later.
//
// Deliberate differences from the plain contract:
// - a switched-off back end removes itself before anything else: no push handlers, no
//   topic subscription, no report listener;
// - push tokens and message contents are personal: the log says that one came, not what;
// - a custom remote default repeating a key is logged and skipped, the rest still goes;
// - IsInitialized is written on a worker thread and read anywhere: atomic.
#include <atomic>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "sdk/settings/TarskSDKSettings.h"
#include "services/AnalyticsBackend.h"

namespace Pellaro::TarskSDK::Internal::Analytics {

class FirebaseManager : public engine::MonoBehaviour {
public:
    static constexpr const char* TarskSDKVersion = "1.3.2";

    static engine::Event<> OnRemoteConfigValuesReceived;
    static bool IsInitialized() { return isInitialized_.load(); }
    // A new run (e.g. a test world): no listeners, not initialised.
    static void ResetStatics();

    // The defaults handed to the back end, in order; a repeated key is logged and skipped.
    static std::vector<services::RemoteDefault> BuildRemoteDefaults(const TarskSDKSettings& settings);

    void Start() override;

private:
    void Initialize();
    void FetchComplete(bool faulted);
    void ActivationComplete();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const services::PushMessage& message);
    void StartReport();
    engine::Routine SendAdjustTestEventWithDelay();

    static std::atomic<bool> isInitialized_;
    TarskSDKSettings settings_;
};

}  // namespace Pellaro::TarskSDK::Internal::Analytics
