/*
 * Stores the object's own transform as a RectTransform on waking; the reference is null when the
 * cast fails.
 */
#include "gameplay/hud/WarningRect.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"

namespace Vellmark {

void WarningRect::Awake() {
    rectTransform = dynamic_cast<engine::RectTransform*>(&transform());
    if (!rectTransform) engine::Debug::LogError("WarningRect '" + gameObject().name() + "' is not a UI element");
}

}  // namespace Vellmark
