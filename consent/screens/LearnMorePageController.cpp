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
    engine::Transform* row = toogle->transform().parent();
    (row != nullptr ? row->gameObject() : toogle->gameObject()).SetActive(isLegitimateInterest);
}

void LearnMorePageController::BackButton() {
    if (::Pellaro::CMP::GDPRView* view = GDPRView.get()) view->EnablePage(6, view->previousPageIndex(), false);
}

}  // namespace Pellaro::CMP
