#pragma once
// Opens the link of a text that is tapped: the link's id is the URL. Only http(s) URLs
// without blanks or control characters are opened (Application::OpenURL refuses the rest);
// an empty link is not opened.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"

class WEBLinkHandler : public engine::MonoBehaviour, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::Text> text;

    void Start() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    // No camera for a screen-overlay canvas, else the canvas's.
    engine::Camera* Camera() const;

private:
    engine::Ref<engine::Canvas> canvas_;
};
