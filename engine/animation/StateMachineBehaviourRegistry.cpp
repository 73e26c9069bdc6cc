/*
 * Keeps a process-wide map from behaviour name to factory function and creates instances from it.
 */
#include "engine/animation/StateMachineBehaviourRegistry.h"

#include <map>
#include <string>

namespace engine {
namespace {

std::map<std::string, StateMachineBehaviourRegistry::Factory, std::less<>>& Factories() {
    // Built on first use, so registering from another file's static initialiser works whatever the
    // order.
    static std::map<std::string, StateMachineBehaviourRegistry::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

void StateMachineBehaviourRegistry::Register(std::string_view name, Factory factory) {
    Factories()[std::string(name)] = factory;
}

void StateMachineBehaviourRegistry::Unregister(std::string_view name) {
    auto& f = Factories();
    // std::less<> lets find take the string_view without building a std::string.
    if (auto it = f.find(name); it != f.end()) f.erase(it);
}

bool StateMachineBehaviourRegistry::Contains(std::string_view name) { return Factories().find(name) != Factories().end(); }

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourRegistry::Create(std::string_view name) {
    auto& f = Factories();
    auto it = f.find(name);
    // A name registered with a null factory also gives null.
    return it != f.end() && it->second != nullptr ? it->second() : nullptr;
}

}  // namespace engine
