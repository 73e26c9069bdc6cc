#pragma once
// A part of a GameObject. Lookups forward to the owning object. The lifecycle
// hooks (Awake, OnEnable, OnDisable, OnDestroy) are run by the World for every
// component, so engine components (colliders, renderers) use the same rules as
// game behaviours.
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    // The owner is known during construction (AddComponent sets it first), so
    // constructors may use gameObject() and transform().
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    // Awake has run (the object has been active in the hierarchy once).
    bool awoken() const { return awoken_; }
    // Destroyed earlier in this frame, itself or with its object: later
    // callbacks of the frame skip it.
    bool goingAway() const;

protected:
    friend class World;
    friend class GameObject;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Whether this component counts as enabled for OnEnable/OnDisable. Plain
    // components are always enabled; Behaviour and others with a switch use it.
    bool enabledSelf() const { return enabledSelf_; }
    void SetEnabledSelf(bool enabled);
    // After the switch flipped, before OnEnable/OnDisable (whether or not the
    // object is active).
    virtual void OnEnabledSelfChanged() {}

    GameObject* gameObject_;
    bool enabledSelf_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not since
    bool callbacksHeld_ = false;    // made while callbacks are held
};

}  // namespace engine
