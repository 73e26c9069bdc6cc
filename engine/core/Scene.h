#pragma once
// A loaded scene as seen from game code: its name and build index.
#include <string>

namespace engine {

struct Scene {
    int handle = 0;        // 0: none; the keep-alive scene has its own handle
    int buildIndex = -1;
    std::string name;

    bool IsValid() const { return handle != 0; }
};

}  // namespace engine
