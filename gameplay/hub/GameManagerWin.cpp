// GameManager: the stored step that wins a level.
#include <limits>

#include "engine/platform/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/hub/GameManager.h"

namespace Vellmark {

void GameManager::WinLevel(const LevelCompletedData& data) {
    engine::KeyValueStore::Batch batch(engine::PlayerPrefs::Store());
    const int index = currentLevelNumber();
    // The loop brings the index back long before it could reach the largest int.
    SetCurrentLevelNumber(index < std::numeric_limits<int>::max() ? index + 1 : index);
    LevelCompleted.Raise(data);
    if (!batch.Commit()) engine::Debug::LogError("GameManager: the won level could not be stored");
}

}  // namespace Vellmark
