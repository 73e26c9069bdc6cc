#include "gameplay/common/Surface.h"

#include "engine/core/GameObject.h"
#include "gameplay/enemy/Enemy.h"

namespace Vellmark {

Vellmark::Enemy* Surface::Enemy() {
    if (_isNull) return nullptr;
    if (Vellmark::Enemy* known = _enemy.get()) return known;
    // Inactive parents count too: a hit is judged on what the arrow met.
    _enemy = GetComponentInParent<Vellmark::Enemy>(true);
    if (!_enemy) _isNull = true;
    return _enemy.get();
}

void Surface::ForgetEnemy() {
    _isNull = false;
    _enemy = nullptr;
}

}  // namespace Vellmark
