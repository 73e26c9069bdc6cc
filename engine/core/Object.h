#pragma once
// Base of every scene object and component. Each live Object owns a slot in a
// process-wide generation table; Ref<T> handles check that slot, so a handle
// to a destroyed object reads as null instead of dangling.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

// Slot table behind Ref<T>. Main thread only. Lives for the whole process so
// that handles held in statics stay checkable across World lifetimes.
class ObjectTable {
public:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t nextFree = 0;
    };

    static std::uint32_t Acquire(Object* object);
    static void Release(std::uint32_t index);

    static Object* Resolve(std::uint32_t index, std::uint32_t generation) {
        const Slot& s = (*slots_)[index];
        return s.generation == generation ? s.object : nullptr;
    }
    static std::uint32_t GenerationOf(std::uint32_t index) { return (*slots_)[index].generation; }

private:
    static std::vector<Slot>* slots_;
    static std::uint32_t freeHead_;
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

    std::uint32_t slotIndex() const { return slot_; }
    std::uint32_t slotGeneration() const { return ObjectTable::GenerationOf(slot_); }

protected:
    friend class World;
    friend class GameObject;
    std::string name_;
    bool destroyPending_ = false;
    bool destroying_ = false;  // inside its own destruction; re-entrant destroys are ignored

private:
    std::uint32_t slot_;
    int instanceId_;
};

// Deferred to the end of the frame (or `delay` seconds of game time later);
// the rest of the calling code still runs. A GameObject goes with its children
// and components; a Component alone is removed from its object.
void Destroy(Object* object, float delay = 0.0f);
inline void Destroy(Object& object, float delay = 0.0f) { Destroy(&object, delay); }
// At once, with OnDisable/OnDestroy. For engine code; game code uses Destroy.
// Never on an object one of whose callbacks is running: it is freed on return.
void DestroyImmediate(Object* object);

}  // namespace engine
