#pragma once
// The consent manager, first to run on every launch. Without a consent-event token in the SDK
// settings it releases the SDK starter at once (and keeps a fresh record); with one it stays
// across scene loads and loads the record. On its first frame: a user already asked releases
// the starter; otherwise the country is looked up and one of the 28 countries opens the
// consent screen, any other releases the starter. Completing the screen notifies the
// listeners, marks the record asked, releases the starter and saves.
//
// It also holds the current record and its operations: the file (SavingSystem), the IAB keys
// in the key-value store, and the consent listeners. Every consent change saves the whole
// record at once; a failed save is logged and the record in memory keeps the change.
// The IAB keys are written when a switch is shown and at completion (so a withdrawn consent
// is never left published).
#include <cstdint>
#include <string>
#include <string_view>

#include "consent/record/ConsentEnums.h"
#include "consent/record/TCData.h"
#include "consent/region/RegionIdentifier.h"
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "sdk/startup/SDKStarter.h"

namespace Pellaro::CMP {

class CMP : public engine::MonoBehaviour {
public:
    // The current consent record: fresh when first used, replaced by the loaded one.
    static ::Pellaro::CMP::TCData TCData;
    // The consent listeners: (version 2, the current record, success true).
    static engine::Event<int, const ::Pellaro::CMP::TCData&, bool> eventHandler;

    // Sets the record's status to `status`'s name, then tells every listener.
    static void Notify(EventStatus status);

    static void LoadTCData();
    static void SaveTCData();
    static void ChangeConsentStatus(ConsentMap& dictionary, std::int32_t key, bool isConsented);
    static bool GetConsentStatus(const ConsentMap& dictionary, std::int32_t key);
    static void ChangeLegitimateInterestStatus(ToogleType toogleType, std::string_view vendorName, bool isConsented);
    static bool GetLegitimateInterestStatus(ToogleType toogleType, std::string_view vendorName);
    // Writes the six IAB keys from the current record.
    static void UpdateConsents();
    static void ClearConsents();
    // "id digit," for each entry, in the map's order.
    static std::string ConsentList(const ConsentMap& map);

    // A new run (e.g. a test world): a fresh record, no listeners.
    static void ResetStatics();

    static engine::Event<const std::string&> OnUserEmailReceivedEventHandler;
    static engine::Event<> acceptAllEventHandler;
    static void AddEventListener(void (*listener)(int, const ::Pellaro::CMP::TCData&, bool));
    static void RemoveEventListener(void (*listener)(int, const ::Pellaro::CMP::TCData&, bool));
    static void OpenSettingsScreen();
    // The consent screen at the origin with page `index` as its only page.
    static void OpenGDPRScreen(int index);
    static void CMP_Completed();
    // What mediation is told: true when the user completed the screen with the mediation
    // vendor consented, or when the country needs no consent; false while that is unknown.
    static bool MediationConsent();

    engine::Ref<TarskSDK::SDKStarter> SDKStarter;
    engine::Ref<RegionIdentifier> regionIdentifier;

    void Awake() override;
    void Start() override;

private:
    static void ReleaseStarter();

    static inline engine::Template privacySettingsView_;
    static inline engine::Template GDPRView_;
    static inline engine::Ref<TarskSDK::SDKStarter> staticSDKStarter_;
    static inline bool regionChecked_ = false;
    static inline bool regionNeedsConsent_ = false;
};

// Forwards a completed record to attribution, as compact JSON, through the SDK facade.
class CMPListener : public engine::MonoBehaviour {
public:
    void Start() override;
    void SendConsentEventToAdjust(int version, const ::Pellaro::CMP::TCData& data, bool isSuccess);
    // Joined to nothing: the e-mail typed in the settings is personal data and goes nowhere.
    void SendEmailFromUserToAdjust(const std::string&) {}
};

}  // namespace Pellaro::CMP
