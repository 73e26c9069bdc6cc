/*
 * Turns a click on a text element into a shared event. Awake finds the canvas and the camera that
 * the hit test needs, and OnPointerClick then asks which link lies under the pointer and raises
 * its shown text and id.
 */
#include "consent/screens/LinkHandlerForTMPText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/TextLinkUtility.h"

namespace Pellaro {

void LinkHandlerForTMPText::Awake() {
    _canvasToCheck = GetComponentInParent<engine::Canvas>(true);
    const engine::Canvas* canvas = _canvasToCheck.get();
    cameraToUse = canvas == nullptr || canvas->renderMode() == engine::RenderMode::ScreenSpaceOverlay ? nullptr
                                                                                                      : canvas->worldCamera();
}

void LinkHandlerForTMPText::OnPointerClick(engine::PointerEventData& eventData) {
    const engine::Text* text = _tpmTextBox.get();
    if (text == nullptr) return;
    const engine::TextLinkHit hit = engine::TextLinkUtility::FindLink(*text, eventData.position, cameraToUse.get());
    // A negative index means that no link was hit, so a click on plain text raises nothing.
    if (hit.index < 0 || !OnClickedOnLinkEvent.HasListeners()) return;
    // Copied: a listener may change the text the hit points into.
    const std::string keyword(hit.text);
    const std::string id(hit.id);
    OnClickedOnLinkEvent.Raise(keyword, id);
}

}  // namespace Pellaro
