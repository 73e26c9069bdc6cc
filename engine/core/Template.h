#pragma once
// Authored object templates: a builder fills a fresh root GameObject. They are
// registered by name once per process and instantiated into the current world.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Log.h"

namespace engine {

using TemplateBuilder = std::function<void(GameObject& root)>;

// A reference to a registered template (a configuration asset's field).
class Template {
public:
    Template() = default;
    bool valid() const { return entry_ != nullptr; }
    explicit operator bool() const { return valid(); }
    const std::string& name() const;
    friend bool operator==(const Template& a, const Template& b) { return a.entry_ == b.entry_; }

    struct Entry;  // registry entry (engine internal)

private:
    friend class Templates;
    explicit Template(const Entry* entry) : entry_(entry) {}
    const Entry* entry_ = nullptr;
};

class Templates {
    using RootMaker = GameObject& (*)(std::string_view name);
    static Template RegisterWithRoot(std::string_view name, TemplateBuilder builder, RootMaker makeRoot);

public:
    // Registering a name again replaces its builder; earlier references follow.
    static Template Register(std::string_view name, TemplateBuilder builder);
    // The same with a root of another transform type (a UI template's root is
    // a RectTransform).
    template <class TTransform>
    static Template Register(std::string_view name, TemplateBuilder builder) {
        return RegisterWithRoot(name, std::move(builder),
                                [](std::string_view n) -> GameObject& { return GameObject::Create<TTransform>(n); });
    }
    // Invalid when absent (nothing logged; Resources::LoadTemplate logs).
    static Template Find(std::string_view name);

    // The builder runs with callbacks held, the root is then parented (its
    // built pose becomes its pose relative to the parent), and then Awake and
    // OnEnable run if it is active in the hierarchy. Null, logged, for an
    // invalid template or a builder that threw.
    static GameObject* Instantiate(const Template& t, Transform* parent);
    static GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent);
};

inline GameObject* Instantiate(const Template& t, Transform* parent = nullptr) {
    return Templates::Instantiate(t, parent);
}
inline GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    return Templates::Instantiate(t, position, rotation, parent);
}

namespace detail {
template <class T>
T* RootComponent(GameObject* root, const Template& t) {
    if (root == nullptr) return nullptr;
    T* found = root->GetComponent<T>();
    if (found == nullptr) Debug::LogError("Instantiate: template '" + t.name() + "' has no component of the asked type");
    return found;
}
}  // namespace detail

// The instance root's T (null, logged, when the root has none).
template <class T>
T* Instantiate(const Template& t, Transform* parent = nullptr) {
    return detail::RootComponent<T>(Templates::Instantiate(t, parent), t);
}
template <class T>
T* Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    return detail::RootComponent<T>(Templates::Instantiate(t, position, rotation, parent), t);
}

}  // namespace engine
