#pragma once
// The learn-more page of the consent screen: one explanation at a time, chosen by a
// "LM_<name>" link, with the publisher's legitimate-interest switch for it when there is
// one. The eighteen texts are authored in the template.
#include <string>

#include "consent/record/ConsentEnums.h"
#include "consent/toggles/ToogleController.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Pellaro::CMP {

class GDPRView;

class LearnMorePageController : public engine::MonoBehaviour {
public:
    std::string storeAccessInformationOnADeviceText;
    std::string useLimitedDataToSelectAdvertisingText;
    std::string createProfilesForPersonalizedAdvertisingText;
    std::string useProfilesToSelectPersonalizedAdvertisingText;
    std::string createProfilesToPersonalizeContent;
    std::string useProfilesToSelectPersonalizedContentText;
    std::string measureAdvertisingPerformanceText;
    std::string measureContentPerformanceText;
    std::string understandAudiencesThroughStatisticsText;
    std::string DevelopAndImproveServicesText;
    std::string useLimitedDataToSelectContent;  // never shown
    std::string ensureSecurityText;
    std::string deliverAndPresentAdvertising;
    std::string matchAndCombineOfflineDataSources;
    std::string linkDifferentDevices;
    std::string identifyDevicesBasedOnInformationTransmittedAutomatically;
    std::string usePreciseGeolocationData;
    std::string activelyScanDeviceCharacteristicsForIdentification;

    // The page's one switch, inside a row object shown only for a legitimate interest.
    engine::Ref<ToogleController> toogleController;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Button> backButton;
    engine::Ref<::Pellaro::CMP::GDPRView> GDPRView;

    void Start() override;
    // The switch reads its stored state when its row (or the page) is next shown.
    void SetView(const std::string& text, ToogleType toogleType, const std::string& vendorName, bool isLegitimateInterest);
    void BackButton();
};

}  // namespace Pellaro::CMP
