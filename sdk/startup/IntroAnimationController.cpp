/*
 * Drives the intro as a set of coroutines. Start launches StartIntroAnimation, which hides the
 * logos, parks the cards far below their places and then starts one MoveCard per card without
 * waiting for it to end, so the slides can overlap. The waits between those starts set the rhythm,
 * and the logo part begins 0.25 s after the last of them. Each logo gets its own UnFadeLogoColor,
 * and an object reference that resolves to null just skips its step.
 */
#include "sdk/startup/IntroAnimationController.h"

#include "engine/core/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/Time.h"
#include "engine/ui/Sprite.h"
#include "sdk/settings/TarskSDKSettings.h"

namespace Pellaro::TarskSDK::Internal::Intro {

float SmoothStep01(float x) {
    const float t = engine::Mathf::Clamp01(x);
    return 3.0f * t * t - 2.0f * t * t * t;
}

void IntroAnimationController::Start() { StartCoroutine(StartIntroAnimation()); }

engine::Routine IntroAnimationController::StartIntroAnimation() {
    engine::Time::SetTargetFrameRate(120);
    float step = 0;
    float delay = cardMoveDelay;
    if (engine::Image* l = logo.get()) {
        l->gameObject().SetActive(false);
        if (engine::RectTransform* r = l->rectTransform()) r->SetAnchoredPosition({0, -20});
    }
    if (engine::Image* s = studioLogo.get()) s->gameObject().SetActive(false);
    for (const auto& card : cards)
        if (engine::RectTransform* c = card.get()) c->SetAnchoredPosition({0, -2000});
    for (const auto& card : cards) {
        // The cards stack downwards 40 units apart: the first ends at y 0, the second at -40, the
        // third at -80.
        StartCoroutine(MoveCard(card, {0, -step}, cardMoveDuration));
        step += 40;
        // Shortened before the wait, so with the default 0.25 the first three waits are 0.21, 0.17
        // and 0.13 s.
        delay -= 0.04f;
        co_await engine::WaitForSeconds(delay);
    }
    co_await engine::WaitForSeconds(0.25f);
    if (engine::Image* l = logo.get()) {
        l->gameObject().SetActive(true);
        engine::Color c = l->color();
        c.a = 0;
        l->SetColor(c);
        StartCoroutine(MoveCard(engine::Ref<engine::RectTransform>(l->rectTransform()), {0, 0}, logoAppearenceDuration));
        StartCoroutine(UnFadeLogoColor(logo));
    }
    const TarskSDKSettings* settings = TarskSDKSettings::Load();
    if (settings != nullptr && settings->StudioLogo) {
        if (engine::Image* s = studioLogo.get()) {
            s->SetSprite(engine::Resources::Load<engine::Sprite>(settings->studioLogoSprite));
            s->SetNativeSize();
            StartCoroutine(UnFadeLogoColor(studioLogo));
        }
    }
}

engine::Routine IntroAnimationController::MoveCard(engine::Ref<engine::RectTransform> rectangle, engine::Vector2 target,
                                                   float duration) {
    engine::RectTransform* r = rectangle.get();
    // The start position is read once below, so without an object there is nothing to animate
    // from.
    if (r == nullptr) co_return;
    const engine::Vector2 start = r->anchoredPosition();
    float elapsed = 0;
    while (elapsed < duration) {
        // Time is added before the position is set, so the last pass has t = 1 and ends on the
        // target. A duration of zero or less skips the loop and leaves the object where it was.
        elapsed += engine::Time::deltaTime();
        const float t = engine::Mathf::Clamp01(elapsed / duration);
        // Easing applied twice gives a softer start and stop: t = 0.25 becomes 0.156, then about
        // 0.066, while 0.5 stays 0.5.
        const float e = engine::Mathf::Clamp01(SmoothStep01(SmoothStep01(t)));
        // Resolved again on each frame because the object may be gone after a wait.
        if (engine::RectTransform* rt = rectangle.get()) rt->SetAnchoredPosition(start + (target - start) * e);
        co_await engine::NextFrame();
    }
}

engine::Routine IntroAnimationController::UnFadeLogoColor(engine::Ref<engine::Image> image) {
    if (engine::Image* i = image.get()) i->gameObject().SetActive(true);
    float elapsed = 0;
    while (elapsed < logoAppearenceDuration) {
        elapsed += engine::Time::deltaTime();
        if (engine::Image* i = image.get()) {
            engine::Color c = i->color();
            c.a = engine::Mathf::Clamp01(elapsed / logoAppearenceDuration);
            i->SetColor(c);
        }
        co_await engine::NextFrame();
    }
    if (engine::GameObject* e = eyeBlink.get()) e->SetActive(true);
    co_await engine::WaitForSeconds(0.5f);
}

}  // namespace Pellaro::TarskSDK::Internal::Intro
