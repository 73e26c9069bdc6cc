#pragma once
// A set of sprites in a fixed order (the flags of a region). Owns them.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

namespace engine {

class SpriteAtlas : public Object {
public:
    Sprite& Add(std::string_view name, Rect rect) {
        sprites_.push_back(std::make_unique<Sprite>(name, rect));
        return *sprites_.back();
    }
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    // Fills `out` with the sprites in order; returns how many.
    int GetSprites(std::vector<Sprite*>& out) const {
        out.clear();
        for (const auto& s : sprites_) out.push_back(s.get());
        return spriteCount();
    }
    // Null (and nothing else) for a name that is absent.
    Sprite* GetSprite(std::string_view name) const {
        for (const auto& s : sprites_)
            if (s->name() == name) return s.get();
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<Sprite>> sprites_;
};

}  // namespace engine
