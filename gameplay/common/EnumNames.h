#pragma once
// Text names of the shared enumerations: log lines, level files and the
// animator's corner parameters use them.
#include <array>
#include <optional>
#include <string_view>

#include "gameplay/common/BowType.h"
#include "gameplay/common/EnemyBehaviourType.h"
#include "gameplay/common/EnemyType.h"
#include "gameplay/common/PlayerState.h"
#include "gameplay/common/SurfaceType.h"
#include "gameplay/common/WeaponType.h"
#include "gameplay/common/ZoneType.h"
#include "gameplay/common/LocationType.h"

namespace Vellmark {

template <class E>
struct EnumNames;

template <>
struct EnumNames<PlayerState> {
    static constexpr std::array<std::string_view, 7> names{"Idle", "Move", "Aim", "Shoot", "Cover", "Reload", "Die"};
};
template <>
struct EnumNames<SurfaceType> {
    static constexpr std::array<std::string_view, 9> names{"Null",  "Grass", "Wood",     "Metal", "Dirt",
                                                           "Water", "Human", "Concrete", "Head"};
};
template <>
struct EnumNames<EnemyBehaviourType> {
    static constexpr std::array<std::string_view, 8> names{"Idle",        "Patrol",         "Attack",
                                                           "Hide",        "Investigate",    "SittingTalking",
                                                           "SittingTalking2", "SittingIdle"};
};
template <>
struct EnumNames<LocationType> {
    static constexpr std::array<std::string_view, 2> names{"LeftCorner", "RightCorner"};
};
template <>
struct EnumNames<WeaponType> {
    static constexpr std::array<std::string_view, 3> names{"Bow", "Gun", "Rifle"};
};
template <>
struct EnumNames<BowType> {
    static constexpr std::array<std::string_view, 1> names{"Default"};
};
template <>
struct EnumNames<EnemyType> {
    static constexpr std::array<std::string_view, 4> names{"Suit", "Kevlar", "Shirt", "BadGuy"};
};
template <>
struct EnumNames<ZoneType> {
    static constexpr std::array<std::string_view, 3> names{"WalkZone", "StealthZone", "CrouchZone"};
};

// The value's name; "" for a value outside the enumeration.
template <class E>
constexpr std::string_view EnumName(E value) {
    const auto i = static_cast<std::size_t>(static_cast<int>(value));
    return i < EnumNames<E>::names.size() ? EnumNames<E>::names[i] : std::string_view{};
}

template <class E>
std::optional<E> ParseEnum(std::string_view text) {
    for (std::size_t i = 0; i < EnumNames<E>::names.size(); ++i)
        if (EnumNames<E>::names[i] == text) return static_cast<E>(static_cast<int>(i));
    return std::nullopt;
}

}  // namespace Vellmark
