#pragma once
// The screen of the current world, in pixels. Headless it is a portrait phone
// screen, 1080 x 1920, readable from the first moment (also in constructors)
// and settable by tests and the window backend. Without a world it reads as
// the default size.
namespace engine {

class World;

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    static constexpr float kDefaultDpi = 440.0f;

    static int width();
    static int height();
    static float dpi();
    // Sizes below 1 are refused (logged).
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
};

// The per-world values behind Screen.
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
};

}  // namespace engine
