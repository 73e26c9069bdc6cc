/*
 * Numbers the listed levels' objects from 1 by list position; an empty reference is skipped but
 * still uses up its number.
 */
#include "gameplay/levelflow/Levels.h"

#include <string>

#include "engine/core/GameObject.h"
#include "gameplay/levelflow/Level.h"

namespace Vellmark {

void Levels::Rename() {
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (Level* l = levels[i].get()) l->gameObject().SetName("Level " + std::to_string(i + 1));
}

}  // namespace Vellmark
