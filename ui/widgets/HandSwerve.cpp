#include "ui/widgets/HandSwerve.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"

HandSwerve::HandSwerve()
    : y(static_cast<float>(engine::Screen::height())), x(static_cast<float>(engine::Screen::width())) {}

void HandSwerve::OnEnable() { rect = &transform(); }

void HandSwerve::Update() {
    if (x > 0.0f && std::isfinite(y / x)) {
        size = y / x * sizeCoefficent;
    } else {
        // No usable screen width: the hand rests at the centre instead of flying off to
        // infinity (or NaN) with the aspect ratio.
        if (!warnedWidth_) engine::Debug::LogWarning("HandSwerve: the screen width is not positive; the hand rests");
        warnedWidth_ = true;
        size = 0.0f;
    }
    t += engine::Time::deltaTime() * speed;
    const float k = 2.0f / (3.0f - std::cos(2.0f * t));
    tX = size * std::cos(t) * k;
    tY = size * std::sin(2.0f * t) * k * 0.5f;
    if (engine::Transform* r = rect.get()) r->SetLocalPosition(engine::Vector3(tX, tY, 0.0f));
}
