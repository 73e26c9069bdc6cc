/*
 * Creates scene objects, finds them by name or tag, switches them on and off and sends them
 * messages by method name. Creation builds the transform first, then hands the object to the
 * World, which owns it from then on, and only then attaches it to a parent. Activation changes and
 * component callbacks are passed on to the World.
 */
#include "engine/core/GameObject.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

GameObject* GameObject::constructingOwner_ = nullptr;

GameObject::GameObject(World& world, std::string_view name) : world_(&world) { name_.assign(name); }

GameObject::~GameObject() = default;

GameObject& GameObject::CreateWith(std::string_view name, Transform* parent,
                                   std::unique_ptr<Transform> (*makeTransform)(GameObject&)) {
    World& world = World::Require();
    std::unique_ptr<GameObject> made(new GameObject(world, name));
    GameObject& go = *made;
    // Creation can be nested inside another component's construction, so the outer owner is saved
    // and put back instead of being reset to null.
    GameObject* previous = constructingOwner_;
    constructingOwner_ = &go;
    std::unique_ptr<Transform> transform;
    try {
        transform = makeTransform(go);
    } catch (...) {
        // Without this a throwing constructor would leave the static pointing at an object that is
        // about to be freed.
        constructingOwner_ = previous;
        throw;
    }
    constructingOwner_ = previous;
    go.transform_ = transform.get();
    // The transform is stored before the object is registered, so the World never receives an
    // object without one.
    go.components_.push_back(std::move(transform));
    world.objects_.push_back(std::move(made));
    world.Register(go);
    if (parent != nullptr) {
        // A fresh object sits at the parent's origin.
        go.transform_->SetParent(parent, false);
    }
    return go;
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    if (World* w = World::Current())
        w->ForEachGameObject([&](GameObject& go) {
            // The walk goes on after a match; testing found first keeps the earliest one.
            if (found == nullptr && go.activeInHierarchy() && go.name() == name) found = &go;
        });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    if (World* w = World::Current())
        w->ForEachGameObject([&](GameObject& go) {
            if (found == nullptr && go.activeInHierarchy() && go.CompareTag(tag)) found = &go;
        });
    return found;
}

void GameObject::AttachComponent(Component* component) { world_->Attach(*component); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->RefreshActive(*this);
}

bool GameObject::SendMessage(std::string_view methodName, SendMessageOptions options) {
    // Not sent to inactive objects nor to ones going away; not a missing receiver.
    if (!activeInHierarchy_ || destroyPending_) return false;
    // The inner call is told not to require a receiver, so a miss is logged once, below, where the
    // method's name is still known.
    bool called = SendMessage(MethodId(methodName), SendMessageOptions::DontRequireReceiver);
    if (!called && options == SendMessageOptions::RequireReceiver)
        Debug::LogError("SendMessage " + std::string(methodName) + " has no receiver on '" + name_ + "'");
    return called;
}

bool GameObject::SendMessage(MethodId method, SendMessageOptions options) {
    if (!activeInHierarchy_ || destroyPending_) return false;
    bool called = false;
    Ref<GameObject> self(this);
    // By index: a receiver may add components. One that destroys this object
    // ends the message for the rest.
    for (std::size_t i = 0; i < components_.size() && self && !destroyPending_; ++i) {
        auto* b = dynamic_cast<MonoBehaviour*>(components_[i].get());
        // One receiver is enough to return true, and the remaining behaviours are still called.
        if (b != nullptr && !b->destroyPending() && b->CallMethod(method)) called = true;
    }
    if (!called && options == SendMessageOptions::RequireReceiver)
        Debug::LogError("SendMessage has no receiver on '" + name_ + "'");
    return called;
}

// A child is in its root's scene, wherever it was made.
Scene GameObject::scene() const { return world_->scenes().SceneOf(transform_->root().gameObject().sceneHandle_); }

void DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    if (&root != &object) Debug::LogWarning("DontDestroyOnLoad only works for root objects; keeping its root '" + root.name() + "'");
    root.dontDestroyOnLoad_ = true;
    // scene() reads the handle of the root, so changing it here moves the whole hierarchy under
    // that root.
    root.sceneHandle_ = SceneLoader::kDontDestroyOnLoadHandle;
}

}  // namespace engine
