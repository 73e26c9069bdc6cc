/*
 * Stores the chosen mode in PlayerPrefs, where the logger looks it up.
 */
#include "gameplay/debug/DebugManager.h"

#include "engine/storage/PlayerPrefs.h"

void DebugManager::ChangeDebugMode(bool isVerbose) {
    DebugMode = isVerbose ? DEBUGMODE::VERBOSE : DEBUGMODE::RELEASE;
    engine::PlayerPrefs::SetInt(kDebugModeKey, isVerbose ? 1 : 0);
}
