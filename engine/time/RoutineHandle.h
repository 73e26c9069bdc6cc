#pragma once
// Handle to a running timed routine. Empty or finished handles are harmless
// to stop or wait on.
#include <cstdint>

namespace engine {

class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    bool empty() const { return generation_ == 0; }
    // Still running (started and neither finished nor stopped).
    bool running() const;

    std::uint32_t index() const { return index_; }
    std::uint32_t generation() const { return generation_; }
    friend bool operator==(RoutineHandle a, RoutineHandle b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_;
    }

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
