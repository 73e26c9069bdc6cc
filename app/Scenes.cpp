#include "Scenes.h"

namespace vellmark {

void RegisterScenes() {
    content::RegisterStartScene();
    content::RegisterGameScene();
}

}  // namespace vellmark
