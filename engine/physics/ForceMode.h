#pragma once
// How Rigidbody::AddForce/AddTorque interpret their vector.
namespace engine {

enum class ForceMode {
    Force,           // continuous, mass-dependent: applied over the next fixed step
    Acceleration,    // continuous, mass-independent
    Impulse,         // instant, mass-dependent: velocity += f / mass
    VelocityChange,  // instant, mass-independent: velocity += f
};

}  // namespace engine
