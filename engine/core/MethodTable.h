#pragma once
// A behaviour's methods callable by name: each registered under its name's
// MethodId and called by id. Registering a name again replaces its method. Two
// names whose ids collide cannot both be registered: the later one is refused,
// so a call by id never reaches a method registered under another name.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ErasedMethod.h"
#include "engine/core/MethodId.h"

namespace engine {

class MonoBehaviour;

class MethodTable {
public:
    using Method = ErasedMethod<MonoBehaviour>;

    // False when another name already holds this id.
    bool Add(MethodId id, std::string_view name, Method method);
    // The method under this id, or null. Copy it before calling: a call may register
    // more methods and move the table.
    const Method* Find(MethodId id) const;
    // The name registered under this id, or null.
    const std::string* NameOf(MethodId id) const;

private:
    struct Entry {
        MethodId id;
        std::string name;
        Method method;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
