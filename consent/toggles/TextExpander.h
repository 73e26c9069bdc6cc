#pragma once
// A description row that unfolds a longer text and, if so set up, a legitimate-interest
// switch and a partner-information element; folding takes them away again. Unfolding twice
// (unfold, fold, unfold) leaves exactly one of each.
//
// The switch made on unfolding gets its type before it is first shown, so that its first
// look at the record (and the IAB keys it writes) is for its own interest, not the
// template's.
#include <string>

#include "consent/record/ConsentEnums.h"
#include "consent/toggles/PartnersInfoController.h"
#include "consent/toggles/ToogleController.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Pellaro::CMP {

class TextExpander : public engine::MonoBehaviour {
public:
    // The unfolded text after two blank lines.
    static constexpr const char* kNewLinePrefix = " \r\n \r\n";

    ToogleType legitimateToogleType = ToogleType::Dedault;
    bool isDescriptionFromNewLine = false;
    bool isNeedToCreateLegitimateToogle = false;
    engine::Template toogleControllerPrefab;
    std::string expandedText;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Button> expandButton;
    engine::Ref<engine::Transform> canvas;
    engine::Template partnersInfo;
    engine::Template expandedTextPrefab;

    engine::Ref<engine::Text> currentExpandedText;
    engine::Ref<ToogleController> currentLegitimateToogle;
    engine::Ref<PartnersInfoController> currentPartnersInfo;
    std::string startText;
    bool isExpanded = false;

    void Start() override;
    void OnExpandButtonPressed();

private:
    void Unfold();
    void Fold();
    ToogleController* CreateLegitimateToogle();
};

}  // namespace Pellaro::CMP
