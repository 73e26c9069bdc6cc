#pragma once
// The scripted player at the controls: a scripted finger as the input source,
// the player that moves it before every frame, and a log line for every level
// played ("vellmark: Level 03 won in ...").
#include <cstdint>
#include <memory>

namespace engine {
class World;
}

namespace vellmark {

class Autoplay {
public:
    Autoplay(engine::World& world, std::uint32_t seed);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Before each frame.
    void BeforeStep();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace vellmark
