#pragma once
// Process-wide list of registered scene builders (engine internal).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneManager.h"

namespace engine {

struct SceneRegistry {
    struct Entry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    static std::vector<Entry>& Entries();
    static int FindByName(std::string_view name);
    static int FindByBuildIndex(int buildIndex);
};

}  // namespace engine
