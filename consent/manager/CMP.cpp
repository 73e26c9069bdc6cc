/*
 * Holds back the SDK starter until the consent question is settled, then enables it through
 * ReleaseStarter. Awake loads the record and Start reads it, looks up the region if the user has
 * not been asked, and either releases the starter or shows the screen, whose end comes through
 * CMP_Completed. The record and the region flags are static, so the screens and the mediation
 * callback reach them without an instance. CMPListener hears of completion through the shared
 * event and passes the record on.
 */
#include "consent/manager/CMP.h"

#include "consent/record/ConsentIDs.h"
#include "consent/screens/GDPRView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Log.h"
#include "engine/storage/JsonUtility.h"
#include "sdk/ads/ApplovinManager.h"
#include "sdk/facade/TarskSDK.h"
#include "sdk/settings/TarskSDKSettings.h"

namespace Pellaro::CMP {

engine::Event<const std::string&> CMP::OnUserEmailReceivedEventHandler;
engine::Event<> CMP::acceptAllEventHandler;

void CMP::AddEventListener(void (*listener)(int, const ::Pellaro::CMP::TCData&, bool)) { eventHandler.Add(listener); }
void CMP::RemoveEventListener(void (*listener)(int, const ::Pellaro::CMP::TCData&, bool)) { eventHandler.Remove(listener); }

void CMP::ReleaseStarter() {
    if (auto* starter = staticSDKStarter_.get())
        starter->SetEnabled(true);
    else
        engine::Debug::LogError("CMP: no SDK starter to release");
}

void CMP::Awake() {
    staticSDKStarter_ = SDKStarter;
    // Mediation gets the function, not a value, so its answer can change as the region and the
    // user's choice become known.
    TarskSDK::Internal::Applovin::ApplovinManager::ConsentFlag = &CMP::MediationConsent;
    // Until the lookup of this run is done, MediationConsent must answer false.
    regionChecked_ = false;
    const auto* settings = TarskSDK::Internal::TarskSDKSettings::Load();
    if (settings == nullptr || settings->adjustConsentToken.empty()) {
        ReleaseStarter();
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    LoadTCData();
}

void CMP::Start() {
    privacySettingsView_ = engine::Resources::LoadTemplate("PrivacySettingsView");
    GDPRView_ = engine::Resources::LoadTemplate("GDPRView");
    staticSDKStarter_ = SDKStarter;
    if (TCData.IsAlreadyAsked) {
        ReleaseStarter();
        return;
    }
    RegionIdentifier* lookup = regionIdentifier.get();
    if (lookup == nullptr) {
        engine::Debug::LogError("CMP: no region identifier in the scene; deciding on the device region");
        RegionIdentifier::region = engine::RegionInfo::CurrentRegion();
    }
    // Captures nothing and works on static members alone, so it can be handed to the lookup as a
    // callback and does not depend on this object.
    auto decide = [] {
        regionChecked_ = true;
        regionNeedsConsent_ = CheckGDPRCountry::CheckCountryForGDPR();
        if (!regionNeedsConsent_) {
            ReleaseStarter();
            return;
        }
        // The consent screen; without it the user cannot answer, so the game must not wait.
        if (!GDPRView_.valid() || engine::Instantiate(GDPRView_) == nullptr) {
            // Only the start goes ahead. The record is still not marked as asked and the region
            // still needs consent, so MediationConsent keeps answering false.
            engine::Debug::LogError("CMP: the consent screen could not be shown; starting without it");
            ReleaseStarter();
        }
    };
    if (lookup != nullptr)
        lookup->SetCurrentRegion(decide);
    else
        decide();
}

void CMP::OpenSettingsScreen() {
    if (privacySettingsView_.valid())
        engine::Instantiate(privacySettingsView_, engine::Vector3::zero(), engine::Quaternion::identity());
    Notify(EventStatus::cmpuishown);
}

void CMP::OpenGDPRScreen(int index) {
    if (!GDPRView_.valid()) {
        engine::Debug::LogError("CMP: no consent screen template to open");
        return;
    }
    if (auto* view = engine::Instantiate<GDPRView>(GDPRView_, engine::Vector3::zero(), engine::Quaternion::identity()))
        view->SetStartPage(index);
}

void CMP::CMP_Completed() {
    // Listeners run before the record is marked, so on a first completion they see IsAlreadyAsked
    // still false.
    Notify(EventStatus::useractioncomplete);
    // Must come before the release: until it is set, MediationConsent ignores the user's choice
    // and goes by the region.
    TCData.IsAlreadyAsked = true;
    ReleaseStarter();
    SaveTCData();
    // Publish the final choices: keys written only while a switch was shown could still say
    // what the user has since withdrawn.
    UpdateConsents();
}

bool CMP::MediationConsent() {
    if (TCData.IsAlreadyAsked) return GetConsentStatus(TCData.vendors.consents, ConsentIDs::Applovin);
    // regionNeedsConsent_ starts as false, so without this test an unknown region would count as
    // one that needs no consent.
    if (!regionChecked_) return false;
    return !regionNeedsConsent_;
}

void CMPListener::Start() {
    engine::DontDestroyOnLoad(gameObject());
    CMP::eventHandler.Add(this, &CMPListener::SendConsentEventToAdjust);
}

void CMPListener::SendConsentEventToAdjust(int, const ::Pellaro::CMP::TCData& data, bool) {
    // The same event also carries the other statuses, such as the one sent when the settings
    // screen opens. They are dropped here, so only a completed record is forwarded.
    if (data.eventStatus != std::string(EventStatusName(EventStatus::useractioncomplete))) return;
    ::TarskSDK::SendConsentEventToAdjust(engine::JsonUtility::ToJson(data));
}

}  // namespace Pellaro::CMP
