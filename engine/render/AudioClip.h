#pragma once
// A sound asset: a name and a length in seconds (headless there are no
// samples). Shared by the sources and lists that use it.
#include <memory>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class AudioClip : public Object {
public:
    // Negative or NaN lengths read as 0.
    AudioClip(std::string_view name, float lengthSeconds) : length_(lengthSeconds > 0.0f ? lengthSeconds : 0.0f) {
        SetName(name);
    }
    static std::shared_ptr<AudioClip> Create(std::string_view name, float lengthSeconds) {
        return std::make_shared<AudioClip>(name, lengthSeconds);
    }

    float length() const { return length_; }

private:
    float length_;
};

}  // namespace engine
