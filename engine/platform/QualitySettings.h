#pragma once
// Process-wide display settings. Headless nothing is presented, so the value is
// kept for whoever paces or presents frames (a window backend) to honour.
namespace engine {

class QualitySettings {
public:
    // Vertical blanks to wait per frame: 0 off (frames paced by the target frame
    // rate), 1 every blank (the default), 2 every second one. Other values are
    // clamped to 0..4.
    static int vSyncCount();
    static void SetVSyncCount(int count);
};

}  // namespace engine
