/*
 * Runs the consent screen: it slides between pages, answers clicks on text links and finishes the
 * consent flow. Buttons and links mostly end in EnablePage, which moves one page out and another
 * in with two coroutines and remembers where the user came from. The accept and confirm buttons
 * end in Complete, which acts once and destroys the screen. Accepting everything goes through the
 * shared accept-all event, which this view also listens to in order to switch its own toggles on.
 */
#include "consent/screens/GDPRView.h"

#include <algorithm>

#include "consent/manager/CMP.h"
#include "consent/screens/LinkHandlerForTMPText.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/Time.h"

namespace Pellaro::CMP {
namespace {

// What each learn-more link shows: its text, the switch's kind, and whether the switch is shown.
struct LearnMoreEntry {
    std::string_view id;
    // A pointer to member, so the table can be constant while the text itself is read from the
    // page object at the time of the click.
    std::string LearnMorePageController::*text;
    ToogleType type;
    bool legitimate;
};

using L = LearnMorePageController;
// Ids must match the link ids in the texts exactly. A new learn-more link needs a row here, or a
// click on it does nothing.
constexpr LearnMoreEntry kLearnMore[] = {
    {"LM_StoreAccess", &L::storeAccessInformationOnADeviceText, ToogleType::StoreAndAccessInformation, true},
    {"LM_UseLimitedData", &L::useLimitedDataToSelectAdvertisingText, ToogleType::UseLimitedDataToSelectAds, true},
    {"LM_CreateProfiles", &L::createProfilesForPersonalizedAdvertisingText, ToogleType::CreateProfilesForPersonalizedAds, false},
    {"LM_UseProfiles", &L::useProfilesToSelectPersonalizedAdvertisingText, ToogleType::UseProfilesToSelectPersonalizedAds, false},
    {"LM_CreateProfilesContent", &L::createProfilesToPersonalizeContent, ToogleType::CreateProfilesToPersonalizeContent, true},
    {"LM_UseProfilesContent", &L::useProfilesToSelectPersonalizedContentText, ToogleType::UseProfilesToSelectPersonalizedContent, true},
    {"LM_MeasureAdvertising", &L::measureAdvertisingPerformanceText, ToogleType::MeasureAdvertisingPerfomance, true},
    {"LM_MeasureContent", &L::measureContentPerformanceText, ToogleType::MeasureContentPerfomance, true},
    {"LM_UnderstandAudiences", &L::understandAudiencesThroughStatisticsText, ToogleType::UnderstandAudiencesThroughStatistics, true},
    {"LM_DevelopAndImproveServices", &L::DevelopAndImproveServicesText, ToogleType::DevelopAndImproveServices, true},
    {"LM_EnsureSecurity", &L::ensureSecurityText, ToogleType::UseLimitedDataToSelectContent, false},
    {"LM_DeliverAds", &L::deliverAndPresentAdvertising, ToogleType::Dedault, false},
    {"LM_MatchAndCombineData", &L::matchAndCombineOfflineDataSources, ToogleType::Dedault, false},
    {"LM_LinkDifferentDevices", &L::linkDifferentDevices, ToogleType::Dedault, false},
    {"LM_IdentifyDevices", &L::identifyDevicesBasedOnInformationTransmittedAutomatically, ToogleType::Dedault, false},
    {"LM_UsePreciseGeolocationData", &L::usePreciseGeolocationData, ToogleType::Dedault, false},
    {"LM_ActivelyScanDeviceCharacteristicsForIdentification", &L::activelyScanDeviceCharacteristicsForIdentification,
     ToogleType::Dedault, false},
};

// What follows the prefix is the vendor's name: "Privacy Policy | Meta" leaves "Meta". The
// trailing space belongs to the prefix.
constexpr std::string_view kVendorPolicyPrefix = "Privacy Policy | ";

}  // namespace

void GDPRView::OnEnable() { Pellaro::LinkHandlerForTMPText::OnClickedOnLinkEvent.Add(this, &GDPRView::CheckTextLink); }

// Both events are shared and can outlive this view, so its handlers must be taken out before it
// goes.
void GDPRView::OnDestroy() {
    Pellaro::LinkHandlerForTMPText::OnClickedOnLinkEvent.Remove(this, &GDPRView::CheckTextLink);
    CMP::acceptAllEventHandler.Remove(this, &GDPRView::EnableAllVendorsAndPurposes);
}

void GDPRView::Start() {
    // Until a page change records another page, closing the partners page leads back to page 2.
    previousPageIndex_ = 2;
    auto bind = [this](const engine::Ref<engine::Button>& button, void (GDPRView::*method)()) {
        // A button that is not set is skipped, so a layout may leave some out.
        if (engine::Button* b = button.get()) b->onClick.AddListener(this, method);
    };
    bind(backButton, &GDPRView::BackButtonPressed);
    bind(advertisingAndContentMeasurementSeeMoreBackButton, &GDPRView::SeeMoreBack);
    bind(openPartnersButton, &GDPRView::OpenPartners);
    bind(closeAdvertisingPreferencesButton, &GDPRView::CloseAdvertisingPreferencesButtonPressed);
    bind(closePartnersButton, &GDPRView::ClosePartnersButtonPressed);
    bind(acceptWelcomePageButton, &GDPRView::AcceptWelcomePageButtonPressed);
    bind(acceptPersonalizeYourExperiencePageButton, &GDPRView::AcceptPersonalizeYourExperiencePageButtonPressed);
    bind(acceptPartnersPageButton, &GDPRView::AcceptPersonalizeYourExperiencePageButtonPressed);
    bind(acceptPurposesPageButton, &GDPRView::AcceptPersonalizeYourExperiencePageButtonPressed);
    bind(confirmChoisesPartnersPageButton, &GDPRView::ConfirmChoisesPartnersPageButtonPressed);
    bind(confirmChoisesPurposesPageButton, &GDPRView::ConfirmChoisesPurposesPageButtonPressed);
    CMP::acceptAllEventHandler.Add(this, &GDPRView::EnableAllVendorsAndPurposes);
}

void GDPRView::BackButtonPressed() { EnablePage(1, 0, false); }
void GDPRView::CloseAdvertisingPreferencesButtonPressed() { EnablePage(3, 2, false); }
// Returns to the page the partners page was opened from: the "ourPartners" link runs EnablePage(2,
// 4, true), which records 2, so closing runs EnablePage(4, 2, false).
void GDPRView::ClosePartnersButtonPressed() { EnablePage(4, previousPageIndex_, false); }
void GDPRView::AcceptWelcomePageButtonPressed() { Complete(true); }
void GDPRView::AcceptPersonalizeYourExperiencePageButtonPressed() { Complete(true); }
// Passing false skips the accept-all event, so the toggles stay as the user left them.
void GDPRView::ConfirmChoisesPartnersPageButtonPressed() { Complete(false); }
void GDPRView::ConfirmChoisesPurposesPageButtonPressed() { Complete(false); }

void GDPRView::Complete(bool acceptAll) {
    // A second press, or a press on another accept or confirm button, does nothing once the first
    // has been taken.
    if (completed_) return;
    completed_ = true;
    // Raised before CMP_Completed, so the handlers have already updated the toggles when
    // completion runs. This view's own handler is among them once Start has run.
    if (acceptAll && CMP::acceptAllEventHandler.HasListeners()) CMP::acceptAllEventHandler.Raise();
    CMP::CMP_Completed();
    engine::Destroy(&gameObject());
}

void GDPRView::EnableAllVendorsAndPurposes() {
    // Covers purposes and partners alike; entries whose toggle is not set or is gone are skipped.
    for (const auto* list : {&purposesToogles, &partnersToogles})
        for (const auto& ref : *list)
            if (ToogleController* t = ref.get()) {
                t->EnableToogle(true);
                t->SetCurrentConsent();
            }
}

// Null both for an index out of range and for a page that is not set, so callers need a single
// check.
engine::RectTransform* GDPRView::Page(int index) const {
    if (index < 0 || index >= static_cast<int>(pages.size())) return nullptr;
    return pages[static_cast<std::size_t>(index)].get();
}

void GDPRView::StopSlide(int index) {
    // The slide handles have their own bound, kPageCount, apart from the size of pages. Indexes
    // beyond it are ignored, which lets SetStartPage pass any index of pages.
    if (index < 0 || index >= kPageCount) return;
    StopCoroutine(slides_[static_cast<std::size_t>(index)]);
    slides_[static_cast<std::size_t>(index)] = {};
}

bool GDPRView::IsSliding(int index) const {
    return index >= 0 && index < kPageCount && slides_[static_cast<std::size_t>(index)].running();
}

void GDPRView::EnablePage(int pageToDisableIndex, int pageToEnableIndex, bool isLeft) {
    engine::RectTransform* leaving = Page(pageToDisableIndex);
    engine::RectTransform* entering = Page(pageToEnableIndex);
    // Checked before anything changes, so a failed call leaves the pages, the running slides and
    // both indexes as they were.
    if (leaving == nullptr || entering == nullptr) {
        engine::Debug::LogError("GDPRView: no page " + std::to_string(leaving == nullptr ? pageToDisableIndex : pageToEnableIndex));
        return;
    }
    // An older slide must end first. Otherwise two coroutines would move the same page, and a page
    // that was on its way out and is now coming back would be hidden when its old slide finished.
    StopSlide(pageToDisableIndex);
    StopSlide(pageToEnableIndex);
    currentPageIndex = pageToEnableIndex;
    previousPageIndex_ = pageToDisableIndex;
    if (leaving == entering) {  // nothing to slide: the page stays where it belongs
        entering->SetAnchoredPosition({0, entering->anchoredPosition().y});
        entering->gameObject().SetActive(true);
        return;
    }
    // With isLeft the leaving page goes from 0 to -kSlideDistance and the entering one from
    // +kSlideDistance to 0. Without it the signs are swapped and both move right.
    const float away = isLeft ? -kSlideDistance : kSlideDistance;
    slides_[static_cast<std::size_t>(pageToDisableIndex)] = StartCoroutine(Slide(leaving, 0.0f, away, true));
    // Placed at its starting point before it is activated, so it does not show at its old position
    // first. The y position is kept.
    entering->SetAnchoredPosition({-away, entering->anchoredPosition().y});
    entering->gameObject().SetActive(true);
    slides_[static_cast<std::size_t>(pageToEnableIndex)] = StartCoroutine(Slide(entering, -away, 0.0f, false));
}

// Moves the page in a straight line over kSlideSeconds: halfway through the time, x is halfway
// between fromX and toX. The page is held as a Ref and looked up again after each wait, because it
// may be destroyed between frames; the slide then just ends.
engine::Routine GDPRView::Slide(engine::Ref<engine::RectTransform> page, float fromX, float toX, bool hideAtEnd) {
    float elapsed = 0.0f;
    while (elapsed < kSlideSeconds) {
        engine::RectTransform* p = page.get();
        if (p == nullptr) co_return;
        const float x = fromX + (toX - fromX) * std::clamp(elapsed / kSlideSeconds, 0.0f, 1.0f);
        p->SetAnchoredPosition({x, p->anchoredPosition().y});
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    if (engine::RectTransform* p = page.get()) {
        // The loop ends once the time is used up, usually without having drawn the last position,
        // so the exact end is set here. Hiding waits until now so the page stays visible while it
        // leaves.
        p->SetAnchoredPosition({toX, p->anchoredPosition().y});
        if (hideAtEnd) p->gameObject().SetActive(false);
    }
}

void GDPRView::SetStartPage(int pageIndex) {
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
        // Without this a slide still running could move or hide a page after the start page has
        // been chosen.
        StopSlide(i);
        if (engine::RectTransform* p = Page(i)) p->gameObject().SetActive(false);
    }
    if (engine::RectTransform* p = Page(pageIndex))
        p->gameObject().SetActive(true);
    else
        engine::Debug::LogError("GDPRView: no page " + std::to_string(pageIndex));
    currentPageIndex = pageIndex;
}

// The second argument is used just for the warning, to tell which link has no address.
void GDPRView::OpenLink(std::string_view url, std::string_view what) {
    if (url.empty()) {
        engine::Debug::LogWarning("GDPRView: no web address for " + std::string(what));
        return;
    }
    engine::Application::OpenURL(url);
}

// The link's text is tested first, then its id, and the first match ends the search. A vendor
// policy text whose vendor is not in kPolicyVendors falls through to the id tests.
void GDPRView::CheckTextLink(const std::string& keyword, const std::string& linkID) {
    if (keyword == "Terms") return OpenLink(termsLink, "the terms");
    if (keyword == "Privacy Policy") return OpenLink(privacyPolicyLink, "the privacy policy");
    if (keyword.starts_with(kVendorPolicyPrefix)) {
        const std::string_view vendor = std::string_view(keyword).substr(kVendorPolicyPrefix.size());
        for (std::string_view known : kPolicyVendors) {
            if (known != vendor) continue;
            for (const auto& [name, url] : vendorPrivacyPolicyLinks)
                if (name == known) return OpenLink(url, keyword);
            // A known vendor without a configured address goes to OpenLink with an empty one,
            // which logs the warning.
            return OpenLink({}, keyword);
        }
    }
    // Both links leave from page 2, which EnablePage records as the previous page.
    if (linkID == "ourPartners") return EnablePage(2, 4, true);
    if (linkID == "customizeOptions") return EnablePage(2, 3, true);
    for (const LearnMoreEntry& entry : kLearnMore) {
        if (entry.id != linkID) continue;
        // The page is filled before it slides in. If learnMorePage is not set, the slide to page 6
        // still takes place.
        if (LearnMorePageController* page = learnMorePage.get())
            page->SetView(page->*entry.text, entry.type, "Pellaro", entry.legitimate);
        EnablePage(3, 6, true);
        return;
    }
}

}  // namespace Pellaro::CMP
