/*
 * Assembles the start scene and registers it along with the content it uses. The intro and the SDK
 * root come in inactive, the disabled starter points to both, and the consent manager points to
 * the starter. Control can thus pass from consent to the starter and from there to the SDK.
 */
#include "content/StartScene.h"

#include "consent/manager/CMP.h"
#include "consent/region/RegionIdentifier.h"
#include "content/ConsentViews.h"
#include "content/SdkContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "sdk/startup/SDKStarter.h"

namespace vellmark::content {
namespace {

void BuildStartScene() {
    engine::GameObject& intro = BuildSdkIntro();
    engine::GameObject& root = BuildSdkRoot();
    engine::GameObject& starterObject = engine::GameObject::Create("SDKStarter");
    auto& starter = starterObject.AddComponent<Pellaro::TarskSDK::SDKStarter>();
    starter.SetEnabled(false);
    starter.tarskSDK = &root;
    starter.intro = &intro;

    // The consent manager runs first; every creation step of the scene runs before any
    // first frame, so the listener joins before the manager's first frame decides.
    engine::GameObject& cmpObject = engine::GameObject::Create("CMP");
    auto& region = cmpObject.AddComponent<Pellaro::CMP::RegionIdentifier>();
    // Read while the scene is being built, so a host set later does not reach this lookup.
    region.host = countryLookupSettings().host;
    region.timeoutSeconds = countryLookupSettings().timeoutSeconds;
    auto& cmp = cmpObject.AddComponent<Pellaro::CMP::CMP>();
    cmp.SDKStarter = &starter;
    cmp.regionIdentifier = &region;
    engine::GameObject::Create("CMPListener").AddComponent<Pellaro::CMP::CMPListener>();
}

}  // namespace

CountryLookupSettings& countryLookupSettings() {
    static CountryLookupSettings settings;
    return settings;
}

void RegisterStartScene() {
    // Resources and views are registered ahead of the scene, so its builder can rely on them.
    RegisterSdkContent();
    RegisterConsentViews();
    engine::SceneManager::Register(kStartSceneName, kStartSceneIndex, [] { BuildStartScene(); });
}

}  // namespace vellmark::content
