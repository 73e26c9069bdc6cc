/*
 * Answers from the first enabled source on the rect's object, so a group wins over a text beside
 * it and a disabled component falls through to the next choice.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

float LayoutUtility::GetPreferredHeight(const RectTransform& rect) {
    const GameObject& go = rect.gameObject();
    if (const LayoutGroup* group = go.GetComponent<LayoutGroup>(); group != nullptr && group->enabled())
        return group->CalculatePreferredHeight();
    if (const Text* text = go.GetComponent<Text>(); text != nullptr && text->enabled()) return text->preferredHeight();
    return rect.rect().height;
}

}  // namespace engine
