#pragma once
// The game's configuration asset, as authored: every template the game makes
// and the level list. Registered as a resource at kGameConfigurationPath.
#include <memory>

#include "gameplay/hub/GameConfiguration.h"

namespace vellmark::content {

std::unique_ptr<Vellmark::GameConfiguration> MakeGameConfiguration();
// Registers the asset (and the templates it names) with the resources.
void RegisterGameConfigurationAsset();

}  // namespace vellmark::content
