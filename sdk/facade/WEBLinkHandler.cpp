/*
 * Turns a click into a link lookup: Start finds the parent canvas, and Camera supplies the camera
 * for the hit test in OnPointerClick.
 */
#include "sdk/facade/WEBLinkHandler.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/TextLinkUtility.h"

void WEBLinkHandler::Start() { canvas_ = GetComponentInParent<engine::Canvas>(); }

engine::Camera* WEBLinkHandler::Camera() const {
    const engine::Canvas* c = canvas_.get();
    // An overlay canvas is laid out directly in screen coordinates, so no camera is needed.
    if (c == nullptr || c->renderMode() == engine::RenderMode::ScreenSpaceOverlay) return nullptr;
    return c->worldCamera();
}

void WEBLinkHandler::OnPointerClick(engine::PointerEventData& eventData) {
    const engine::Text* t = text.get();
    if (t == nullptr) return;
    const engine::TextLinkHit hit = engine::TextLinkUtility::FindLink(*t, eventData.position, Camera());
    // A negative index means that the click hit no link.
    if (hit.index < 0 || hit.id.empty()) return;
    engine::Application::OpenURL(std::string(hit.id));
}
