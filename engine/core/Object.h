#pragma once
// Base of every scene object and component. Each live Object owns a slot in a
// process-wide generation table; Ref<T> handles check that slot, so a handle
// to a destroyed object reads as null instead of dangling.
#include <cstdint>
#include <string>
#include <string_view>
#include "engine/core/SlotMap.h"

namespace engine {

class Object;

// Slot table behind Ref<T>. Main thread only. Lives for the whole process so
// that handles held in statics stay checkable across World lifetimes.
class ObjectTable {
public:
    static SlotId Acquire(Object* object);
    static void Release(SlotId id);

    static Object* Resolve(SlotId id) {
        Object* const* o = slots_->Find(id);
        return o != nullptr ? *o : nullptr;
    }

private:
    static SlotMap<Object*>* slots_;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    virtual void SetName(std::string_view name) { name_.assign(name); }
    // Unique among live objects; never reused while the process runs.
    int GetInstanceID() const { return instanceId_; }

    // Set by Destroy: the object goes at the end of the frame and later
    // callbacks of this frame skip it.
    bool destroyPending() const { return destroyPending_; }

    // The slot a Ref to this object names.
    SlotId slotId() const { return slot_; }

protected:
    friend class World;
    friend class GameObject;
    std::string name_;
    bool destroyPending_ = false;
    bool destroying_ = false;  // inside its own destruction; re-entrant destroys are ignored

private:
    SlotId slot_;
    int instanceId_;
};

// Deferred to the end of the frame (or `delay` seconds of game time later);
// the rest of the calling code still runs. A GameObject goes with its children
// and components; a Component alone is removed from its object. A delay that is not a
// finite number is a logged error, and nothing is destroyed.
void Destroy(Object* object, float delay = 0.0f);
inline void Destroy(Object& object, float delay = 0.0f) { Destroy(&object, delay); }
// At once, with OnDisable/OnDestroy. For engine code; game code uses Destroy.
// Never on an object one of whose callbacks is running: it is freed on return.
void DestroyImmediate(Object* object);

}  // namespace engine
