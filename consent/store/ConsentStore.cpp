// The consent manager's operations on the current record, its file and the IAB keys.
#include "consent/manager/CMP.h"
#include "consent/store/SavingSystem.h"
#include "engine/platform/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace Pellaro::CMP {

::Pellaro::CMP::TCData CMP::TCData;
engine::Event<int, const ::Pellaro::CMP::TCData&, bool> CMP::eventHandler;

// Listeners go along with the record and the region result, so whoever subscribed before this call
// must subscribe again to hear later events.
void CMP::ResetStatics() {
    TCData = ::Pellaro::CMP::TCData{};
    eventHandler.Clear();
    OnUserEmailReceivedEventHandler.Clear();
    acceptAllEventHandler.Clear();
    staticSDKStarter_ = nullptr;
    regionChecked_ = false;
    regionNeedsConsent_ = false;
    RegionIdentifier::ResetStatics();
}

void CMP::Notify(EventStatus status) {
    // The status is written into the record before the raise, because listeners get the record
    // itself and can read the status from it.
    TCData.eventStatus = std::string(EventStatusName(status));
    if (eventHandler.HasListeners()) eventHandler.Raise(2, TCData, true);
}

void CMP::LoadTCData() {
    // Replaces the whole record, so a reference to an entry of the old one must not be kept across
    // this call.
    TCData = SavingSystem<::Pellaro::CMP::TCData>::LoadJsonData();
    Notify(EventStatus::tcloaded);
}

void CMP::SaveTCData() {
    engine::Result<> saved = SavingSystem<::Pellaro::CMP::TCData>::SaveJsonData(TCData);
    if (!saved) engine::Debug::LogError("The consent record could not be saved; the choice stays for this run: " + saved.error());
}

// Changes the first entry with this id. An unknown id is not added, yet the save still runs. What
// is saved is TCData, so the change reaches the file only if the map passed in belongs to it.
void CMP::ChangeConsentStatus(ConsentMap& dictionary, std::int32_t key, bool isConsented) {
    for (auto& [id, consented] : dictionary)
        if (id == key) {
            consented = isConsented;
            break;
        }
    SaveTCData();
}

bool CMP::GetConsentStatus(const ConsentMap& dictionary, std::int32_t key) {
    for (const auto& [id, consented] : dictionary)
        if (id == key) return consented;
    // An id that is not in the map counts as not consented.
    return false;
}

namespace {

// The result points into the vendor's own list, so writing through it changes the record. It holds
// only until that list is changed.
LegitimateInterestModel* FindInterest(VendorLegitimateInterests& vendor, std::string_view name) {
    for (auto& interest : vendor.legitimateInterests)
        if (interest.legitimateInterestName == name) return &interest;
    return nullptr;
}

}  // namespace

void CMP::ChangeLegitimateInterestStatus(ToogleType toogleType, std::string_view vendorName, bool isConsented) {
    const std::string_view name = ToogleTypeName(toogleType);
    // Does not stop at the first match: if a vendor name occurs twice, both entries get the value,
    // so the reader below, which returns the first one it finds, agrees.
    for (auto& vendor : TCData.legitimateInterests.consents)
        if (vendor.vendorName == vendorName)
            if (LegitimateInterestModel* interest = FindInterest(vendor, name)) interest->isConsented = isConsented;
    SaveTCData();
}

bool CMP::GetLegitimateInterestStatus(ToogleType toogleType, std::string_view vendorName) {
    const std::string_view name = ToogleTypeName(toogleType);
    for (auto& vendor : TCData.legitimateInterests.consents)
        if (vendor.vendorName == vendorName)
            if (LegitimateInterestModel* interest = FindInterest(vendor, name)) return interest->isConsented;
    return false;
}

std::string CMP::ConsentList(const ConsentMap& map) {
    std::string text;
    // Each entry becomes its id, a space, 1 or 0, and a comma, the last one included: 1 on and 2
    // off give "1 1,2 0,". An empty map gives an empty text.
    for (const auto& [id, consented] : map) text += std::to_string(id) + (consented ? " 1," : " 0,");
    return text;
}

void CMP::UpdateConsents() {
    const std::string purposes = ConsentList(TCData.purposes.consents);
    const std::string vendors = ConsentList(TCData.vendors.consents);
    engine::PlayerPrefs::SetString("IABConsent_CMPPresent", "true");
    engine::PlayerPrefs::SetString("IABConsent_ConsentString", TCData.tcString());
    engine::PlayerPrefs::SetString("IABConsent_ParsedPurposeConsents", purposes);
    engine::PlayerPrefs::SetString("IABConsent_ParsedVendorConsents", vendors);
    engine::PlayerPrefs::SetString("IABConsent_SubjectToGDPR", "1");
    engine::PlayerPrefs::SetString("UseNonStandardStacks", "1");
}

void CMP::ClearConsents() {
    // The reset comes first, since both calls below read TCData: the file and the keys then hold
    // the fresh record.
    TCData = ::Pellaro::CMP::TCData{};
    SaveTCData();
    UpdateConsents();
}

}  // namespace Pellaro::CMP
