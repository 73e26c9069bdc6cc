#pragma once
// One card of the boss carousel: the boss's picture, name and unlock level, its progress bar,
// the animation played while it is centred, and its state.
#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animation;
class Image;
class Text;
}  // namespace engine

enum class BOSSBUTTONSTATES : std::int32_t { locked = 0, unlocked = 1, rv = 2 };

class BossPanel : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> levelNumberUnlocked;
    engine::Ref<engine::Image> progressionBar;
    engine::Ref<engine::Text> progressionPercentage;
    engine::Ref<engine::Animation> animation;
    BOSSBUTTONSTATES bossbuttonstate = BOSSBUTTONSTATES::locked;

    // Logs the card's name text.
    void ThrowMessage();
};
