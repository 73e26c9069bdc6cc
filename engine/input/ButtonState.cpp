/*
 * Keeps the holders of a button as one bit per feed: the down edge comes when the mask leaves
 * zero, the up edge when it returns to zero.
 */
#include "engine/input/ButtonState.h"

namespace engine {

namespace {
std::uint8_t Bit(int feed) {
    if (feed < 0 || feed >= ButtonState::kMaxFeeds) return 0;
    return static_cast<std::uint8_t>(1u << feed);
}
}  // namespace

void ButtonState::Press(int feed) {
    const std::uint8_t bit = Bit(feed);
    if (bit == 0 || (feeds_ & bit) != 0) return;
    if (feeds_ == 0) down_ = true;
    feeds_ = static_cast<std::uint8_t>(feeds_ | bit);
}

void ButtonState::Release(int feed) {
    const std::uint8_t bit = Bit(feed);
    if (bit == 0 || (feeds_ & bit) == 0) return;
    feeds_ = static_cast<std::uint8_t>(feeds_ & ~bit);
    // With feeds 0 and 1 holding, the mask is 3; releasing feed 0 leaves 2, so no edge yet.
    if (feeds_ == 0) up_ = true;
}

void ButtonState::ReleaseAll() {
    if (feeds_ != 0) up_ = true;
    feeds_ = 0;
}

bool ButtonState::HeldBy(int feed) const { return (feeds_ & Bit(feed)) != 0; }

}  // namespace engine
