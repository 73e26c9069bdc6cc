/*
 * Builds and answers the controller's lookups: Finish derives a hash-sorted parameter table and
 * the event numbers from the public vectors, and the finders read them. Changing parameters or
 * events afterwards leaves those results stale until Finish runs again.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

namespace engine {

void AnimatorController::Finish() {
    // Starting from empty lets Finish run more than once; the loader calls it twice.
    parameterIndex_.clear();
    for (int i = 0; i < static_cast<int>(parameters.size()); ++i)
        parameterIndex_.push_back({parameters[static_cast<std::size_t>(i)].nameHash, i});
    std::sort(parameterIndex_.begin(), parameterIndex_.end(),
              [](const HashIndex& a, const HashIndex& b) { return a.hash < b.hash; });
    // Numbers run on across states and layers: two events in the first state get 0 and 1, the next
    // state's first event gets 2.
    eventCount_ = 0;
    for (auto& layer : layers)
        for (auto& state : layer.states)
            for (auto& event : state.clip.events) event.index = eventCount_++;
}

int AnimatorController::FindParameter(int nameHash) const {
    auto it = std::lower_bound(parameterIndex_.begin(), parameterIndex_.end(), nameHash,
                               [](const HashIndex& e, int h) { return e.hash < h; });
    // lower_bound stops at the first hash not less than the wanted one, so equality must still be
    // checked: searching 4 in {-5, 3, 9} lands on 9 and gives -1.
    return it != parameterIndex_.end() && it->hash == nameHash ? it->index : -1;
}

int AnimatorController::FindState(int layer, int nameHash) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<std::size_t>(layer)].states;
    for (int i = 0; i < static_cast<int>(states.size()); ++i) {
        const AnimatorState& s = states[static_cast<std::size_t>(i)];
        if (s.shortNameHash == nameHash || s.fullPathHash == nameHash) return i;
    }
    return -1;
}

int AnimatorController::behaviourCount() const {
    int n = 0;
    for (const auto& layer : layers)
        for (const auto& state : layer.states) n += static_cast<int>(state.behaviours.size());
    return n;
}

}  // namespace engine
