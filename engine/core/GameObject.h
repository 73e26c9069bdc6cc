/*
 * Holds an object's components and answers typed lookups on it, its ancestors and its descendants.
 * Components are built in place: a static names the owner while the constructor runs, then the
 * component is stored and handed to the World, which runs its callbacks. Lookups try components in
 * the order they were added and by default pass over objects that are inactive in the hierarchy.
 * The templates at the end complete the lookups that Component declares.
 */
#pragma once
// A scene object: name, tag, layer, active flag, a Transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/MethodId.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

class World;
class MonoBehaviour;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class GameObject final : public Object {
public:
    // Created in the current world's active scene, active, at the origin (or
    // at the parent's origin).
    // TTransform: Transform or a type derived from it (the UI's rect transform).
    template <class TTransform = Transform>
    static GameObject& Create(std::string_view name = "GameObject", Transform* parent = nullptr) {
        static_assert(std::is_base_of_v<Transform, TTransform>);
        // The lambda captures nothing, so it converts to a plain function pointer and CreateWith
        // needs no template. It runs while the owner is set, which the Transform's constructor
        // relies on.
        return CreateWith(name, parent, [](GameObject&) -> std::unique_ptr<Transform> {
            return std::make_unique<TTransform>();
        });
    }
    template <class TTransform = Transform>
    static GameObject& Create(std::string_view name, GameObject& parent) {
        return Create<TTransform>(name, &parent.transform());
    }
    // First object active in the hierarchy with this name, in creation order.
    static GameObject* Find(std::string_view name);
    // Same rules as Find: inactive objects are passed over, and the result is null when nothing
    // matches or there is no current world.
    static GameObject* FindWithTag(std::string_view tag);

    ~GameObject() override;

    // The object owns the new component; the reference stays valid as more are added, since each
    // component has its own allocation.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    // Self first, then ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // Self, then descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Replaces the contents of out, so one vector can be reused between calls.
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Self first, then each ancestor up to the root.
    template <class T>
    void GetComponentsInParent(std::vector<T*>& out, bool includeInactive = false) const;

    // The Transform counts too, so a fresh object has at least one component.
    int componentCount() const { return static_cast<int>(components_.size()); }
    // The index is not checked: it must be at least 0 and below componentCount().
    Component& GetComponentAt(int index) const { return *components_[static_cast<std::size_t>(index)]; }

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_.assign(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    Scene scene() const;
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    // Calls every registered method of that name on this object's behaviours.
    // Not sent while the object is inactive, nor to an object or behaviour
    // destroyed earlier in the frame. Returns whether any was called.
    bool SendMessage(std::string_view methodName, SendMessageOptions options = SendMessageOptions::RequireReceiver);
    // Unlike the overload by name, this one is silent by default when nothing receives the
    // message.
    bool SendMessage(MethodId method, SendMessageOptions options = SendMessageOptions::DontRequireReceiver);

private:
    friend class World;
    friend class Transform;
    friend void DontDestroyOnLoad(GameObject&);
    GameObject(World& world, std::string_view name);
    static GameObject& CreateWith(std::string_view name, Transform* parent,
                                  std::unique_ptr<Transform> (*makeTransform)(GameObject&));

    template <class T>
    static T* FindIn(const GameObject& go) {
        // The first match in the order added wins when several components fit T.
        for (const auto& c : go.components_)
            if (T* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    static T* FindInChildren(const GameObject& go, bool includeInactive);
    template <class T>
    static void CollectInChildren(const GameObject& go, std::vector<T*>& out, bool includeInactive);

    void AttachComponent(Component* component);  // registers with the world, runs callbacks
    // Read by Component's constructor; null whenever no component is being built.
    static GameObject* constructingOwner_;

    World* world_;
    // Points at the Transform that components_ owns.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // scene() looks only at the root's handle, so the value in a child does not decide its scene.
    int sceneHandle_ = 0;
    std::uint32_t registryIndex_ = 0;
    bool activeSelf_ = true;
    // The flag that lookups and messages test, as opposed to activeSelf_, the object's own switch.
    // SetActive leaves its update to the World.
    bool activeInHierarchy_ = true;
    bool dontDestroyOnLoad_ = false;

    // Lets Component's constructor read constructingOwner_.
    friend class Component;
};

// Keeps the object (its root) alive across single-mode scene loads.
void DontDestroyOnLoad(GameObject& object);

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    static_assert(!std::is_base_of_v<Transform, T>, "every GameObject already has its Transform");
    // Saved because T's constructor may itself add components. If building A on X adds B to Y, the
    // owner goes X, Y, X and then back to its earlier value.
    GameObject* previous = constructingOwner_;
    constructingOwner_ = this;
    std::unique_ptr<T> made;
    try {
        made = std::make_unique<T>(std::forward<Args>(args)...);
    } catch (...) {
        // T has not been stored yet, so a throw leaves no half-built component in the list.
        constructingOwner_ = previous;
        throw;
    }
    constructingOwner_ = previous;
    // Taken before the move empties made; the component itself stays where it is.
    T& ref = *made;
    // Stored before attaching, so callbacks run by the World can already find the component
    // through GetComponent.
    components_.push_back(std::move(made));
    AttachComponent(&ref);
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    return FindIn<T>(*this);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
        const GameObject& go = t->gameObject();
        // Skips this object but keeps climbing. With an active root, a switched-off parent and its
        // child, a search from the child passes over both and still looks at the root.
        if (!includeInactive && !go.activeInHierarchy_) continue;
        if (T* found = FindIn<T>(go)) return found;
    }
    return nullptr;
}

template <class T>
T* GameObject::FindInChildren(const GameObject& go, bool includeInactive) {
    // Cuts off the whole branch, as nothing below an inactive object is active in the hierarchy.
    if (!includeInactive && !go.activeInHierarchy_) return nullptr;
    if (T* found = FindIn<T>(go)) return found;
    const Transform& t = *go.transform_;
    for (int i = 0; i < t.childCount(); ++i)
        if (T* found = FindInChildren<T>(t.GetChild(i)->gameObject(), includeInactive)) return found;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return FindInChildren<T>(*this, includeInactive);
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (const auto& c : components_)
        if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
}

template <class T>
void GameObject::CollectInChildren(const GameObject& go, std::vector<T*>& out, bool includeInactive) {
    // The same cut as in FindInChildren, so both visit the same objects in the same order.
    if (!includeInactive && !go.activeInHierarchy_) return;
    for (const auto& c : go.components_)
        if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
    const Transform& tr = *go.transform_;
    for (int i = 0; i < tr.childCount(); ++i) CollectInChildren<T>(tr.GetChild(i)->gameObject(), out, includeInactive);
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    // Cleared here and not in the recursive helper, which appends at every level and would
    // otherwise lose what it had gathered.
    out.clear();
    CollectInChildren<T>(*this, out, includeInactive);
}

template <class T>
void GameObject::GetComponentsInParent(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
        const GameObject& go = t->gameObject();
        // An inactive object adds nothing, but its ancestors are still visited.
        if (!includeInactive && !go.activeInHierarchy_) continue;
        for (const auto& c : go.components_)
            if (T* found = ComponentCast<T>(c.get())) out.push_back(found);
    }
}

// Component lookups forward to the owner.
template <class T>
T* Component::GetComponent() const {
    // These bodies need the full GameObject, which Component.h only forward declares, so code that
    // calls them must include this header.
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
void Component::GetComponents(std::vector<T*>& out) const {
    gameObject_->GetComponents<T>(out);
}
template <class T>
void Component::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    gameObject_->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace engine
