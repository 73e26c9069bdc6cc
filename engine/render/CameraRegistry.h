#pragma once
// The cameras of a world that are enabled on active objects, in the order
// they were enabled, and the cached main camera. A world service.
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class World;

class CameraRegistry {
public:
    explicit CameraRegistry(World& world) : world_(world) { cameras_.reserve(8); }

    void Add(Camera& camera);
    void Remove(Camera& camera);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    Camera* main();

private:
    World& world_;
    std::vector<Camera*> cameras_;
    Camera* main_ = nullptr;
    std::uint64_t mainFrame_ = 0;
    bool mainValid_ = false;
};

}  // namespace engine
