#pragma once
// An on-screen frames-per-second label (immediate-mode GUI, top left). Every
// `updateInterval` seconds of real time it shows the mean over that interval of
// time scale / real frame time, so a slowed game reads proportionally lower:
// a steady 50 frames a second shows "50.0FPS" at time scale 1 and "25.0FPS" at
// 0.5. A frame of zero length adds nothing and is not counted.
#include <array>

#include "engine/core/MonoBehaviour.h"
#include "engine/ui/GUIStyle.h"

class FpsCounter : public engine::MonoBehaviour {
public:
    float updateInterval = 0.5f;
    float accum = 0.0f;
    int frames = 0;
    float timeleft = 0.0f;
    float fps = 0.0f;
    engine::GUIStyle textStyle;

    // fps with one decimal followed by "FPS", as drawn.
    const char* text() const { return text_.data(); }

    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    void Format();
    std::array<char, 32> text_{};
};
