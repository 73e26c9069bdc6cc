#pragma once
// The weapon-progress bar shown between a win and the next level: it appears
// at progress1 per cent, starts rising 1 second later, reaches progress2 after
// 1 more second (in-out sine), hides 0.5 seconds after that and raises
// InitLevel. Display only: nothing is unlocked. Inactive otherwise.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Vellmark {

class NEW_WEAPON_PROGRESS : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> unlockText;
    engine::Ref<engine::Image> unlockImage;
    float progress1 = 0.0f;
    float progress2 = 0.0f;

    NEW_WEAPON_PROGRESS();

    void SetProgress(float progress1, float progress2);
    void StartProgress();
    void EndProgress();

private:
    // "<p truncated>%" and the fill p / 100.
    void Show(float progress);
};

}  // namespace Vellmark
