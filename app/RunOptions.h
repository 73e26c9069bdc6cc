#pragma once
// Command-line options of the vellmark executable.
#include <cstdint>
#include <optional>
#include <string>

namespace vellmark {

struct RunOptions {
    // How long to run: a number of frames or seconds of game time (the last
    // one given wins). Neither: kDefaultFrames.
    static constexpr std::int64_t kDefaultFrames = 640;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::optional<std::string> dataDir;
    std::optional<std::uint32_t> seed;
    bool help = false;
    // A window instead of the headless run; a screenshot implies one. In a
    // window the run lasts until it is closed unless frames or seconds are given.
    bool window = false;
    int windowWidth = 540;
    int windowHeight = 960;
    // Writes frame `frames` (default: the first) as a PNG and exits.
    std::optional<std::string> screenshot;
    // The scripted player plays in the window too (headless it plays unless
    // noAutoplay).
    bool autoplay = false;
    // Plays this many levels, printing each one's outcome, record, money rows and
    // the stored money, and ends when they are won (or a level does not end).
    std::optional<int> levels;
    bool noAutoplay = false;
    // Starts with this registered scene instead of the start scene (a meta screen).
    std::optional<std::string> scene;
};

// Parses argv; on a bad option returns nothing and sets `error`.
std::optional<RunOptions> ParseRunOptions(int argc, const char* const* argv, std::string& error);
const char* RunOptionsUsage();

}  // namespace vellmark
