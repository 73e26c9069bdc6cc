#pragma once
// Typed assets by path (configuration assets) and templates by name. A
// registered factory makes the asset on its first Load in a world; the
// instance is shared, mutable and lives as long as that world, so every test
// world starts from fresh assets.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace engine {

class Resources {
public:
    template <class T>
    static void Register(std::string_view path, std::function<std::unique_ptr<T>()> factory);
    // Registers a default-constructed T.
    template <class T>
    static void Register(std::string_view path) {
        Register<T>(path, std::function<std::unique_ptr<T>()>([] { return std::make_unique<T>(); }));
    }
    static void Unregister(std::string_view path);

    // Null with a logged error when absent or of another type.
    template <class T>
    static T* Load(std::string_view path);
    // A template by its resource name; invalid, with a logged error, when absent.
    static Template LoadTemplate(std::string_view name);

private:
    template <class T>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    using Factory = std::function<void*()>;
    static void RegisterErased(std::string_view path, const void* type, Factory make, void (*destroy)(void*),
                               void (*name)(void*, std::string_view));
    static void* LoadErased(std::string_view path, const void* type);
};

template <class T>
void Resources::Register(std::string_view path, std::function<std::unique_ptr<T>()> factory) {
    void (*name)(void*, std::string_view) = nullptr;
    if constexpr (std::is_base_of_v<Object, T>)
        name = [](void* p, std::string_view n) { static_cast<T*>(p)->SetName(n); };
    RegisterErased(
        path, TypeKey<T>(), [f = std::move(factory)]() -> void* { return f().release(); },
        [](void* p) { delete static_cast<T*>(p); }, name);
}

template <class T>
T* Resources::Load(std::string_view path) {
    return static_cast<T*>(LoadErased(path, TypeKey<T>()));
}

}  // namespace engine
