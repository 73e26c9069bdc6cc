#pragma once
// The consent platform's screens, laid out for a 1080 x 1920 portrait screen: the consent
// screen "GDPRView" (seven sliding pages: welcome, a back page, the way to purposes and
// partners, purposes, partners, measurement detail, learn more) and the privacy-settings
// screen "PrivacySettingsView", with the switch, unfolded-text and partner-information
// templates their rows make.
#include <string_view>

namespace vellmark::content {

inline constexpr std::string_view kGdprViewTemplate = "GDPRView";
inline constexpr std::string_view kPrivacySettingsViewTemplate = "PrivacySettingsView";
inline constexpr std::string_view kConsentToggleTemplate = "CMP/ToogleController";
inline constexpr std::string_view kExpandedTextTemplate = "CMP/ExpandedText";
inline constexpr std::string_view kPartnersInfoTemplate = "CMP/PartnersInfo";

// Page indices of the consent screen.
enum ConsentPage { kWelcomePage = 0, kBackPage, kPersonalizePage, kPurposesPage, kPartnersPage, kMeasurementPage, kLearnMorePage };

// Once per process; again is harmless.
void RegisterConsentViews();

}  // namespace vellmark::content
