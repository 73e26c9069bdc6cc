#pragma once
// A joint ties the Rigidbody on its own object to `connectedBody` (or to its
// place in the world when there is none). The anchor and axes are in the own
// body's space; the connected side is taken from the two bodies' poses when
// the joint is made (on enable, or when a missing body appears). The two
// joined bodies do not collide with each other.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsLink.h"

namespace engine {

class Rigidbody;

class Joint : public Component {
public:
    ~Joint() override;

    Rigidbody* connectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    Vector3 anchor() const { return anchor_; }
    void SetAnchor(Vector3 a) { anchor_ = a; Changed(); }
    Vector3 axis() const { return axis_; }
    void SetAxis(Vector3 a) { axis_ = a; Changed(); }

    // --- engine ---
    enum class Kind { Hinge, Character };
    virtual Kind kind() const = 0;
    int physicsProxy() const { return link_.proxy(); }
    PhysicsLink& physicsLink() { return link_; }

protected:
    Joint() = default;
    void OnEnable() override;
    void OnDisable() override;
    void Changed();  // rebuilds the joint with the new values

private:
    PhysicsLink link_;
    Ref<Rigidbody> connected_;
    Vector3 anchor_;
    Vector3 axis_ = Vector3::right();
};

}  // namespace engine
