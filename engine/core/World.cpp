#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/CallbackGuard.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/LogEscape.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/time/DelayedCallQueue.h"
#include "engine/time/RoutineScheduler.h"

namespace engine {

World* World::current_ = nullptr;

namespace {
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}

bool Skipped(const MonoBehaviour& b) {
    const GameObject& go = b.gameObject();
    return !b.started() || !b.enabled() || !go.activeInHierarchy() || b.destroyPending() || go.destroyPending();
}
}  // namespace

int World::NextServiceTypeId() {
    static int next = 0;
    return next++;
}

World::World()
    : previous_(current_),
      routines_(std::make_unique<RoutineScheduler>(*this)),
      delayedCalls_(std::make_unique<DelayedCallQueue>(*this)),
      scenes_(std::make_unique<SceneLoader>(*this)) {
    LiveWorlds().push_back(this);
    current_ = this;
    Application::AddListener(&applicationRelay_);
}

World::~World() {
    Application::RemoveListener(&applicationRelay_);
    World* saved = current_;
    current_ = this;  // teardown callbacks see this world
    tearingDown_ = true;
    DestroyAllObjects();
    routines_->Clear();
    // Newest first. A service made by another's destructor goes in turn.
    while (!serviceOrder_.empty()) {
        const auto id = static_cast<std::size_t>(serviceOrder_.back());
        serviceOrder_.pop_back();
        void* object = services_[id].object;
        services_[id].object = nullptr;
        if (object != nullptr) services_[id].destroy(object);
    }
    auto& worlds = LiveWorlds();
    worlds.erase(std::find(worlds.begin(), worlds.end(), this));
    current_ = saved != this ? saved : (worlds.empty() ? nullptr : worlds.back());
}

World& World::Require() {
    if (current_ == nullptr) throw std::logic_error("no engine::World exists");
    return *current_;
}

// --- the frame ------------------------------------------------------------

void World::Step() {
    World* saved = current_;
    current_ = this;
    clock_.BeginFrame();
    // Application::Reset (tests) drops every listener; joining again (a no-op
    // when still listed) keeps a world made before it hearing pause and focus.
    Application::AddListener(&applicationRelay_);
    MainThreadQueue::Pump();  // task continuations posted from other threads
    RunStarts();
    while (clock_.BeginFixedStep()) {
        ForEachUpdating("FixedUpdate", MonoBehaviour::kLacksFixedUpdate, [](MonoBehaviour& b) { b.FixedUpdate(); });
        RunPhase(FramePhase::FixedStep);
        clock_.EndFixedStep();
    }
    RunPhase(FramePhase::Input);
    RunStarts();  // behaviours made during fixed steps or input still start before their first Update
    ForEachUpdating("Update", MonoBehaviour::kLacksUpdate, [](MonoBehaviour& b) { b.Update(); });
    RunPhase(FramePhase::Tweens);
    routines_->ResumeFrame();
    delayedCalls_->RunDue();
    RunPhase(FramePhase::Navigation);
    RunPhase(FramePhase::Animation);
    ForEachUpdating("LateUpdate", MonoBehaviour::kLacksLateUpdate, [](MonoBehaviour& b) { b.LateUpdate(); });
    RunPhase(FramePhase::PostLateUpdate);
    RunPhase(FramePhase::Render);
    ForEachUpdating("OnGUI", MonoBehaviour::kLacksOnGUI, [](MonoBehaviour& b) { b.OnGUI(); });
    routines_->ResumeEndOfFrame();
    ProcessDestroys();
    scenes_->RunActivation();
    RunPhase(FramePhase::FrameEnd);
    Compact();
    current_ = saved;
}

void World::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void World::StepSeconds(double seconds) {
    if (!std::isfinite(seconds)) {  // infinity would never be reached
        Debug::LogError("World.StepSeconds: the time to step must be a finite number");
        return;
    }
    const bool scaled = clock_.timeScale() > 0.0;
    const double start = scaled ? clock_.time() : clock_.unscaledTime();
    do {
        Step();
    } while ((scaled ? clock_.time() : clock_.unscaledTime()) - start < seconds - 1e-9);
}

template <class F>
void World::ForEachUpdating(const char* callback, std::uint8_t lacksBit, F&& call) {
    // Behaviours added during the pass first update next frame.
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if ((behaviourLacks_[i] & lacksBit) != 0) continue;
        MonoBehaviour* b = behaviours_[i];
        if (b == nullptr || Skipped(*b)) continue;
        // Named by its slot again afterwards: the call may have destroyed it.
        InvokeGuardedAt([&] { return DescribeCallbackPlace(behaviours_[i], callback); }, [&] { call(*b); });
        if (behaviours_[i] == b) behaviourLacks_[i] = b->lacks_;
    }
}

void World::AddSystem(FramePhase phase, System* system) {
    auto& list = systems_[static_cast<std::size_t>(phase)];
    if (system == nullptr || std::find(list.begin(), list.end(), system) != list.end()) return;
    list.push_back(system);
}

void World::RemoveSystem(FramePhase phase, System* system) {
    auto& list = systems_[static_cast<std::size_t>(phase)];
    auto it = std::find(list.begin(), list.end(), system);
    if (it != list.end()) *it = nullptr;  // compacted after the phase runs
}

void World::RunPhase(FramePhase phase) {
    auto& list = systems_[static_cast<std::size_t>(phase)];
    bool removed = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        System* s = list[i];
        if (s == nullptr) {
            removed = true;
            continue;
        }
        InvokeGuarded(nullptr, "System.Run", [&] { s->Run(phase); });
    }
    if (removed) std::erase(list, nullptr);
}

// --- lifecycle ----------------------------------------------------------------

void World::Register(GameObject& go) {
    go.registryIndex_ = static_cast<std::uint32_t>(objects_.size() - 1);
    go.sceneHandle_ = scenes_->activeScene().handle;
    ++liveObjects_;
    Attach(go.transform());
}

void World::Attach(Component& c) {
    if (auto* b = ComponentCast<MonoBehaviour>(&c)) {
        b->listIndex_ = static_cast<std::uint32_t>(behaviours_.size());
        behaviours_.push_back(b);
        behaviourLacks_.push_back(b->lacks_);
    }
    if (holdDepth_ > 0) {
        c.callbacksHeld_ = true;
        held_.emplace_back(c);
        return;
    }
    RefreshComponent(c);
}

void World::ReleaseCallbacks() {
    if (holdDepth_ == 0 || --holdDepth_ > 0) return;
    std::vector<Ref<Component>> batch;
    batch.swap(held_);
    // Clear every hold first: a callback of an earlier component may
    // activate a later one, which then runs its callbacks at once.
    for (auto& ref : batch)
        if (Component* c = ref.get()) c->callbacksHeld_ = false;
    for (auto& ref : batch)
        if (Component* c = ref.get()) RefreshComponent(*c);
    batch.clear();
    if (held_.empty()) held_.swap(batch);  // keep the capacity
}

std::size_t World::PushComponents(GameObject& go) {
    const std::size_t base = walk_.size();
    for (const auto& c : go.components_) walk_.emplace_back(c.get());
    return base;
}

std::size_t World::PushChildren(GameObject& go) {
    const std::size_t base = walk_.size();
    for (Transform* child : go.transform_->children_) walk_.emplace_back(&child->gameObject());
    return base;
}

void World::RefreshActive(GameObject& go) {
    if (go.destroying_) return;
    const Transform* parent = go.transform_->parent();
    const bool want = go.activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
    if (want == go.activeInHierarchy_) return;  // then its children are unchanged too
    go.activeInHierarchy_ = want;
    Ref<GameObject> self(go);
    // Callbacks may add, destroy or move components and children: walk the
    // lists as they were, skip what is gone, and let each refresh compare
    // against the state as it is now (a callback may have flipped it again).
    const std::size_t components = PushComponents(go);
    const std::size_t componentsEnd = walk_.size();
    for (std::size_t i = components; i < componentsEnd && self; ++i)
        if (auto* c = static_cast<Component*>(walk_[i].get())) RefreshComponent(*c);
    walk_.resize(components);
    if (!self) return;
    // Read again: an OnDisable that activated the object again started routines
    // in its OnEnable that must live.
    if (!go.activeInHierarchy_) routines_->StopAllOnObject(go);
    // A child moved elsewhere was refreshed by the move; one moved here too.
    const std::size_t children = PushChildren(go);
    const std::size_t childrenEnd = walk_.size();
    for (std::size_t i = children; i < childrenEnd && self; ++i) {
        auto* child = static_cast<GameObject*>(walk_[i].get());
        if (child != nullptr && child->transform_->parent_ == go.transform_) RefreshActive(*child);
    }
    walk_.resize(children);
}

void World::RefreshComponent(Component& c) {
    GameObject& go = *c.gameObject_;
    // A component added to an object that is being destroyed gets no callbacks.
    if (c.callbacksHeld_ || c.destroying_ || go.destroying_) return;
    Ref<Component> self(c);
    if (go.activeInHierarchy_ && !c.awoken_) {
        c.awoken_ = true;
        InvokeGuarded(&c, "Awake", [&] { c.Awake(); });
        if (!self) return;
    }
    // Destroyed in Awake: no OnEnable and no Start.
    const bool want = go.activeInHierarchy_ && c.enabledSelf_ && !c.destroyPending_ && !go.destroyPending_;
    if (want && !c.enableDelivered_) {
        c.enableDelivered_ = true;
        InvokeGuarded(&c, "OnEnable", [&] { c.OnEnable(); });
        if (!self) return;
        if (auto* b = dynamic_cast<MonoBehaviour*>(&c)) QueueStart(*b);
    } else if (!want && c.enableDelivered_) {
        c.enableDelivered_ = false;
        InvokeGuarded(&c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void World::QueueStart(MonoBehaviour& b) {
    if (b.started_ || b.startQueued_) return;
    b.startQueued_ = true;
    startQueue_.emplace_back(b);
}

void World::RunStarts() {
    const std::size_t n = startQueue_.size();
    if (n == 0) return;
    for (std::size_t i = 0; i < n; ++i) {
        MonoBehaviour* b = startQueue_[i].get();
        if (b == nullptr || b->started_) continue;
        b->startQueued_ = false;
        // Disabled since it was queued: queued again at its next OnEnable.
        if (!b->isActiveAndEnabled() || b->destroyPending_ || b->gameObject_->destroyPending_) continue;
        b->started_ = true;
        InvokeGuarded(b, "Start", [&] { b->Start(); });
    }
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(n));
}

// --- destruction --------------------------------------------------------------


void World::DestroyDeferred(Object& object, float delay) {
    if (object.destroyPending_ || object.destroying_) return;
    if (dynamic_cast<Transform*>(&object) != nullptr) {
        Debug::LogError("Destroying a Transform is not allowed; destroy its GameObject instead ('" +
                        static_cast<Transform&>(object).gameObject().name() + "')");
        return;
    }
    // As for delayed calls: NaN would be read as "now" and infinity never comes, so a delay
    // that is not a finite number is the caller's fault, refused rather than guessed at.
    if (!std::isfinite(delay)) {
        Debug::LogError("Destroy " + QuoteForLog(object.name()) +
                        ": the delay must be a finite number; the object is not destroyed");
        return;
    }
    if (delay > 0.0f) {
        timedDestroy_.push_back({Ref<Object>(object), clock_.time() + delay});
        return;
    }
    object.destroyPending_ = true;
    pendingDestroy_.emplace_back(object);
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        // Each child is listed too: one detached before the end of the frame still
        // goes, rather than staying marked as going for good. Attached, it goes with
        // its parent and its entry reads null.
        struct Mark {
            static void Tree(GameObject& g, std::vector<Ref<Object>>& list) {
                for (Transform* child : g.transform().children_) {
                    GameObject& c = child->gameObject();
                    if (!c.destroyPending_) {
                        c.destroyPending_ = true;
                        list.emplace_back(c);
                    }
                    Tree(c, list);
                }
            }
        };
        Mark::Tree(*go, pendingDestroy_);
    }
}

void World::ProcessDestroys() {
    if (!timedDestroy_.empty()) {
        const double now = clock_.time();
        for (std::size_t i = 0; i < timedDestroy_.size();) {
            Object* o = timedDestroy_[i].object.get();
            if (o == nullptr || timedDestroy_[i].due <= now) {
                timedDestroy_.erase(timedDestroy_.begin() + static_cast<std::ptrdiff_t>(i));
                if (o != nullptr) DestroyDeferred(*o, 0.0f);
            } else {
                ++i;
            }
        }
    }
    // Destroys asked for from OnDestroy run in this same pass.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i)
        if (Object* o = pendingDestroy_[i].get()) DestroyNow(*o);
    pendingDestroy_.clear();
}

void World::DestroyNow(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object))
        DestroyGameObjectNow(*go);
    else if (auto* c = dynamic_cast<Component*>(&object))
        DestroyComponentNow(*c);
    else
        Debug::LogWarning("Destroy: '" + object.name() + "' is not a scene object");
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroying_ || c.gameObject_->destroying_) return;
    if (dynamic_cast<Transform*>(&c) != nullptr) {
        Debug::LogError("Destroying a Transform is not allowed");
        return;
    }
    c.destroying_ = true;
    c.destroyPending_ = true;
    if (c.enableDelivered_) {
        c.enableDelivered_ = false;
        InvokeGuarded(&c, "OnDisable", [&] { c.OnDisable(); });
    }
    auto* b = dynamic_cast<MonoBehaviour*>(&c);
    if (b != nullptr) routines_->StopAllHostedBy(*b);
    if (c.awoken_) InvokeGuarded(&c, "OnDestroy", [&] { c.OnDestroy(); });
    if (b != nullptr) {
        behaviours_[b->listIndex_] = nullptr;
        holes_ = true;
    }
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::DestroyGameObjectNow(GameObject& go) {
    if (go.destroying_) return;
    // What goes is the tree as it is now, parents before children; each of
    // them gets every callback once, wherever the callbacks move it, and
    // nothing can join it (Transform::SetParent refuses a parent that is being
    // destroyed). Another destruction running already owns its own objects.
    const std::size_t base = walk_.size();
    CollectForDestruction(go);
    const std::size_t end = walk_.size();
    for (std::size_t i = base; i < end; ++i)
        if (auto* g = static_cast<GameObject*>(walk_[i].get())) DisableObject(*g);
    for (std::size_t i = base; i < end; ++i)
        if (auto* g = static_cast<GameObject*>(walk_[i].get())) DestroyCallbacks(*g);
    // Children before their parents.
    for (std::size_t i = end; i-- > base;)
        if (auto* g = static_cast<GameObject*>(walk_[i].get())) FreeObject(*g);
    walk_.resize(base);
}

void World::CollectForDestruction(GameObject& go) {
    go.destroying_ = true;
    go.destroyPending_ = true;
    walk_.emplace_back(go);
    for (Transform* child : go.transform_->children_)
        if (!child->gameObject().destroying_) CollectForDestruction(child->gameObject());
}

void World::DisableObject(GameObject& go) {
    // Only added to while it is being destroyed: components added now get no
    // callbacks, and a component of it cannot be destroyed on its own.
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (!c.enableDelivered_) continue;
        c.enableDelivered_ = false;
        InvokeGuarded(&c, "OnDisable", [&] { c.OnDisable(); });
    }
    routines_->StopAllOnObject(go);
}

void World::DestroyCallbacks(GameObject& go) {
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        c.destroying_ = true;
        if (c.awoken_) InvokeGuarded(&c, "OnDestroy", [&] { c.OnDestroy(); });
    }
}

void World::FreeObject(GameObject& go) {
    // Routines started from OnDisable/OnDestroy die here too.
    routines_->StopAllOnObject(go);
    Transform& t = *go.transform_;
    // Its own children went before it; any left belong to another destruction
    // (moved here from it) and are only let go of.
    for (Transform* child : t.children_) {
        child->DropPose();
        child->parent_ = nullptr;
    }
    t.children_.clear();
    if (t.parent_ != nullptr) t.parent_->RemoveChild(&t);
    t.parent_ = nullptr;
    Transform::NoteHierarchyChanged();
    for (auto& c : go.components_)
        if (auto* b = dynamic_cast<MonoBehaviour*>(c.get())) behaviours_[b->listIndex_] = nullptr;
    // Components go in reverse order of adding; the Transform last.
    while (go.components_.size() > 1) go.components_.pop_back();
    --liveObjects_;
    holes_ = true;
    objects_[go.registryIndex_].reset();
}

void World::Compact() {
    if (!holes_) return;
    holes_ = false;
    std::size_t w = 0;
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        if (MonoBehaviour* b = behaviours_[i]) {
            b->listIndex_ = static_cast<std::uint32_t>(w);
            behaviourLacks_[w] = behaviourLacks_[i];
            behaviours_[w++] = b;
        }
    }
    behaviours_.resize(w);
    behaviourLacks_.resize(w);
    w = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i]) {
            objects_[i]->registryIndex_ = static_cast<std::uint32_t>(w);
            if (w != i) objects_[w] = std::move(objects_[i]);
            ++w;
        }
    }
    objects_.resize(w);
}

void World::UnloadSceneObjects(int incomingSceneHandle) {
    auto unloads = [](const GameObject& go) {
        return !go.destroying_ && go.transform_->parent_ == nullptr && !go.dontDestroyOnLoad_;
    };
    for (int round = 0; round < kUnloadRounds; ++round) {
        bool any = false;
        const std::size_t n = objects_.size();
        for (std::size_t i = 0; i < n; ++i) {
            GameObject* go = objects_[i].get();
            if (go == nullptr || !unloads(*go)) continue;
            any = true;
            DestroyGameObjectNow(*go);
        }
        // OnDestroy of an unloaded object may have destroyed a surviving one: this
        // is still the end of the frame, so it goes now rather than being forgotten.
        for (std::size_t i = 0; i < pendingDestroy_.size(); ++i)
            if (Object* o = pendingDestroy_[i].get()) DestroyNow(*o);
        pendingDestroy_.clear();
        if (!any) return;
    }
    int left = 0;
    for (const auto& go : objects_)
        if (go && unloads(*go)) {
            go->sceneHandle_ = incomingSceneHandle;
            ++left;
        }
    if (left > 0)
        Debug::LogError("Scene unload: " + std::to_string(left) +
                        " objects were still being made by OnDisable/OnDestroy after " + std::to_string(kUnloadRounds) +
                        " rounds; they stay, in the scene being loaded");
}

void World::DestroyAllObjects() {
    // Objects made by teardown callbacks go too, within reason.
    for (int round = 0; round < 8 && liveObjects_ > 0; ++round) {
        const std::size_t n = objects_.size();
        for (std::size_t i = 0; i < n; ++i) {
            GameObject* go = objects_[i].get();
            if (go != nullptr && !go->destroying_ && go->transform_->parent_ == nullptr) DestroyGameObjectNow(*go);
        }
    }
    pendingDestroy_.clear();
    timedDestroy_.clear();
    startQueue_.clear();
    held_.clear();
    objects_.clear();
    behaviours_.clear();
    behaviourLacks_.clear();
}

// --- application events -----------------------------------------------------

namespace {
template <class F>
void SendToAwake(std::vector<MonoBehaviour*>& list, const char* callback, F&& call) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        MonoBehaviour* b = list[i];
        if (b == nullptr || !b->awoken() || !b->gameObject().activeInHierarchy() || b->goingAway()) continue;
        InvokeGuarded(b, callback, [&] { call(*b); });
    }
}
}  // namespace

void World::SendApplicationFocus(bool focused) {
    SendToAwake(behaviours_, "OnApplicationFocus", [&](MonoBehaviour& b) { b.OnApplicationFocus(focused); });
}
void World::SendApplicationPause(bool paused) {
    SendToAwake(behaviours_, "OnApplicationPause", [&](MonoBehaviour& b) { b.OnApplicationPause(paused); });
}
void World::SendApplicationQuit() {
    SendToAwake(behaviours_, "OnApplicationQuit", [](MonoBehaviour& b) { b.OnApplicationQuit(); });
}

// --- free functions -----------------------------------------------------------

namespace {
// The world an object lives in; other objects (assets) fall back to the current one.
World* WorldOf(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) return &go->world();
    if (auto* c = dynamic_cast<Component*>(&object)) return &c->gameObject().world();
    return World::Current();
}
}  // namespace

void Destroy(Object* object, float delay) {
    if (object == nullptr) return;
    if (World* w = WorldOf(*object)) w->DestroyDeferred(*object, delay);
}

void DestroyImmediate(Object* object) {
    if (object == nullptr) return;
    if (World* w = WorldOf(*object)) w->DestroyNow(*object);
}

}  // namespace engine
