/*
 * Registers the start scene, the game scene and the meta scenes.
 */
#include "Scenes.h"

#include "content/meta/MetaScenes.h"

namespace vellmark {

void RegisterScenes() {
    content::RegisterStartScene();
    content::RegisterGameScene();
    content::RegisterMetaScenes();
}

}  // namespace vellmark
