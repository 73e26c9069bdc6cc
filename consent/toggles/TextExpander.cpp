/*
 * Each press of the button flips isExpanded and then builds the extra elements as children of the
 * row or destroys them. The references named current... join the two halves: Unfold stores in them
 * what it made, and Fold finds through them what to destroy. Start has to run before the first
 * press, because it keeps the short text that Fold writes back.
 */
#include "consent/toggles/TextExpander.h"

#include "engine/math/Vector3.h"
#include "engine/platform/Log.h"

namespace Pellaro::CMP {

void TextExpander::Start() {
    if (engine::Text* d = descriptionText.get()) startText = d->text();
    if (engine::Button* b = expandButton.get()) b->onClick.AddListener(this, &TextExpander::OnExpandButtonPressed);
}

void TextExpander::OnExpandButtonPressed() {
    isExpanded = !isExpanded;
    if (isExpanded)
        Unfold();
    else
        Fold();
}

void TextExpander::Unfold() {
    // Turns the button a quarter turn while the row is open; Fold sets the angle back to 0.
    if (engine::Button* b = expandButton.get()) b->transform().SetLocalEulerAngles({0, 0, -90});
    if (expandedTextPrefab.valid()) {
        if (auto* text = engine::Instantiate<engine::Text>(expandedTextPrefab, &transform())) {
            if (engine::RectTransform* rt = text->rectTransform()) rt->SetAnchoredPosition({0, 0});
            text->SetText(isDescriptionFromNewLine ? std::string(kNewLinePrefix) + expandedText : expandedText);
            currentExpandedText = text;
        }
    }
    if (isNeedToCreateLegitimateToogle) currentLegitimateToogle = CreateLegitimateToogle();
    if (partnersInfo.valid()) {
        if (auto* info = engine::Instantiate<PartnersInfoController>(partnersInfo, &transform())) {
            info->partnerType = legitimateToogleType;
            currentPartnersInfo = info;
        }
    }
}

// Made under an inactive holder so that nothing runs before the type is set; moving it into
// the row then shows it for the first time, as its own interest.
ToogleController* TextExpander::CreateLegitimateToogle() {
    // Without a template only the switch is left out; Unfold carries on with the partner
    // information.
    if (!toogleControllerPrefab.valid()) {
        engine::Debug::LogError("TextExpander: no switch template to unfold");
        return nullptr;
    }
    engine::GameObject& holder = engine::GameObject::Create("Unfolding", &transform());
    holder.SetActive(false);
    ToogleController* toogle = engine::Instantiate<ToogleController>(toogleControllerPrefab, &holder.transform());
    if (toogle != nullptr) {
        toogle->toogleType = legitimateToogleType;
        // Has to happen before the holder is destroyed, or the switch would go with it as its
        // child.
        toogle->transform().SetParent(&transform(), false);
    }
    engine::Destroy(&holder);
    return toogle;
}

void TextExpander::Fold() {
    if (engine::Button* b = expandButton.get()) b->transform().SetLocalEulerAngles({0, 0, 0});
    if (engine::Text* d = descriptionText.get()) d->SetText(startText);
    // A reference is empty if that element was not made or is already gone, so each is tested on
    // its own.
    if (engine::Text* t = currentExpandedText.get()) engine::Destroy(&t->gameObject());
    if (ToogleController* t = currentLegitimateToogle.get()) engine::Destroy(&t->gameObject());
    if (PartnersInfoController* p = currentPartnersInfo.get()) engine::Destroy(&p->gameObject());
    // Cleared here because the next Unfold may not fill all three again, for instance when a
    // template is unset.
    currentExpandedText = nullptr;
    currentLegitimateToogle = nullptr;
    currentPartnersInfo = nullptr;
}

}  // namespace Pellaro::CMP
