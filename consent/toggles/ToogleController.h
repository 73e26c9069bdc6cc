#pragma once
// A sliding on/off switch for one consent of the current record: a purpose, a partner, a
// legitimate interest of a vendor, or all purposes / all partners of its consent screen at
// once. What it reads and writes follows its type (see Target below); every write saves the
// whole record. Showing a switch (each time its object becomes active) reads the stored
// value and rewrites the IAB keys from the record of that moment.
//
// The knob moves to x = 94 (on) or -94 (off) over 0.15 s and the background takes the on or
// off colour when it arrives. Moves are not cancelled: a second click during a move starts
// another, and the one that ends last leaves its place and colour. A switch on a hidden page
// gets no move; its state still changes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "consent/record/ConsentEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Pellaro::CMP {

class GDPRView;

class ToogleController : public engine::MonoBehaviour, public engine::IPointerClickHandler {
public:
    static constexpr float kOnX = 94.0f;
    static constexpr float kOffX = -94.0f;
    static constexpr float kMoveSeconds = 0.15f;

    ToogleType toogleType = ToogleType::Dedault;
    engine::Ref<engine::Image> toogleBG;
    engine::Ref<engine::RectTransform> toogleToMove;
    engine::Color enabledColor = engine::Color(0.2f, 0.7f, 0.35f, 1);
    engine::Color disabledColor = engine::Color(0.6f, 0.6f, 0.6f, 1);
    std::string vendorName;
    bool isLegitimateInterest = false;
    // The consent screen that holds the switch; found each time it is shown.
    engine::Ref<::Pellaro::CMP::GDPRView> GDPRView;
    bool isEnabled = false;

    void OnEnable() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    void SetStartView();
    void EnableToogle(bool isToEnable);
    void CheckToogleResult();
    void SetCurrentConsent();

    // The IAB vendor id a partner type stands for (Firebase shares Google's); none for
    // other types.
    static std::optional<std::int32_t> VendorId(ToogleType type);

private:
    engine::Routine MoveToPosition(float positionX, std::function<void()> OnComplete);
    void Move(bool on);
};

}  // namespace Pellaro::CMP
