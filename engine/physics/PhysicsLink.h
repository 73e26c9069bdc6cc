#pragma once
// Where a collider, rigidbody or joint stands in a physics world: the world it
// joined and its proxy there (-1 while it is out). The component reads it; only
// the physics world moves it in or out, through calls that take a key no other
// code can make, so the components open none of their members to the world.
namespace engine {

class PhysicsWorld;
struct PhysicsWorldImpl;

class PhysicsLink {
public:
    class Key {
        friend class PhysicsWorld;
        friend struct PhysicsWorldImpl;
        Key() = default;
    };

    PhysicsWorld* world() const { return world_; }
    int proxy() const { return proxy_; }
    bool inWorld() const { return world_ != nullptr && proxy_ >= 0; }

    void Join(Key, PhysicsWorld& world, int proxy) {
        world_ = &world;
        proxy_ = proxy;
    }
    // Out of the world, which it still knows (a later removal is a no-op).
    void Leave(Key) { proxy_ = -1; }
    // The world is going.
    void Forget(Key) {
        world_ = nullptr;
        proxy_ = -1;
    }

private:
    PhysicsWorld* world_ = nullptr;
    int proxy_ = -1;
};

}  // namespace engine
