/*
 * Methods sit in a flat list that a linear search matches by hash; each id appears once, since Add
 * either replaces the entry already holding it or refuses the newcomer.
 */
#include "engine/core/MethodTable.h"

namespace engine {

bool MethodTable::Add(MethodId id, std::string_view name, Method method) {
    for (Entry& e : entries_) {
        if (!(e.id == id)) continue;
        // Equal hash but different text is a collision: the earlier entry stays untouched.
        if (e.name != name) return false;
        e.method = method;
        return true;
    }
    entries_.push_back(Entry{id, std::string(name), method});
    return true;
}

const MethodTable::Method* MethodTable::Find(MethodId id) const {
    for (const Entry& e : entries_)
        if (e.id == id) return &e.method;
    return nullptr;
}

const std::string* MethodTable::NameOf(MethodId id) const {
    for (const Entry& e : entries_)
        if (e.id == id) return &e.name;
    return nullptr;
}

}  // namespace engine
