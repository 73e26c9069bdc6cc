#include "content/StartScene.h"

#include "content/SdkContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "sdk/startup/SDKStarter.h"

namespace vellmark::content {
namespace {

// Enables the starter when the scene comes up.
class StarterRelease : public engine::MonoBehaviour {
public:
    engine::Ref<Pellaro::TarskSDK::SDKStarter> starter;
    void Awake() override {
        if (auto* s = starter.get()) s->SetEnabled(true);
    }
};

void BuildStartScene() {
    engine::GameObject& intro = BuildSdkIntro();
    engine::GameObject& root = BuildSdkRoot();
    engine::GameObject& starterObject = engine::GameObject::Create("SDKStarter");
    auto& starter = starterObject.AddComponent<Pellaro::TarskSDK::SDKStarter>();
    starter.SetEnabled(false);
    starter.tarskSDK = &root;
    starter.intro = &intro;
    engine::GameObject::Create("StarterRelease").AddComponent<StarterRelease>().starter = &starter;
}

}  // namespace

void RegisterStartScene() {
    RegisterSdkContent();
    engine::SceneManager::Register(kStartSceneName, kStartSceneIndex, [] { BuildStartScene(); });
}

}  // namespace vellmark::content
