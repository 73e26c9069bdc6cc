#pragma once
// The intro shown while the game scene loads: the cards slide in one after another, then
// the game's logo (and the studio logo, when the settings say so) fades in and moves into
// place, and the eye blink shows. Sets the target frame rate to 120 for the run.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Pellaro::TarskSDK::Internal::Intro {

class IntroAnimationController : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::RectTransform>> cards;
    engine::Ref<engine::Image> logo;
    engine::Ref<engine::Image> studioLogo;
    float cardMoveDuration = 0.5f;
    float cardMoveDelay = 0.25f;
    float logoAppearenceDuration = 1.0f;
    engine::Ref<engine::GameObject> eyeBlink;

    void Start() override;

    engine::Routine StartIntroAnimation();
    engine::Routine MoveCard(engine::Ref<engine::RectTransform> rectangle, engine::Vector2 target, float duration);
    engine::Routine UnFadeLogoColor(engine::Ref<engine::Image> image);
};

// S(x) = 3x^2 - 2x^3 of x clamped to [0, 1].
float SmoothStep01(float x);

}  // namespace Pellaro::TarskSDK::Internal::Intro
