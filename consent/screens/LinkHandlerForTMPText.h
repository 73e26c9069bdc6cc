#pragma once
// Makes the links of a text element clickable: a click over a link raises the shared
// OnClickedOnLinkEvent with the link's shown text and its id. Every enabled consent screen
// listens to it.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"

namespace Pellaro {

class LinkHandlerForTMPText : public engine::MonoBehaviour, public engine::IPointerClickHandler {
public:
    // (keyword: the link's shown text, linkID: its id)
    using ClickOnLinkevent = engine::Event<const std::string&, const std::string&>;
    static inline ClickOnLinkevent OnClickedOnLinkEvent;

    // None for a screen-overlay canvas, else the canvas's camera.
    engine::Ref<engine::Camera> cameraToUse;
    engine::Ref<engine::Text> _tpmTextBox;
    engine::Ref<engine::Canvas> _canvasToCheck;

    void Awake() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace Pellaro
