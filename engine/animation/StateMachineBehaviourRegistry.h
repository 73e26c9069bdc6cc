#pragma once
// Behaviour types by name, as controllers refer to them. The game registers
// its types once at start-up: StateMachineBehaviourRegistry::Register<LayerWeigh>("LayerWeigh").
#include <memory>
#include <string_view>

#include "engine/animation/StateMachineBehaviour.h"

namespace engine {

class StateMachineBehaviourRegistry {
public:
    using Factory = std::unique_ptr<StateMachineBehaviour> (*)();

    // Registering a name again replaces its factory.
    static void Register(std::string_view name, Factory factory);
    template <class T>
    static void Register(std::string_view name) {
        Register(name, []() -> std::unique_ptr<StateMachineBehaviour> { return std::make_unique<T>(); });
    }
    static void Unregister(std::string_view name);
    static bool Contains(std::string_view name);
    // Null for a name not registered.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view name);
};

}  // namespace engine
