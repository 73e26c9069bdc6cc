/*
 * Records where the object has been as timed points, oldest first. Construction and destruction
 * keep the count in the world's TrailSystem, while enabling and disabling add and remove the trail
 * there.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/TrailSystem.h"

namespace engine {

TrailRenderer::TrailRenderer() {
    points_.reserve(kMaxPoints);
    gameObject().world().Service<TrailSystem>().Count();
}

TrailRenderer::~TrailRenderer() {
    if (TrailSystem* trails = gameObject().world().FindService<TrailSystem>()) trails->Uncount();
}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return points_[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::Sample(double now) {
    // Expiry comes before the emitting check, so a trail that no longer emits still runs out. With
    // time_ 2 and now 10, a point from 7.5 goes and one from 8 stays.
    std::size_t expired = 0;
    while (expired < points_.size() && now - points_[expired].time > static_cast<double>(time_)) ++expired;
    if (expired > 0) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
    if (!emitting_) return;
    const Vector3 p = transform().position();
    // Measured from the last point kept, so slow movement adds up until it is far enough.
    if (!points_.empty() && Vector3::Distance(points_.back().position, p) < minVertexDistance_) return;
    if (points_.size() >= static_cast<std::size_t>(kMaxPoints)) points_.erase(points_.begin());
    points_.push_back({p, now});
}

void TrailRenderer::OnEnable() { gameObject().world().Service<TrailSystem>().Add(*this); }
void TrailRenderer::OnDisable() { gameObject().world().Service<TrailSystem>().Remove(*this); }

}  // namespace engine
