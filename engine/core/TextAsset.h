#pragma once
// A text file made an asset (name pools, tables): its whole text, read once.
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class TextAsset : public Object {
public:
    TextAsset() = default;
    explicit TextAsset(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void SetText(std::string_view text) { text_.assign(text); }

private:
    std::string text_;
};

}  // namespace engine
