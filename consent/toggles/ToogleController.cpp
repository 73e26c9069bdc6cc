/*
 * Keeps the look of a switch and the stored consent in step, in two directions. When the switch is
 * shown, SetStartView reads the record and EnableToogle takes over the value. When it is clicked,
 * isEnabled flips and CheckToogleResult either stores it through SetCurrentConsent or passes it on
 * to a list of the screen's switches, each of which stores its own. The state changes at once and
 * the knob follows in a coroutine, so storing does not wait for the animation.
 */
#include "consent/toggles/ToogleController.h"

#include <algorithm>
#include <array>
#include <vector>

#include "consent/manager/CMP.h"
#include "consent/record/ConsentIDs.h"
#include "consent/screens/GDPRView.h"
#include "engine/core/GameObject.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/Time.h"

namespace Pellaro::CMP {

// Callers test this result before isLegitimateInterest, so a type listed here is handled as a
// vendor even if that flag is set.
std::optional<std::int32_t> ToogleController::VendorId(ToogleType type) {
    switch (type) {
        case ToogleType::Adjust: return ConsentIDs::Adjust;
        case ToogleType::Firebase: return ConsentIDs::Google;
        case ToogleType::Applovin: return ConsentIDs::Applovin;
        case ToogleType::Google: return ConsentIDs::Google;
        case ToogleType::Meta: return ConsentIDs::Facebook;
        case ToogleType::Mintegral: return ConsentIDs::Mintegral;
        case ToogleType::Amazon: return ConsentIDs::Amazon;
        case ToogleType::Unity: return ConsentIDs::Unity;
        case ToogleType::Ironsource: return ConsentIDs::IronSource;
        case ToogleType::DigitalTurbine: return ConsentIDs::DigitalTurbine;
        case ToogleType::Liftoff: return ConsentIDs::Liftoff;
        case ToogleType::Bidmachine: return ConsentIDs::Bidmachine;
        case ToogleType::Chartboost: return ConsentIDs::Chartboost;
        case ToogleType::Pangle: return ConsentIDs::Pangle;
        case ToogleType::Inmobi: return ConsentIDs::Inmobi;
        case ToogleType::Smaato: return ConsentIDs::Smaato;
        case ToogleType::StartIO: return ConsentIDs::StartIO;
        case ToogleType::Tappex: return ConsentIDs::Tappex;
        case ToogleType::Adcolony: return ConsentIDs::Adcolony;
        case ToogleType::Verve: return ConsentIDs::Verve;
        default: return std::nullopt;
    }
}

namespace {

// The purposes an all-purposes switch writes, in order; it shows the first.
std::array<std::int32_t, 9> AllPurposes() {
    return {ConsentIDs::UseLimitedDataToSelectAds,         ConsentIDs::CreateProfilesForPersonalizedAds,
            ConsentIDs::UseProfilesToSelectPersonalizedAds, ConsentIDs::CreateProfilesToPersonalizeContent,
            ConsentIDs::UseProfilesToSelectPersonalizedContent, ConsentIDs::MeasureAdvertisingPerformance,
            ConsentIDs::MeasureContentPerformance,          ConsentIDs::UnderstandAudiencesThroughStatistics,
            ConsentIDs::DevelopAndImproveServices};
}

}  // namespace

void ToogleController::OnEnable() {
    GDPRView = GetComponentInParent<::Pellaro::CMP::GDPRView>(true);
    SetStartView();
}

void ToogleController::SetStartView() {
    // A type that fits none of the branches keeps the state it already had.
    if (toogleType == ToogleType::EnableAllPurposes) {
        EnableToogle(CMP::GetConsentStatus(CMP::TCData.purposes.consents, ConsentIDs::UseLimitedDataToSelectAds));
    } else if (auto vendor = VendorId(toogleType)) {
        EnableToogle(CMP::GetConsentStatus(CMP::TCData.vendors.consents, *vendor));
    } else if (isLegitimateInterest) {
        EnableToogle(CMP::GetLegitimateInterestStatus(toogleType, vendorName));
    }
    CMP::UpdateConsents();
}

void ToogleController::Move(bool on) {
    // The move runs over several frames and the switch may be destroyed meanwhile, so the callback
    // holds a reference it can test, not a bare this.
    engine::Ref<ToogleController> self(this);
    StartCoroutine(MoveToPosition(on ? kOnX : kOffX, [self, on] {
        ToogleController* t = self.get();
        if (t == nullptr) return;
        if (engine::Image* bg = t->toogleBG.get()) bg->SetColor(on ? t->enabledColor : t->disabledColor);
    }));
}

// Sets state and look but stores nothing; a caller that wants the value kept calls
// SetCurrentConsent afterwards.
void ToogleController::EnableToogle(bool isToEnable) {
    isEnabled = isToEnable;
    Move(isToEnable);
}

void ToogleController::OnPointerClick(engine::PointerEventData&) {
    // Runs before the flip, hence the negation: a switch that is off moves to on, and then
    // isEnabled becomes true.
    Move(!isEnabled);
    isEnabled = !isEnabled;
    CheckToogleResult();
}

void ToogleController::CheckToogleResult() {
    ::Pellaro::CMP::GDPRView* screen = GDPRView.get();
    auto applyToList = [this](const std::vector<engine::Ref<ToogleController>>& list) {
        for (const auto& ref : list)
            if (ToogleController* t = ref.get()) {
                t->EnableToogle(isEnabled);
                // Calls SetCurrentConsent and not CheckToogleResult, so a list that contains an
                // all-switch does not start the pass over again.
                t->SetCurrentConsent();
            }
    };
    if (toogleType == ToogleType::EnableAllPartners) {
        if (screen != nullptr) applyToList(screen->partnersToogles);
    } else if (toogleType == ToogleType::EnableAllPurposes) {
        if (screen != nullptr) applyToList(screen->purposesToogles);
    } else {
        SetCurrentConsent();
    }
}

// Tests the types in the same order as SetStartView, so a vendor or interest switch writes the
// entry it reads.
void ToogleController::SetCurrentConsent() {
    if (toogleType == ToogleType::EnableAllPurposes) {
        for (std::int32_t purpose : AllPurposes()) CMP::ChangeConsentStatus(CMP::TCData.purposes.consents, purpose, isEnabled);
    } else if (auto vendor = VendorId(toogleType)) {
        CMP::ChangeConsentStatus(CMP::TCData.vendors.consents, *vendor, isEnabled);
    } else if (isLegitimateInterest) {
        CMP::ChangeLegitimateInterestStatus(toogleType, vendorName, isEnabled);
    }
}

engine::Routine ToogleController::MoveToPosition(float positionX, std::function<void()> OnComplete) {
    engine::Ref<engine::RectTransform> knobRef = toogleToMove;
    engine::RectTransform* knob = knobRef.get();
    // With no knob to move, the callback still runs, so the background gets its colour at once.
    if (knob == nullptr) {
        if (OnComplete) OnComplete();
        co_return;
    }
    // Starts from where the knob is now, so a move begun during another one does not jump. The
    // height stays as it was.
    const engine::Vector2 start = knob->anchoredPosition();
    const engine::Vector2 target(positionX, start.y);
    float elapsed = 0.0f;
    while (elapsed < kMoveSeconds) {
        // Looked up anew each frame, since the knob may have been destroyed during the wait. Going
        // from -94 to 94, after 0.05 s a third of the 188 units is done and x is about -31.3.
        if (engine::RectTransform* k = knobRef.get())
            k->SetAnchoredPosition(start + (target - start) * std::clamp(elapsed / kMoveSeconds, 0.0f, 1.0f));
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    // The loop ends without drawing its last step, so the knob is put exactly on the target here,
    // before the callback sets the colour.
    if (engine::RectTransform* k = knobRef.get()) k->SetAnchoredPosition(target);
    if (OnComplete) OnComplete();
}

}  // namespace Pellaro::CMP
