#pragma once
// Makes the level object for a level index and brings its navigation up; the
// game manager's initialisation routine calls these one step a frame.
//
// A stored index that names no entry of the level list, or an entry whose
// template cannot be made (a broken level file), falls back to level 0 and is
// logged. When level 0 cannot be made either, or the configuration has no
// levels, nothing can be played: that is logged as an error and the run is
// asked to end with kNoPlayableLevelExitCode.

namespace Vellmark {

class GameConfiguration;
class GameLevel;

class LevelLoader {
public:
    static constexpr int kNoPlayableLevelExitCode = 3;

    // Runs to its end at once: the level exists (or is known not to) when it
    // returns. Null when no level could be made at all.
    static GameLevel* CreateLevel(const GameConfiguration* config, int index);
    // Builds the navigation mesh of every surface of the level, in order,
    // and logs how long it took.
    static void BuildNavigation(GameLevel& level);
    // Destroys the level's scene object (null: nothing).
    static void EndLevel(GameLevel* level);
};

}  // namespace Vellmark
