#pragma once
// Base of game behaviours: the per-frame callbacks, methods callable by name,
// delayed calls and timed routines.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MethodId.h"
#include "engine/core/MethodTable.h"
#include "engine/time/RoutineHandle.h"

namespace engine {

class Collider;  // defined by physics
class Routine;

class MonoBehaviour : public Behaviour {
public:
    MonoBehaviour();
    ~MonoBehaviour() override;

    // --- methods callable by name -------------------------------------
    // Refused (with an error) when the name's id collides with another registered name.
    template <class T>
    void RegisterMethod(std::string_view name, void (T::*method)());
    // Calls the registered method with this id; false when there is none.
    bool CallMethod(MethodId id);
    bool HasMethod(MethodId id) const;
    std::string MethodName(MethodId id) const;

    // --- delayed calls (game time) ------------------------------------
    // Fires even while the object is inactive; dropped when it is destroyed.
    void Invoke(std::string_view methodName, float delay);
    void InvokeRepeating(std::string_view methodName, float delay, float repeatRate);
    void CancelInvoke(std::string_view methodName);
    void CancelInvoke();
    bool IsInvoking(std::string_view methodName) const;
    bool IsInvoking() const;

    // --- timed routines -----------------------------------------------
    // Runs the first step at once. Does nothing (empty handle) while the object
    // is inactive. Routines stop when the object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    // Started under a name, so that StopCoroutine(name) can stop it.
    RoutineHandle StartCoroutine(std::string_view name, Routine routine);
    void StopCoroutine(RoutineHandle handle);
    // Stops every routine of this host started under that name.
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    // --- callbacks --------------------------------------------------------
    void Awake() override {}
    void OnEnable() override {}
    void OnDisable() override {}
    void OnDestroy() override {}
    virtual void Start() {}
    // The base versions note that they were not overridden, so that the World
    // stops calling them (an override must not call them).
    virtual void FixedUpdate() { lacks_ |= kLacksFixedUpdate; }
    virtual void Update() { lacks_ |= kLacksUpdate; }
    virtual void LateUpdate() { lacks_ |= kLacksLateUpdate; }
    virtual void OnGUI() { lacks_ |= kLacksOnGUI; }
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // Root-motion hook, called by the object's Animator after each animation
    // update. Overriding it takes root motion over: the Animator moves nothing.
    virtual void OnAnimatorMove() { animatorMoveDefault_ = true; }
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    bool started() const { return started_; }
    // For the Animator: runs OnAnimatorMove; false when it is not overridden.
    bool SendAnimatorMove() {
        animatorMoveDefault_ = false;
        OnAnimatorMove();
        return !animatorMoveDefault_;
    }

private:
    friend class World;
    friend class RoutineScheduler;

    void AddMethod(std::string_view name, MethodTable::Method method);

    MethodTable methods_;
    static constexpr std::uint8_t kLacksFixedUpdate = 1, kLacksUpdate = 2, kLacksLateUpdate = 4, kLacksOnGUI = 8;

    std::uint32_t listIndex_ = 0;  // place in the World's behaviour list
    std::uint8_t lacks_ = 0;       // per-frame callbacks seen not to be overridden
    int routineCount_ = 0;          // live routines hosted here
    bool started_ = false;
    bool startQueued_ = false;
    bool animatorMoveDefault_ = false;
};

template <class T>
void MonoBehaviour::RegisterMethod(std::string_view name, void (T::*method)()) {
    static_assert(std::is_base_of_v<MonoBehaviour, T>, "RegisterMethod takes a method of a MonoBehaviour");
    AddMethod(name, MethodTable::Method::Of<T>(method));
}

}  // namespace engine
