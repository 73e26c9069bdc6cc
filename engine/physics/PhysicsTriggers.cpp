// Trigger overlaps: found from Bullet's contact manifolds after each step,
// compared with the previous step's, and sent to the behaviours of both sides.
#include <algorithm>

#include "engine/core/CallbackGuard.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

std::uint64_t Key(int trigger, int other) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(trigger)) << 32) |
           static_cast<std::uint32_t>(other);
}
int TriggerOf(std::uint64_t key) { return static_cast<int>(key >> 32); }
int OtherOf(std::uint64_t key) { return static_cast<int>(key & 0xffffffffu); }

const char* NameOf(TriggerEvent::Type type) {
    switch (type) {
        case TriggerEvent::Type::Enter: return "OnTriggerEnter";
        case TriggerEvent::Type::Stay: return "OnTriggerStay";
        case TriggerEvent::Type::Exit: return "OnTriggerExit";
    }
    return "OnTrigger";
}

// Every MonoBehaviour of the object, disabled ones included (trigger messages
// reach disabled behaviours too), while the object is active and not being destroyed.
void CallOn(GameObject& object, TriggerEvent::Type type, const Ref<Collider>& other) {
    Ref<GameObject> go(object);
    for (int i = 0; go && i < go->componentCount(); ++i) {
        auto* mb = ComponentCast<MonoBehaviour>(&go->GetComponentAt(i));
        if (mb == nullptr || mb->destroyPending()) continue;
        Collider* o = other.get();
        if (o == nullptr) return;
        InvokeGuarded(mb, NameOf(type), [&] {
            switch (type) {
                case TriggerEvent::Type::Enter: mb->OnTriggerEnter(*o); break;
                case TriggerEvent::Type::Stay: mb->OnTriggerStay(*o); break;
                case TriggerEvent::Type::Exit: mb->OnTriggerExit(*o); break;
            }
        });
    }
}

bool IsTrigger(const btCollisionObject* o) {
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    return proxy != nullptr && (proxy->m_collisionFilterGroup & physics_group::kTrigger) != 0;
}

bool Receives(const GameObject& go) { return go.activeInHierarchy() && !go.destroyPending(); }

}  // namespace

void PhysicsWorldImpl::ClearTriggerContacts() {
    // Kept contact points go stale as a shape moves deep inside a volume (the
    // normal of an old point can face the far side), so trigger pairs start
    // each step empty and hold only what this step's tests find.
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if ((IsTrigger(m->getBody0()) || IsTrigger(m->getBody1())) && !Unchanged(m->getBody0(), m->getBody1()))
            m->clearManifold();
    }
}

bool PhysicsWorldImpl::Unchanged(const btCollisionObject* a, const btCollisionObject* b) const {
    auto still = [this](const btCollisionObject* o) {
        if (o->getUserIndex2() != static_cast<int>(ProxyKind::Collider)) return false;
        const auto id = static_cast<std::size_t>(o->getUserIndex());
        if (id >= colliders.size()) return false;
        const ColliderProxy& p = colliders[id];
        return p.body < 0 && p.movedStep < stepIndex;
    };
    return still(a) && still(b);
}

void PhysicsWorldImpl::MakeTriggerRoom() {
    const std::size_t room = kPairsPerTrigger * triggersInWorld;
    if (pairs.capacity() >= room && newPairs.capacity() >= room) return;
    pairs.reserve(room);
    newPairs.reserve(room);
    // A step sends an exit for each pair that ended, a stay for each that
    // goes on and an enter and a stay for each new one.
    events.reserve(3 * room);
}

void PhysicsWorldImpl::FindTriggerPairs() {
    newPairs.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        const bool triggerA = IsTrigger(a);
        const bool triggerB = IsTrigger(b);
        if (!triggerA && !triggerB) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > 0) continue;  // near, not touching
            const int idA = ColliderIdOf(a, pt.m_index0);
            const int idB = ColliderIdOf(b, pt.m_index1);
            if (idA < 0 || idB < 0) continue;
            if (triggerA && !colliders[static_cast<std::size_t>(idB)].trigger) newPairs.push_back(Key(idA, idB));
            if (triggerB && !colliders[static_cast<std::size_t>(idA)].trigger) newPairs.push_back(Key(idB, idA));
        }
    }
    std::sort(newPairs.begin(), newPairs.end());
    newPairs.erase(std::unique(newPairs.begin(), newPairs.end()), newPairs.end());

    events.clear();
    auto event = [this](TriggerEvent::Type type, std::uint64_t key) {
        events.push_back(TriggerEvent{type, colliders[static_cast<std::size_t>(TriggerOf(key))].ref,
                                      colliders[static_cast<std::size_t>(OtherOf(key))].ref});
    };
    std::size_t i = 0, j = 0;
    while (i < pairs.size() || j < newPairs.size()) {
        if (j == newPairs.size() || (i < pairs.size() && pairs[i] < newPairs[j])) {
            event(TriggerEvent::Type::Exit, pairs[i++]);
        } else if (i == pairs.size() || newPairs[j] < pairs[i]) {
            event(TriggerEvent::Type::Enter, newPairs[j]);
            event(TriggerEvent::Type::Stay, newPairs[j++]);
        } else {
            event(TriggerEvent::Type::Stay, newPairs[j++]);
            ++i;
        }
    }
    pairs.swap(newPairs);
}

void PhysicsWorldImpl::EndPairsOf(int colliderId, std::vector<TriggerEvent>& out) {
    auto ends = [colliderId](std::uint64_t key) { return TriggerOf(key) == colliderId || OtherOf(key) == colliderId; };
    for (std::uint64_t key : pairs)
        if (ends(key))
            out.push_back(TriggerEvent{TriggerEvent::Type::Exit, colliders[static_cast<std::size_t>(TriggerOf(key))].ref,
                                       colliders[static_cast<std::size_t>(OtherOf(key))].ref});
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), ends), pairs.end());
}

void PhysicsWorldImpl::Dispatch(std::vector<TriggerEvent>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TriggerEvent e = list[i];
        Collider* trigger = e.trigger.get();
        Collider* other = e.other.get();
        if (trigger == nullptr || other == nullptr) continue;
        // Enter and stay only while both are still in the world (a callback
        // may have removed one; its exit has been sent then).
        if (e.type != TriggerEvent::Type::Exit && (trigger->physicsProxy() < 0 || other->physicsProxy() < 0)) continue;
        Send(e.type, *trigger, *other);
        if ((trigger = e.trigger.get()) != nullptr && (other = e.other.get()) != nullptr)
            Send(e.type, *other, *trigger);
    }
}

void PhysicsWorldImpl::Send(TriggerEvent::Type type, Collider& self, Collider& other) {
    const Ref<Collider> otherRef(other);
    const Ref<Collider> selfRef(self);
    GameObject& go = self.gameObject();
    Rigidbody* rb = self.attachedRigidbody();
    Ref<GameObject> bodyObject(rb != nullptr && &rb->gameObject() != &go ? &rb->gameObject() : nullptr);
    if (Receives(go)) CallOn(go, type, otherRef);
    if (GameObject* b = bodyObject.get(); b != nullptr && selfRef && Receives(*b)) CallOn(*b, type, otherRef);
}

}  // namespace engine
