/*
 * Stores named object builders for the whole process and runs them to make instances in the
 * current world. A Template is a pointer to its registry entry, so registering a name again
 * changes what existing references build. Instantiate makes a root, runs the builder on it,
 * parents it and only then releases callbacks.
 */
#include "engine/core/Template.h"

#include <deque>

#include "engine/core/CallbackGuard.h"
#include "engine/core/World.h"

namespace engine {

struct Template::Entry {
    std::string name;
    TemplateBuilder builder;
    GameObject& (*makeRoot)(std::string_view name) = nullptr;  // null: a plain Transform root
};

namespace {
// A deque keeps entries in place, so Template references stay valid.
std::deque<Template::Entry>& Entries() {
    static std::deque<Template::Entry> entries;
    return entries;
}
// Lets name() return a reference even for a Template that points to no entry.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}
}  // namespace

const std::string& Template::name() const { return entry_ != nullptr ? entry_->name : EmptyName(); }

Template Templates::Register(std::string_view name, TemplateBuilder builder) {
    return RegisterWithRoot(name, std::move(builder), nullptr);
}

Template Templates::RegisterWithRoot(std::string_view name, TemplateBuilder builder, RootMaker makeRoot) {
    for (auto& e : Entries())
        if (e.name == name) {
            // Overwritten in place: the entry's address is what Template holds and compares.
            e.builder = std::move(builder);
            e.makeRoot = makeRoot;
            return Template(&e);
        }
    Entries().push_back({std::string(name), std::move(builder), makeRoot});
    return Template(&Entries().back());
}

Template Templates::Find(std::string_view name) {
    for (auto& e : Entries())
        if (e.name == name) return Template(&e);
    return Template();
}

GameObject* Templates::Instantiate(const Template& t, Transform* parent) {
    if (!t.valid()) {
        Debug::LogError("Instantiate: the template is missing");
        return nullptr;
    }
    World& world = World::Require();
    world.HoldCallbacks();
    GameObject& root = t.entry_->makeRoot != nullptr ? t.entry_->makeRoot(t.name()) : GameObject::Create(t.name());
    // A checked handle, because the builder may destroy the root; it is tested again before
    // parenting.
    Ref<GameObject> made(root);
    // Copy: the builder may register templates.
    TemplateBuilder builder = t.entry_->builder;
    const bool built = InvokeGuarded(nullptr, "building template", t.name(), [&] { builder(root); });
    if (!built) {
        // A half-built object is destroyed while callbacks are still held, before the release
        // below.
        DestroyImmediate(made.get());
        world.ReleaseCallbacks();
        return nullptr;
    }
    if (parent != nullptr && made) made->transform().SetParent(parent, false);
    world.ReleaseCallbacks();
    return made.get();
}

GameObject* Templates::Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!t.valid()) {
        Debug::LogError("Instantiate: the template is missing");
        return nullptr;
    }
    World& world = World::Require();
    // This hold wraps the one in the nested call, so the pose is set before the last release.
    world.HoldCallbacks();
    GameObject* root = Instantiate(t, parent);
    if (root != nullptr) root->transform().SetPositionAndRotation(position, rotation);
    world.ReleaseCallbacks();
    return root;
}

}  // namespace engine
