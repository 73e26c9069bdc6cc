#pragma once
// The start scene's starter, disabled until the consent manager enables it. On its first
// frame it loads the game scene (build index 1) in the background with activation held,
// shows the intro for 4 seconds, then activates the SDK's root object, keeps it across
// scene loads and lets the game scene replace the start scene.
#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace Pellaro::TarskSDK {

class SDKStarter : public engine::MonoBehaviour {
public:
    static constexpr int kGameSceneIndex = 1;
    static constexpr float kIntroSeconds = 4.0f;

    engine::Ref<engine::GameObject> tarskSDK;
    engine::Ref<engine::GameObject> intro;

    void Start() override;
    void InitializeTarskSDK();

    const std::shared_ptr<engine::AsyncOperation>& asyncOperation() const { return asyncOperation_; }

private:
    engine::Routine Starter();

    std::shared_ptr<engine::AsyncOperation> asyncOperation_;
};

}  // namespace Pellaro::TarskSDK
