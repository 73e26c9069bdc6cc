#pragma once
// Down / held / up of one button over frames. Several feeds may hold one
// button (mouse button 0 and the primary touch both hold "Fire1"): it goes down
// when the first feed presses and up when the last one lets go.
//
// Rule for changes within one frame: every edge is kept. A press and release
// in one frame reads down and up in that frame with held false; a release and
// press reads up, down and held.
#include <cstdint>

namespace engine {

class ButtonState {
public:
    static constexpr int kMaxFeeds = 8;

    // Start of a frame: edges of the previous frame are gone.
    void BeginFrame() {
        down_ = false;
        up_ = false;
    }
    // A feed (0..kMaxFeeds-1) presses or releases; repeats are ignored.
    void Press(int feed);
    void Release(int feed);
    void ReleaseAll();

    bool held() const { return feeds_ != 0; }
    bool down() const { return down_; }
    bool up() const { return up_; }
    bool HeldBy(int feed) const;

private:
    std::uint8_t feeds_ = 0;
    bool down_ = false;
    bool up_ = false;
};

}  // namespace engine
