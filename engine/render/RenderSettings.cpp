/*
 * Static access to the one RenderSettingsState that the current world holds as a service. Getters
 * go through Read(), which falls back on constant defaults, while setters ask state() and skip the
 * write on null. The world is looked up on every call, so the values seen change with the current
 * world.
 */
#include "engine/render/RenderSettings.h"

#include <utility>

#include "engine/core/World.h"

namespace engine {

namespace {
const RenderSettingsState& Read() {
    // Static because a reference to it is returned, and const so that no caller can alter the
    // defaults.
    static const RenderSettingsState kDefaults{};
    RenderSettingsState* s = RenderSettings::state();
    return s != nullptr ? *s : kDefaults;
}
}  // namespace

RenderSettingsState* RenderSettings::state() {
    World* w = World::Current();
    return w != nullptr ? &w->Service<RenderSettingsState>() : nullptr;
}

// The caller gets no share in the material: after SetSkybox replaces it, this pointer is valid
// only while something else still owns the old one.
Material* RenderSettings::skybox() { return Read().skybox.get(); }
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
    if (RenderSettingsState* s = state()) s->skybox = std::move(material);
}
bool RenderSettings::fog() { return Read().fog; }
void RenderSettings::SetFog(bool on) {
    if (RenderSettingsState* s = state()) s->fog = on;
}
Color RenderSettings::fogColor() { return Read().fogColor; }
void RenderSettings::SetFogColor(Color c) {
    if (RenderSettingsState* s = state()) s->fogColor = c;
}
FogMode RenderSettings::fogMode() { return Read().fogMode; }
void RenderSettings::SetFogMode(FogMode mode) {
    if (RenderSettingsState* s = state()) s->fogMode = mode;
}
float RenderSettings::fogDensity() { return Read().fogDensity; }
void RenderSettings::SetFogDensity(float density) {
    if (RenderSettingsState* s = state()) s->fogDensity = density;
}
Color RenderSettings::ambientLight() { return Read().ambientLight; }
void RenderSettings::SetAmbientLight(Color c) {
    if (RenderSettingsState* s = state()) s->ambientLight = c;
}
float RenderSettings::ambientIntensity() { return Read().ambientIntensity; }
void RenderSettings::SetAmbientIntensity(float intensity) {
    if (RenderSettingsState* s = state()) s->ambientIntensity = intensity;
}

}  // namespace engine
