#include "consent/screens/LearnMorePageController.h"

#include "consent/screens/GDPRView.h"
#include "engine/core/GameObject.h"

namespace Pellaro::CMP {

void LearnMorePageController::Start() {
    GDPRView = GetComponentInParent<::Pellaro::CMP::GDPRView>(true);
    if (engine::Button* b = backButton.get()) b->onClick.AddListener(this, &LearnMorePageController::BackButton);
}

void LearnMorePageController::SetView(const std::string& text, ToogleType toogleType, const std::string& vendorName,
                                      bool isLegitimateInterest) {
    ToogleController* toogle = toogleController.get();
    if (toogle != nullptr) toogle->toogleType = toogleType;
    if (engine::Text* d = descriptionText.get()) d->SetText(text);
    if (toogle == nullptr) return;
    toogle->isLegitimateInterest = isLegitimateInterest;
    toogle->vendorName = vendorName;
    const bool wasShown = toogle->gameObject().activeInHierarchy();
    engine::Transform* row = toogle->transform().parent();
    (row != nullptr ? row->gameObject() : toogle->gameObject()).SetActive(isLegitimateInterest);
    // Already on screen (the page was still sliding out): showing it again would not re-read,
    // so it reads its new interest now instead of keeping the last one's state.
    if (wasShown && toogle->gameObject().activeInHierarchy()) toogle->SetStartView();
}

void LearnMorePageController::BackButton() {
    if (::Pellaro::CMP::GDPRView* view = GDPRView.get()) view->EnablePage(6, view->previousPageIndex(), false);
}

}  // namespace Pellaro::CMP
