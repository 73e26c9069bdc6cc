/*
 * Lends out items made from one template, reusing the one returned longest ago before making
 * another. GetItem moves an item to the used list and ReturnItem moves it back. Neither switches
 * the object on or off: returned and prewarmed items are inactive, so the borrower must activate
 * them.
 */
#include "gameplay/pools/GameManagerPooler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace Vellmark {

GameManagerPooler::GameManagerPooler(engine::Template prefab) : prefab_(std::move(prefab)) {}

GameItem* GameManagerPooler::GetItem() {
    ForgetDestroyed();
    GameItem* item = nullptr;
    while (item == nullptr && !availableItems_.empty()) {
        item = availableItems_.front().get();
        availableItems_.erase(availableItems_.begin());
    }
    if (item == nullptr) item = Make();
    if (item == nullptr) return nullptr;
    usedItems_.emplace_back(item);
    return item;
}

GameItem* GameManagerPooler::Make() {
    if (!prefab_) {
        engine::Debug::LogError("Pooler: no template to make an item from");
        return nullptr;
    }
    if (prefabUnusable_) return nullptr;  // said once, when it was found
    engine::GameObject* made = engine::Instantiate(prefab_);
    if (made == nullptr) return nullptr;
    GameItem* item = made->GetComponent<GameItem>();
    if (item == nullptr) {
        // Not an item: the instance would be left in the scene with nobody holding it.
        engine::Debug::LogError("Pooler: template '" + prefab_.name() +
                                "' has no GameItem at its root; the pool hands out nothing");
        engine::Destroy(*made);
        // Keeps later requests from instantiating and destroying the same template again.
        prefabUnusable_ = true;
        return nullptr;
    }
    // Needs the pool to be owned by a shared_ptr; otherwise this stays empty and the item cannot
    // find its way back.
    item->pooler = weak_from_this();
    return item;
}

void GameManagerPooler::Prewarm(std::size_t count) {
    ForgetDestroyed();
    availableItems_.reserve(count);
    usedItems_.reserve(count);
    if (!prefab_ || prefabUnusable_) return;  // nothing to make; GetItem says why when asked
    // Items in use count too: with 4 lent out and 3 waiting, Prewarm(10) makes 3.
    while (availableItems_.size() + usedItems_.size() < count) {
        GameItem* item = Make();
        if (item == nullptr) return;
        item->gameObject().SetActive(false);
        availableItems_.emplace_back(item);
    }
}

void GameManagerPooler::ReturnItem(GameItem* item) {
    ForgetDestroyed();
    auto it = std::find_if(usedItems_.begin(), usedItems_.end(),
                           [item](const engine::Ref<GameItem>& r) { return item != nullptr && r.get() == item; });
    // A null item or a second return ends here, so one item cannot be listed twice and lent to two
    // borrowers.
    if (it == usedItems_.end()) {
        engine::Debug::LogWarning("Item is not in use");
        return;
    }
    usedItems_.erase(it);
    availableItems_.emplace_back(item);
    // Unhooked from whatever it was attached to, such as a struck object, so it is not destroyed
    // along with it.
    item->transform().SetParent(nullptr, true);
}

void GameManagerPooler::ForgetDestroyed() {
    const auto destroyed = [](const engine::Ref<GameItem>& r) { return !r; };
    std::erase_if(usedItems_, destroyed);
    std::erase_if(availableItems_, destroyed);
}

}  // namespace Vellmark
