/*
 * Holds the storage for the ad-timing values that FirebaseManager::ActivationComplete writes, and
 * clears them between runs, because statics would otherwise carry one run's numbers into the next.
 */
#include "sdk/analytics/RemoteConfigValues.h"

double RemoteConfigValues::int_sessions_grace = 0;
double RemoteConfigValues::int_grace_time = 0;
std::int64_t RemoteConfigValues::int_grace_level = 0;
double RemoteConfigValues::cooldown_between_INTs = 0;
double RemoteConfigValues::cooldown_after_RVs = 0;
bool RemoteConfigValues::show_int_if_fail = false;
bool RemoteConfigValues::int_in_stage = false;

void RemoteConfigValues::Reset() {
    int_sessions_grace = 0;
    int_grace_time = 0;
    int_grace_level = 0;
    cooldown_between_INTs = 0;
    cooldown_after_RVs = 0;
    show_int_if_fail = false;
    int_in_stage = false;
}
