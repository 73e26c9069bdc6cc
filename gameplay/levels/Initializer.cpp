/*
 * Creates the game manager on Awake and then destroys its own object, even if the template is
 * unset.
 */
#include "gameplay/levels/Initializer.h"

#include "engine/platform/Log.h"

namespace Vellmark {

void Initializer::Awake() {
    if (gameManager) {
        engine::Instantiate(gameManager);
    } else {
        engine::Debug::LogError("Initializer: no game manager template");
    }
    engine::Destroy(gameObject());
}

}  // namespace Vellmark
