#pragma once
// The start scene (build index 0), loaded first: the consent manager with its region
// lookup, the consent listener, the SDK starter (disabled until the consent manager releases
// it), the intro, and the SDK's root object (inactive).
#include <string>

namespace vellmark::content {

inline constexpr const char* kStartSceneName = "Start";
inline constexpr int kStartSceneIndex = 0;

// How the start scene's region lookup is set up. The shipped game names no country-by-IP
// service (an empty host): the device region decides. A launcher or test may set one
// ("https://host[:port]") before the scene loads.
struct CountryLookupSettings {
    std::string host;
    float timeoutSeconds = 10.0f;
};
CountryLookupSettings& countryLookupSettings();

void RegisterStartScene();

}  // namespace vellmark::content
