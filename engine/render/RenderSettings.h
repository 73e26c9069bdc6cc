#pragma once
// Scene-wide look of the current world: skybox, fog and ambient light. Reads
// give the defaults when there is no world; writes then do nothing.
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// The per-world values behind RenderSettings.
struct RenderSettingsState {
    std::shared_ptr<Material> skybox;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    float ambientIntensity = 1.0f;
};

class RenderSettings {
public:
    static Material* skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(Color c);
    static FogMode fogMode();
    static void SetFogMode(FogMode mode);
    static float fogDensity();
    static void SetFogDensity(float density);
    static Color ambientLight();
    static void SetAmbientLight(Color c);
    static float ambientIntensity();
    static void SetAmbientIntensity(float intensity);

    // The whole state of the current world (null without one).
    static RenderSettingsState* state();
};

}  // namespace engine
