/*
 * Points each enemy listed at a location back to that location.
 */
#include "gameplay/levels/Location.h"

#include "gameplay/enemy/Enemy.h"

namespace Vellmark {

void Location::Awake() {
    for (auto& ref : enemies)
        if (Enemy* enemy = ref.get()) enemy->location = this;
}

}  // namespace Vellmark
