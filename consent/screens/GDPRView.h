#pragma once
// The consent screen: seven full-screen pages that slide sideways (0 welcome, 1 a page whose
// back button leads to 0, 2 the way to purposes and partners, 3 purposes, 4 partners,
// 5 more detail on measurement, 6 learn more), the switches of the purposes and partners
// pages, and text links. Accepting turns every listed switch on and stores it; confirming
// keeps the user's own choices, already stored switch by switch; both complete the record
// (CMP::CMP_Completed) and destroy the screen.
//
// A page change slides the leaving page out to x = -1500 (leftward) or +1500 and hides it
// when it arrives, and brings the entering page in from the other side, both over 0.25 s,
// linearly. Changes run alongside each other, but a change that involves a page still
// sliding first stops that page's older slide: otherwise the older slide would end later
// and hide a page the newer change has just shown, leaving no page at all.
//
// Words of the page texts are links (LinkHandlerForTMPText): "Terms", "Privacy Policy" and
// "Privacy Policy | <vendor>" open web pages (the template's addresses); the ids
// "ourPartners", "customizeOptions" and "LM_<name>" change pages.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "consent/screens/LearnMorePageController.h"
#include "consent/toggles/ToogleController.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/time/RoutineHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Pellaro::CMP {

class GDPRView : public engine::MonoBehaviour {
public:
    static constexpr int kPageCount = 7;
    static constexpr float kSlideSeconds = 0.25f;
    static constexpr float kSlideDistance = 1500.0f;
    // The vendors whose privacy-policy links the pages may hold, in the order they are matched.
    static constexpr std::array<std::string_view, 19> kPolicyVendors{
        "Adjust", "Firebase", "GameAnalytics", "AppLovin", "Google", "Meta", "Mintegral",
        "Amazon", "Unity", "IronSource", "Digital Turbine", "Liftoff", "BidMachine", "Chartboost",
        "Pangle", "Inmobi", "Smaato", "AdColony", "Verve"};

    std::vector<engine::Ref<engine::RectTransform>> pages;
    std::vector<engine::Ref<ToogleController>> purposesToogles;
    std::vector<engine::Ref<ToogleController>> partnersToogles;
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::Button> advertisingAndContentMeasurementSeeMoreBackButton;
    engine::Ref<engine::Button> closeAdvertisingPreferencesButton;
    engine::Ref<engine::Button> closePartnersButton;
    engine::Ref<engine::Button> openPartnersButton;
    engine::Ref<engine::Button> acceptWelcomePageButton;
    engine::Ref<engine::Button> acceptPersonalizeYourExperiencePageButton;
    engine::Ref<engine::Button> acceptPartnersPageButton;
    engine::Ref<engine::Button> acceptPurposesPageButton;
    engine::Ref<engine::Button> confirmChoisesPartnersPageButton;
    engine::Ref<engine::Button> confirmChoisesPurposesPageButton;
    engine::Ref<LearnMorePageController> learnMorePage;
    // Web addresses of the publisher's pages and of each vendor's privacy policy (by the
    // names of kPolicyVendors).
    std::string termsLink;
    std::string privacyPolicyLink;
    std::vector<std::pair<std::string, std::string>> vendorPrivacyPolicyLinks;

    int currentPageIndex = 2;
    int previousPageIndex() const { return previousPageIndex_; }
    void SetPreviousPageIndex(int index) { previousPageIndex_ = index; }

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void BackButtonPressed();
    void CloseAdvertisingPreferencesButtonPressed();
    void ClosePartnersButtonPressed();
    void AcceptWelcomePageButtonPressed();
    void AcceptPersonalizeYourExperiencePageButtonPressed();
    void ConfirmChoisesPartnersPageButtonPressed();
    void ConfirmChoisesPurposesPageButtonPressed();
    void EnableAllVendorsAndPurposes();
    void EnablePage(int pageToDisableIndex, int pageToEnableIndex, bool isLeft);
    void SetStartPage(int pageIndex);
    void CheckTextLink(const std::string& keyword, const std::string& linkID);

    // Whether a page's slide is still running (tests and the window backend look).
    bool IsSliding(int pageIndex) const;

private:
    engine::RectTransform* Page(int index) const;
    void StopSlide(int index);
    engine::Routine Slide(engine::Ref<engine::RectTransform> page, float fromX, float toX, bool hideAtEnd);
    void SeeMoreBack() { EnablePage(5, 3, false); }
    void OpenPartners() { EnablePage(3, 4, true); }
    void Complete(bool acceptAll);
    void OpenLink(std::string_view url, std::string_view what);

    int previousPageIndex_ = 2;
    // The screen goes at the frame's end; a second accept or confirm before then does nothing.
    bool completed_ = false;
    std::array<engine::RoutineHandle, kPageCount> slides_{};
};

}  // namespace Pellaro::CMP
