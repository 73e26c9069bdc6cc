#pragma once
// The loading overlay: a radial fill sweeping up and down and "LOADING" with
// cycling dots. Each showing starts both from the beginning.
#include <array>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace CorvatGames {

class Loading : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::Image> loadingImg;
    std::string loadingText0 = "LOADING";
    std::string loadingText1 = ".";

    static Loading* Instance();

    // Shows the overlay.
    void BeforeLoadScene();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Fill();
    engine::Routine Dots();

    float t_ = 0.0f;
    std::array<std::string, 4> dotTexts_;  // built once per showing, not per step
};

}  // namespace CorvatGames
