/*
 * Answers a graphic's questions about its surroundings by looking up through its parents.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas* Graphic::canvas() const {
    for (Transform* t = &transform(); t != nullptr; t = t->parent()) {
        Canvas* c = t->gameObject().GetComponent<Canvas>();
        // A disabled canvas does not end the search; an enabled one further up still counts.
        if (c != nullptr && c->enabled()) return c;
    }
    return nullptr;
}

RectTransform* Graphic::rectTransform() const { return ComponentCast<RectTransform>(&transform()); }

// A colour alpha of 0.5 under groups totalling 0.5 gives 0.25.
float Graphic::effectiveAlpha() const { return color_.a * CanvasGroup::AlphaAt(transform()); }

}  // namespace engine
