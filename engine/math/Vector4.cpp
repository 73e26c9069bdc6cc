/*
 * Normalizing and stepping toward a target run through the templates shared with the shorter
 * vectors; Distance needs just magnitude().
 */
#include "engine/math/Vector4.h"

#include "engine/math/VectorOps.h"

namespace engine {

Vector4 Vector4::normalized() const { return vector_ops::Normalized(*this); }
float Vector4::Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

}  // namespace engine
