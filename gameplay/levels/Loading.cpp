/*
 * Runs a loading overlay through one shared instance, animated by two coroutines while its object
 * is active. Awake claims the instance or destroys the object when another one holds it. OnEnable
 * prepares the dot texts and starts Fill and Dots, and OnDisable stops both, which is what ends
 * their endless loops.
 */
#include "gameplay/levels/Loading.h"

#include "engine/core/GameObject.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace CorvatGames {
namespace {
engine::Ref<Loading> g_instance;
// Fill change per second: a sweep from 0 to 1 takes 1 / 2.5 = 0.4 s.
constexpr float kFillSpeed = 2.5f;
constexpr float kDotSeconds = 0.15f;
}  // namespace

Loading* Loading::Instance() { return g_instance.get(); }

void Loading::Awake() {
    Loading* live = Instance();
    if (live != nullptr && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    g_instance = this;
}

void Loading::BeforeLoadScene() { gameObject().SetActive(true); }

void Loading::OnEnable() {
    dotTexts_[0] = loadingText0 + "\n";
    // Each entry extends the one before it, so with the default strings the four texts carry 0, 1,
    // 2 and 3 dots. They must be ready before Dots starts reading them.
    for (std::size_t i = 1; i < dotTexts_.size(); ++i) dotTexts_[i] = dotTexts_[i - 1] + loadingText1;
    StartCoroutine(Fill());
    StartCoroutine(Dots());
}

void Loading::OnDisable() { StopAllCoroutines(); }

engine::Routine Loading::Fill() {
    co_await engine::NextFrame();
    t_ = 0.0f;
    if (!loadingImg) co_return;
    // The image is looked up at every step: it may go while the overlay shows.
    for (;;) {
        while (t_ < 1.0f) {
            if (engine::Image* img = loadingImg.get()) img->SetFillAmount(t_);
            t_ += engine::Time::deltaTime() * kFillSpeed;
            co_await engine::WaitForEndOfFrame();
        }
        if (engine::Image* img = loadingImg.get()) img->SetFillClockwise(false);
        while (t_ > 0.0f) {
            if (engine::Image* img = loadingImg.get()) img->SetFillAmount(t_);
            t_ -= engine::Time::deltaTime() * kFillSpeed;
            co_await engine::WaitForEndOfFrame();
        }
        if (engine::Image* img = loadingImg.get()) img->SetFillClockwise(true);
    }
}

engine::Routine Loading::Dots() {
    for (;;) {
        for (const std::string& s : dotTexts_) {
            if (engine::Text* text = loadingText.get()) text->SetText(s);
            co_await engine::WaitForSeconds(kDotSeconds);
        }
    }
}

}  // namespace CorvatGames
