#include "gameplay/debug/FpsCounter.h"

#include <cstdio>

#include "engine/math/Rect.h"
#include "engine/time/Time.h"
#include "engine/ui/GUI.h"

void FpsCounter::Start() {
    timeleft = updateInterval;
    textStyle.fontSize = 32;
    textStyle.fontStyle = engine::FontStyle::Bold;
    // Light blue; the components of a colour run from 0 to 1.
    textStyle.normal.textColor = engine::Color(173.0f / 255.0f, 216.0f / 255.0f, 230.0f / 255.0f, 1.0f);
    Format();
}

void FpsCounter::Update() {
    // Real frame time: scaled time over scaled time would always read the frame rate.
    const float frameTime = engine::Time::unscaledDeltaTime();
    if (!(frameTime > 0.0f)) return;
    timeleft -= frameTime;
    accum += engine::Time::timeScale() / frameTime;
    ++frames;
    if (timeleft <= 0.0f) {
        fps = accum / static_cast<float>(frames);
        timeleft = updateInterval;
        accum = 0.0f;
        frames = 0;
        Format();
    }
}

void FpsCounter::OnGUI() { engine::GUI::Label(engine::Rect(5, 255, 400, 100), text_.data(), textStyle); }

void FpsCounter::Format() { std::snprintf(text_.data(), text_.size(), "%.1fFPS", static_cast<double>(fps)); }
