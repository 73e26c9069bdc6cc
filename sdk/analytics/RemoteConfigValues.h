#pragma once
// The fetched ad-timing values, zero until remote values arrive (once per run).
#include <cstdint>

struct RemoteConfigValues {
    static double int_sessions_grace;
    static double int_grace_time;
    static std::int64_t int_grace_level;
    static double cooldown_between_INTs;
    static double cooldown_after_RVs;
    static bool show_int_if_fail;
    static bool int_in_stage;

    // A new run (e.g. a test world) starts from zeros.
    static void Reset();
};
