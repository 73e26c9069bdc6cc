#pragma once
// The twenty authored levels as templates "Level 00" ... "Level 19", read from
// <content>/levels/level_NN.json. Each file is read and checked once, when its
// template is registered; instantiating builds the level object:
//
//   Level NN          GameLevel (money, bonus, locations, navMeshSurfaces, playerSpawnPoint)
//     PlayerSpawnPoint
//     NavMesh         inactive; one NavMeshSurface child per surface, its boxes below it
//     Environment     inactive; static box colliders with a Surface, on their layers
//     Game            inactive; zones, and the locations:
//       Location N    Location, its trigger (tag "Location"); MoveLocation, CoverLocation,
//                     FireLocation, View > Pivot (RotateLimited, off) > CameraLocation,
//                     Enemies (Enemy, NavMeshAgent off, body and Head colliders), hiding spots
//
// A file that cannot be used is logged (file and field) when it is registered,
// and its template's builder fails with the same text, so instantiating it gives
// null and the game keeps running.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Template.h"
#include "gameplay/levels/LevelFile.h"

namespace vellmark::content {

inline constexpr int kLevelCount = 20;

// The content folder: the environment variable VELLMARK_CONTENT_DIR when set,
// else the folder this build was made from.
std::string ContentDirectory();
// "<content>/levels/level_07.json".
std::string LevelFilePath(int index);
// "Level 07".
std::string LevelTemplateName(int index);

// Where levels keep their built navigation meshes (NavMeshCache), so that a level whose
// file has not changed comes up without building them again. Empty (the default): every
// level builds its meshes when it is loaded. The app sets it under its data folder.
void SetNavMeshCacheFolder(std::string folder);
const std::string& NavMeshCacheFolder();

// Builds the level object for `level` into `root` (a template builder's root).
void BuildLevel(const Vellmark::LevelData& level, engine::GameObject& root);

// Registers the template `name` from the level file at `path` (read now).
engine::Template RegisterLevelTemplate(std::string_view name, const std::string& path);

// Registers all twenty from the content folder (read again on every call) and
// returns them in level order.
std::vector<engine::Template> RegisterLevelTemplates();

// The twenty level templates in order, registered on the first call; for the
// configuration asset's level list.
const std::vector<engine::Template>& LevelTemplates();

}  // namespace vellmark::content
