#pragma once
// What every fuzz target shares: the input as text, a check that stops the run
// with a message when an invariant of the code under test breaks (so libFuzzer
// keeps the input that broke it), and a log capture that holds every message to
// the rule for outside text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/platform/Log.h"

namespace vellmark::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void Broken(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz invariant broken: %s %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline void Require(bool holds, const char* what, std::string_view detail = {}) {
    if (!holds) Broken(what, detail);
}

// Records (and so formats) every message of one input and prints none. When the
// input is done, no message may hold a control character: outside text reaches
// the log escaped, so a file cannot forge log lines or drive the terminal.
class CheckedLog {
public:
    CheckedLog() = default;
    CheckedLog(const CheckedLog&) = delete;
    CheckedLog& operator=(const CheckedLog&) = delete;
    ~CheckedLog() {
        for (const engine::LogEntry& entry : capture_.entries())
            for (const char c : entry.message)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                    Broken("a log message holds a control character:", entry.message);
    }

private:
    engine::LogCapture capture_;
};

}  // namespace vellmark::fuzz
