/*
 * Turns the command line into a RunOptions value, or into one message about the first bad
 * argument. ParseRunOptions walks argv once: options without a value are dealt with first, unknown
 * names are turned away next, and only then is the following argument taken as the value. Each
 * value is checked before it is stored, and a repeated option overwrites the earlier one.
 */
#include "RunOptions.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace vellmark {
namespace {

// Succeeds only if the whole text is a number that fits T. from_chars stops at the first character
// it cannot use, so "12x" fails on ptr != end; empty text, a leading space or a plus sign fail
// through ec. On failure out may still have been written, so callers must not use it.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// The defaults in this text, such as 540x960, are typed by hand and must be changed together with
// those in RunOptions.
const char* RunOptionsUsage() {
    return "usage: vellmark [--frames N | --seconds S] [--data-dir DIR] [--seed N]\n"
           "                [--window] [--size WxH] [--screenshot FILE] [--autoplay] [--no-autoplay]\n"
           "                [--scene NAME] [--levels N]\n"
           "  --frames N      run N frames, then exit\n"
           "  --seconds S     run S seconds of game time, then exit\n"
           "  --data-dir DIR  keep this run's stored state in DIR\n"
           "  --seed N        seed the random generator\n"
           "  --window        open a window and play with the mouse (arrows/WASD steer)\n"
           "  --size WxH      the window's size in pixels (default 540x960)\n"
           "  --screenshot F  write frame N (--frames N, default 1) to the PNG file F and exit\n"
           "  --autoplay      let the scripted player play in the window\n"
           "  --no-autoplay   headless, nobody plays: the game waits at the first cover\n"
           "  --scene NAME    start with that scene instead of the start scene (OneTimeOffer,\n"
           "                  Leaderboard, BossSelection, MetaWidgets)\n"
           "  --levels N      play N levels, printing each outcome and the money, then exit";
}

std::optional<RunOptions> ParseRunOptions(int argc, const char* const* argv, std::string& error) {
    RunOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after the help flag, so a bad option later in the line still gives
            // an error.
            options.help = true;
            continue;
        }
        if (arg == "--window" || arg == "--autoplay") {
            (arg == "--window" ? options.window : options.autoplay) = true;
            continue;
        }
        if (arg == "--no-autoplay") {
            options.noAutoplay = true;
            continue;
        }
        // This list and the branches below must stay in step: a name accepted here without a
        // branch of its own would fall through to the last one and be read as a seed.
        if (arg != "--size" && arg != "--screenshot" && arg != "--frames" && arg != "--seconds" && arg != "--data-dir" && arg != "--seed" && arg != "--scene" &&
            arg != "--levels") {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = "option " + std::string(arg) + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken whatever it looks like: "--data-dir --window" names a folder
        // "--window" and opens no window.
        std::string_view value = argv[++i];
        if (arg == "--frames") {
            std::int64_t n = 0;
            if (!ParseNumber(value, n) || n < 0) {
                error = "--frames takes a whole number >= 0, not '" + std::string(value) + "'";
                return std::nullopt;
            }
            options.frames = n;
            // Clearing the other limit makes the last one win: "--frames 100 --seconds 5" leaves
            // only the 5 seconds.
            options.seconds.reset();
        } else if (arg == "--seconds") {
            double s = 0;
            // from_chars reads "inf" and "nan" as valid doubles, and nan < 0 is false, so isfinite
            // has to reject them.
            if (!ParseNumber(value, s) || !std::isfinite(s) || s < 0) {
                error = "--seconds takes a number >= 0, not '" + std::string(value) + "'";
                return std::nullopt;
            }
            options.seconds = s;
            options.frames.reset();
        } else if (arg == "--size") {
            // For "800x600" x is 3, and the parts are "800" and "600". The npos test must come
            // first, since npos + 1 wraps to 0. "1x2x3" fails because "2x3" is not a whole number.
            const std::size_t x = value.find('x');
            int w = 0, h = 0;
            if (x == std::string_view::npos || !ParseNumber(value.substr(0, x), w) ||
                !ParseNumber(value.substr(x + 1), h) || w < 1 || h < 1 || w > 8192 || h > 8192) {
                error = "--size takes WIDTHxHEIGHT in pixels (1 to 8192 each), not '" + std::string(value) + "'";
                return std::nullopt;
            }
            options.windowWidth = w;
            options.windowHeight = h;
            // Asking for a size implies the window, even without --window.
            options.window = true;
        } else if (arg == "--screenshot") {
            if (value.empty()) {
                error = "--screenshot needs a file";
                return std::nullopt;
            }
            options.screenshot = std::string(value);
            options.window = true;
        } else if (arg == "--scene") {
            if (value.empty()) {
                error = "--scene needs a scene name";
                return std::nullopt;
            }
            options.scene = std::string(value);
        } else if (arg == "--levels") {
            int n = 0;
            // 0 is refused because LevelRun takes it to mean following the game without an end.
            if (!ParseNumber(value, n) || n < 1 || n > 100000) {
                error = "--levels takes a whole number from 1 to 100000, not '" + std::string(value) + "'";
                return std::nullopt;
            }
            options.levels = n;
        } else if (arg == "--data-dir") {
            if (value.empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            options.dataDir = std::string(value);
        } else {
            // Only --seed gets here. The unsigned 32-bit type sets the range: 4294967296
            // overflows, and a minus sign is not accepted.
            std::uint32_t seed = 0;
            if (!ParseNumber(value, seed)) {
                error = "--seed takes a whole number from 0 to 4294967295, not '" + std::string(value) + "'";
                return std::nullopt;
            }
            options.seed = seed;
        }
    }
    return options;
}

}  // namespace vellmark
