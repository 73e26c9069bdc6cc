#pragma once
// How much the studio logger writes, as stored under "DebugMode": release
// messages always, verbose ones only in verbose mode.

enum class DEBUGMODE : int { RELEASE = 0, VERBOSE = 1 };
