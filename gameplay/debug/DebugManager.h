#pragma once
// The switch behind the studio logger: keeps the mode and stores it under
// "DebugMode" (0 release, 1 verbose), which is what the logger reads.
#include <string_view>

#include "gameplay/debug/DebugMode.h"

class DebugManager {
public:
    static constexpr std::string_view kDebugModeKey = "DebugMode";

    // Nothing reads it; the stored key is what counts.
    static inline DEBUGMODE DebugMode = DEBUGMODE::RELEASE;

    static void ChangeDebugMode(bool isVerbose);
};
