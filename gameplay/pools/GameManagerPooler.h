#pragma once
// A pool of instances of one object template (GameManager::Pooler). Items are
// reused first in, first out; the pool never shrinks; taking an item does not
// activate it and giving one back moves it to the scene root without
// deactivating it.
#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "gameplay/pools/GameItem.h"

namespace Vellmark {

class GameManagerPooler : public std::enable_shared_from_this<GameManagerPooler> {
public:
    explicit GameManagerPooler(engine::Template prefab);

    // Hands out an item: the oldest given-back one, else a fresh instance at
    // the template's own pose. Items destroyed by other means (while handed
    // out or while they waited in the pool) are forgotten at the next call,
    // never handed out. Null (logged) only when the template cannot be
    // instantiated or has no GameItem at its root; such an instance is
    // destroyed at once, and the template is not tried again.
    GameItem* GetItem();
    // Makes instances until the pool holds `count` items (handed out or
    // waiting) and makes room in its lists for that many, so that the frames
    // of a fight hand out and take back items without allocating. The new
    // items wait inactive at the template's pose, as an item given back by
    // GameItem::Return would. Does nothing for a pool that cannot make items.
    void Prewarm(std::size_t count);
    // Takes an item back; "Item is not in use" (warning) for one this pool did
    // not hand out or that was already given back.
    void ReturnItem(GameItem* item);

    const std::vector<engine::Ref<GameItem>>& availableItems() const { return availableItems_; }
    const std::vector<engine::Ref<GameItem>>& usedItems() const { return usedItems_; }
    const engine::Template& prefab() const { return prefab_; }

private:
    void ForgetDestroyed();
    // A new instance of the template, or null (logged) when it cannot be made.
    GameItem* Make();

    std::vector<engine::Ref<GameItem>> availableItems_;
    std::vector<engine::Ref<GameItem>> usedItems_;
    engine::Template prefab_;
    bool prefabUnusable_ = false;
};

}  // namespace Vellmark
