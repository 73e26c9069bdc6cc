#include "engine/core/Object.h"

namespace engine {

// Slot 0 is the null slot: its object is always null, so a default Ref reads null.
std::vector<ObjectTable::Slot>* ObjectTable::slots_ = new std::vector<ObjectTable::Slot>(1);
std::uint32_t ObjectTable::freeHead_ = 0;

std::uint32_t ObjectTable::Acquire(Object* object) {
    std::vector<Slot>& slots = *slots_;
    std::uint32_t index;
    if (freeHead_ != 0) {
        index = freeHead_;
        freeHead_ = slots[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    slots[index].nextFree = 0;
    return index;
}

void ObjectTable::Release(std::uint32_t index) {
    Slot& s = (*slots_)[index];
    s.object = nullptr;
    // Every handle taken so far now mismatches; skip 0 so a wrapped counter
    // never equals a default-constructed handle's generation.
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = freeHead_;
    freeHead_ = index;
}

namespace {
int g_nextInstanceId = 1;
}

Object::Object() : slot_(ObjectTable::Acquire(this)), instanceId_(g_nextInstanceId++) {}

Object::~Object() { ObjectTable::Release(slot_); }

}  // namespace engine
