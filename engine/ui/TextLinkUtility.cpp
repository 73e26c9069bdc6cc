/*
 * Converts a screen point to the text's local space and asks its layout for the link there.
 */
#include "engine/ui/TextLinkUtility.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace engine {

int TextLinkUtility::FindIntersectingLink(const Text& text, Vector2 screenPoint, const Camera* camera) {
    const RectTransform* rt = text.rectTransform();
    // Text without links returns before any layout is built.
    if (rt == nullptr || text.linkCount() == 0) return -1;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, camera, local)) return -1;
    return text.layout().FindLink(local);
}

TextLinkHit TextLinkUtility::FindLink(const Text& text, Vector2 screenPoint, const Camera* camera) {
    TextLinkHit hit;
    hit.index = FindIntersectingLink(text, screenPoint, camera);
    if (hit.index >= 0) {
        // The index comes from the same parse that link() reads, so it is in range here.
        const RichTextLink& l = text.link(hit.index);
        hit.id = l.id;
        hit.text = l.text;
    }
    return hit;
}

}  // namespace engine
