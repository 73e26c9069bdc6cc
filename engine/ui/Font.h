#pragma once
// A font asset. Headless layout uses fixed cells, so a font is its name.
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class Font : public Object {
public:
    Font() = default;
    explicit Font(std::string_view name) { SetName(name); }
};

}  // namespace engine
