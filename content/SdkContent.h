#pragma once
// What the publisher SDK ships in the start scene: the settings asset and the stand-in
// back end's remote values (files under content/sdk/), the logo pictures, the loading and
// rate-us views, the intro with its cards and logos, and the SDK's root object with its
// service components (inactive until the starter activates it).
namespace engine {
class GameObject;
}

namespace vellmark::content {

inline constexpr const char* kSdkSettingsFile = "sdk/TarskSDKSettings.json";
inline constexpr const char* kSdkRemoteValuesFile = "sdk/RemoteConfig.json";

// Resources and templates; once per process (scene builders call it again harmlessly).
void RegisterSdkContent();
// In the scene being built.
engine::GameObject& BuildSdkIntro();
engine::GameObject& BuildSdkRoot();

}  // namespace vellmark::content
