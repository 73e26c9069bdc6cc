#pragma once
// The one-time offer as authored: its offer orders, the popup template (a dimmed screen
// with the item's picture, a get-it button and a lose-it button, for 1080 x 1920) and a
// scene holding the popup over the shop catalogue's pages.
namespace vellmark::content {

inline constexpr const char* kOfferDataPath = "Offer/OneTimeOfferData";
inline constexpr const char* kOfferPopupTemplate = "OneTimeOfferPopup";
inline constexpr const char* kOfferSceneName = "OneTimeOffer";
inline constexpr int kOfferSceneIndex = 20;

// Registers the offer orders, the shop pages and the template (again is harmless).
void RegisterOfferContent();
void RegisterOfferScene();

}  // namespace vellmark::content
