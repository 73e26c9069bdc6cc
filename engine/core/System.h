#pragma once
// A subsystem run by the World at one or more frame phases.
#include "engine/core/FramePhase.h"

namespace engine {

class System {
public:
    virtual ~System() = default;
    virtual void Run(FramePhase phase) = 0;
};

}  // namespace engine
