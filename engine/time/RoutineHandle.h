#pragma once
// Handle to a running timed routine. Empty or finished handles are harmless
// to stop or wait on.
#include <cstdint>

#include "engine/core/SlotMap.h"

namespace engine {

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(SlotId id) : id_(id) {}

    bool empty() const { return id_.empty(); }
    // Still running (started and neither finished nor stopped).
    bool running() const;

    SlotId id() const { return id_; }
    std::uint32_t index() const { return id_.index; }
    std::uint32_t generation() const { return id_.generation; }
    friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id_ == b.id_; }

private:
    SlotId id_;
};

}  // namespace engine
