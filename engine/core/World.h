#pragma once
// Owns the scene objects, scenes, clock and the frame loop. One world is
// current at a time (the newest constructed; the previous one comes back when
// it is destroyed). Tests construct their own: `engine::World world;`.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/FramePhase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "engine/platform/ApplicationListener.h"
#include "engine/time/Clock.h"

namespace engine {

class Component;
class MonoBehaviour;
class RoutineScheduler;
class DelayedCallQueue;
class SceneLoader;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current() { return current_; }
    // The current world; throws std::logic_error when there is none.
    static World& Require();

    // --- the frame --------------------------------------------------------
    void Step();
    void StepFrames(int frames);
    // Steps until `seconds` of game time have passed (at least one frame).
    // With the time scale at 0 it steps that much unscaled time instead. A
    // time that is not finite is refused (logged) and steps nothing.
    void StepSeconds(double seconds);

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }

    // Systems run at their phase in the order added; not owned. A system
    // removed while its phase runs is skipped from then on.
    void AddSystem(FramePhase phase, System* system);
    void RemoveSystem(FramePhase phase, System* system);

    // A per-world object made on first use and destroyed with the world, after
    // every scene object (so components may reach it from OnDestroy). T is
    // made from `World&` when it has such a constructor, else by default.
    template <class T>
    T& Service();
    template <class T>
    T* FindService() const;

    // Callbacks raised while held (templates being built, a scene being built)
    // run when the outermost hold ends, in creation order.
    void HoldCallbacks() { ++holdDepth_; }
    void ReleaseCallbacks();

    // --- objects ------------------------------------------------------------
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    // Live objects in creation order (including ones pending destruction).
    template <class F>
    void ForEachGameObject(F&& f) const {
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (GameObject* go = objects_[i].get(); go != nullptr && !go->destroying_) f(*go);
    }
    int gameObjectCount() const { return liveObjects_; }

    // --- application events (sent by the platform's application) ---------
    void SendApplicationFocus(bool focused);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // --- parts of the frame loop, reachable for engine code -----------------
    RoutineScheduler& routines() { return *routines_; }
    DelayedCallQueue& delayedCalls() { return *delayedCalls_; }
    SceneLoader& scenes() { return *scenes_; }
    std::uint64_t frameSerial() const { return static_cast<std::uint64_t>(clock_.frameCount()); }

private:
    friend class GameObject;
    friend class Component;
    friend class MonoBehaviour;
    friend class Transform;
    friend class SceneLoader;
    friend void Destroy(Object*, float);
    friend void DestroyImmediate(Object*);

    struct ServiceSlot {
        void* object = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    static int NextServiceTypeId();
    template <class T>
    static int ServiceTypeId() {
        static const int id = NextServiceTypeId();
        return id;
    }

    // Lifecycle.
    void Register(GameObject& go);
    void Attach(Component& component);
    void RefreshActive(GameObject& go);
    void RefreshComponent(Component& component);
    void QueueStart(MonoBehaviour& behaviour);
    void RunStarts();
    void DestroyDeferred(Object& object, float delay);
    void DestroyNow(Object& object);
    void DestroyComponentNow(Component& component);
    void DestroyGameObjectNow(GameObject& go);
    void CollectForDestruction(GameObject& go);
    void DisableObject(GameObject& go);
    void DestroyCallbacks(GameObject& go);
    void FreeObject(GameObject& go);
    void ProcessDestroys();
    void Compact();
    void DestroyAllObjects();
    // Destroys every root not kept with DontDestroyOnLoad. Objects that the
    // unload's own callbacks (OnDisable, OnDestroy) make belong to the scene
    // going away and go with it in further rounds; should they still be made
    // after kUnloadRounds, the rest is logged and moved to the incoming scene,
    // so that no object is left in a scene that is gone.
    void UnloadSceneObjects(int incomingSceneHandle);
    static constexpr int kUnloadRounds = 8;
    // Pushes handles to the object's components or children onto walk_;
    // returns where they begin.
    std::size_t PushComponents(GameObject& go);
    std::size_t PushChildren(GameObject& go);

    void RunPhase(FramePhase phase);
    template <class F>
    void ForEachUpdating(const char* callback, std::uint8_t lacksBit, F&& call);

    // Forwards the platform's focus, pause and quit notifications.
    class ApplicationRelay : public ApplicationListener {
    public:
        explicit ApplicationRelay(World& world) : world_(world) {}
        void OnApplicationFocus(bool focused) override { world_.SendApplicationFocus(focused); }
        void OnApplicationPause(bool paused) override { world_.SendApplicationPause(paused); }
        void OnApplicationQuit() override { world_.SendApplicationQuit(); }

    private:
        World& world_;
    };

    static World* current_;
    World* previous_;
    ApplicationRelay applicationRelay_{*this};

    Clock clock_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<MonoBehaviour*> behaviours_;  // creation order; null holes until compaction
    // Beside each slot of behaviours_: the per-frame callbacks its behaviour
    // does not override (MonoBehaviour::lacks_), read without touching it.
    std::vector<std::uint8_t> behaviourLacks_;
    std::vector<Ref<MonoBehaviour>> startQueue_;
    std::vector<Ref<Component>> held_;
    std::vector<Ref<Object>> pendingDestroy_;
    // Lists that activation and destruction walk while their callbacks may
    // change them, as checked handles: each walk pushes what it will visit on
    // top and pops it when done (nested walks above it), so no walk allocates
    // once the stack has grown.
    std::vector<Ref<Object>> walk_;
    struct TimedDestroy {
        Ref<Object> object;
        double due;
    };
    std::vector<TimedDestroy> timedDestroy_;
    std::array<std::vector<System*>, kFramePhaseCount> systems_;
    std::vector<ServiceSlot> services_;
    std::vector<int> serviceOrder_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<DelayedCallQueue> delayedCalls_;
    std::unique_ptr<SceneLoader> scenes_;
    int holdDepth_ = 0;
    int liveObjects_ = 0;
    bool holes_ = false;
    bool tearingDown_ = false;
};

template <class T>
T& World::Service() {
    const int id = ServiceTypeId<T>();
    if (static_cast<std::size_t>(id) >= services_.size()) services_.resize(static_cast<std::size_t>(id) + 1);
    ServiceSlot& slot = services_[static_cast<std::size_t>(id)];
    if (slot.object == nullptr) {
        T* made;
        if constexpr (std::is_constructible_v<T, World&>)
            made = new T(*this);
        else
            made = new T();
        // The constructor may have made other services: look the slot up again.
        ServiceSlot& s = services_[static_cast<std::size_t>(id)];
        s.object = made;
        s.destroy = [](void* p) { delete static_cast<T*>(p); };
        serviceOrder_.push_back(id);
        return *made;
    }
    return *static_cast<T*>(slot.object);
}

template <class T>
T* World::FindService() const {
    const int id = ServiceTypeId<T>();
    if (static_cast<std::size_t>(id) >= services_.size()) return nullptr;
    return static_cast<T*>(services_[static_cast<std::size_t>(id)].object);
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& go : objects_) {
        if (!go || go->destroying_ || (!includeInactive && !go->activeInHierarchy())) continue;
        if (T* t = go->template GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    for (const auto& go : objects_) {
        if (!go || go->destroying_ || (!includeInactive && !go->activeInHierarchy())) continue;
        for (int i = 0; i < go->componentCount(); ++i)
            if (T* t = dynamic_cast<T*>(&go->GetComponentAt(i))) out.push_back(t);
    }
}

// Among loaded objects of the current world.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    World* w = World::Current();
    return w != nullptr ? w->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
    out.clear();
    if (World* w = World::Current()) w->FindObjectsOfType<T>(out, includeInactive);
}

}  // namespace engine
