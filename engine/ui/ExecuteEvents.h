#pragma once
// Delivers a pointer event to the handlers on an object. A handler on a
// behaviour counts only while the behaviour is enabled and its object active;
// none counts once it or its object was destroyed earlier in the frame.
// An exception in a handler is logged and ends only that handler.
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class ExecuteEvents {
public:
    template <class H>
    static bool CanHandle(const GameObject& go) {
        if (!go.activeInHierarchy() || go.destroyPending()) return false;
        for (int i = 0; i < go.componentCount(); ++i)
            if (Accepts<H>(go.GetComponentAt(i))) return true;
        return false;
    }

    // The object itself or the first one above it that handles H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go != nullptr ? &go->transform() : nullptr; t != nullptr; t = t->parent())
            if (CanHandle<H>(t->gameObject())) return &t->gameObject();
        return nullptr;
    }

    // Calls every enabled H handler on the object; whether there was one.
    template <class H>
    static bool Execute(GameObject* go, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
        if (go == nullptr || !go->activeInHierarchy() || go->destroyPending()) return false;
        const Ref<GameObject> alive(go);
        bool handled = false;
        for (int i = 0; alive && i < go->componentCount(); ++i) {
            Component& c = go->GetComponentAt(i);
            if (!Accepts<H>(c)) continue;
            H* h = dynamic_cast<H*>(&c);
            handled = true;
            InvokeGuarded(&c, "pointer event", [&] { (h->*fn)(e); });
        }
        return handled;
    }

    // Execute on the first object from `go` upward that handles H; that object.
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
        GameObject* target = GetEventHandler<H>(go);
        if (target != nullptr) Execute<H>(target, e, fn);
        return target;
    }

private:
    template <class H>
    static bool Accepts(const Component& c) {
        if (c.goingAway() || dynamic_cast<const H*>(&c) == nullptr) return false;
        if (const auto* b = dynamic_cast<const Behaviour*>(&c)) return b->isActiveAndEnabled();
        return true;
    }
};

}  // namespace engine
