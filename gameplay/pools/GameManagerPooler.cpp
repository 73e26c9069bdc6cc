#include "gameplay/pools/GameManagerPooler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace Vellmark {

GameManagerPooler::GameManagerPooler(engine::Template prefab) : prefab_(std::move(prefab)) {}

GameItem* GameManagerPooler::GetItem() {
    GameItem* item = nullptr;
    while (item == nullptr && !availableItems_.empty()) {
        item = availableItems_.front().get();
        availableItems_.erase(availableItems_.begin());
    }
    if (item == nullptr) {
        if (!prefab_) {
            engine::Debug::LogError("Pooler: no template to make an item from");
            return nullptr;
        }
        item = engine::Instantiate<GameItem>(prefab_);
        if (item == nullptr) return nullptr;
        item->pooler = weak_from_this();
    }
    usedItems_.emplace_back(item);
    return item;
}

void GameManagerPooler::ReturnItem(GameItem* item) {
    auto it = std::find_if(usedItems_.begin(), usedItems_.end(),
                           [item](const engine::Ref<GameItem>& r) { return item != nullptr && r.get() == item; });
    if (it == usedItems_.end()) {
        engine::Debug::LogWarning("Item is not in use");
        return;
    }
    usedItems_.erase(it);
    availableItems_.emplace_back(item);
    item->transform().SetParent(nullptr, true);
}

}  // namespace Vellmark
