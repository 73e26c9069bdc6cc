#include "engine/core/Object.h"

namespace engine {

// Never freed: handles in statics are checked during static destruction too.
SlotMap<Object*>* ObjectTable::slots_ = new SlotMap<Object*>();

SlotId ObjectTable::Acquire(Object* object) {
    const SlotId id = slots_->Acquire();
    (*slots_)[id.index] = object;
    return id;
}

void ObjectTable::Release(SlotId id) {
    (*slots_)[id.index] = nullptr;
    slots_->Release(id.index);
}

namespace {
int g_nextInstanceId = 1;
}

Object::Object() : slot_(ObjectTable::Acquire(this)), instanceId_(g_nextInstanceId++) {}

Object::~Object() { ObjectTable::Release(slot_); }

}  // namespace engine
