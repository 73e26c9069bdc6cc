#pragma once
// The money counter: shows the stored money and rolls to a new amount over
// 1.5 seconds (the tweening library's default easing). A roll started while
// another runs is started beside it; the newer one writes last each frame.
// `target` is the point in the counter the level-end coins fly to.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace Vellmark {

class MoneyUI : public engine::MonoBehaviour {
public:
    static constexpr float kRollSeconds = 1.5f;

    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Transform> target;

    void UpdateMoney(int moneyOld, int moneyNew);
};

}  // namespace Vellmark
