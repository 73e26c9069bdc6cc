#pragma once
// Text names of the shared enumerations: log lines, level files and the
// animator's corner parameters use them. Each list is checked at compile time
// against the enumeration itself: the i-th name must be the spelling of the
// enumerator of value i, and no enumerator may follow the last name, so an
// enumerator added, renamed or reordered without its name fails the build.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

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

namespace enum_names_detail {

// The compiler's own spelling of a value, read from the signature it prints
// for this function: "...kValue = Vellmark::PlayerState::Aim; ..." for an
// enumerator, "...kValue = (Vellmark::PlayerState)9..." for a value none names.
template <auto kValue>
constexpr std::string_view Spelling() {
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::string_view key = "kValue = ";
    constexpr std::size_t start = signature.find(key) + key.size();
    constexpr std::size_t end = signature.find_first_of(";]", start);
    return signature.substr(start, end - start);
}

// The enumerator's name, "" when the value is not an enumerator.
template <auto kValue>
constexpr std::string_view EnumeratorName() {
    constexpr std::string_view spelled = Spelling<kValue>();
    if (spelled.empty() || spelled.front() == '(' || (spelled.front() >= '0' && spelled.front() <= '9') ||
        spelled.front() == '-')
        return {};
    const std::size_t colon = spelled.rfind(':');
    return colon == std::string_view::npos ? spelled : spelled.substr(colon + 1);
}

// Values past the last name that must not be enumerators.
inline constexpr int kCheckedBeyond = 16;

template <class E, std::size_t... I>
constexpr bool NamesMatch(std::index_sequence<I...>) {
    return ((EnumeratorName<static_cast<E>(static_cast<int>(I))>() == EnumNames<E>::names[I]) && ...);
}

template <class E, int... K>
constexpr bool NothingBeyond(std::integer_sequence<int, K...>) {
    constexpr int n = static_cast<int>(EnumNames<E>::names.size());
    return (EnumeratorName<static_cast<E>(n + K)>().empty() && ...);
}

}  // namespace enum_names_detail

// True when EnumNames<E> names every enumerator of E, in value order from 0.
template <class E>
constexpr bool ListsEveryEnumerator() {
    return enum_names_detail::NamesMatch<E>(std::make_index_sequence<EnumNames<E>::names.size()>{}) &&
           enum_names_detail::NothingBeyond<E>(
               std::make_integer_sequence<int, enum_names_detail::kCheckedBeyond>{});
}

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

static_assert(ListsEveryEnumerator<PlayerState>(), "EnumNames<PlayerState> does not match PlayerState");
static_assert(ListsEveryEnumerator<SurfaceType>(), "EnumNames<SurfaceType> does not match SurfaceType");
static_assert(ListsEveryEnumerator<EnemyBehaviourType>(),
              "EnumNames<EnemyBehaviourType> does not match EnemyBehaviourType");
static_assert(ListsEveryEnumerator<LocationType>(), "EnumNames<LocationType> does not match LocationType");
static_assert(ListsEveryEnumerator<WeaponType>(), "EnumNames<WeaponType> does not match WeaponType");
static_assert(ListsEveryEnumerator<BowType>(), "EnumNames<BowType> does not match BowType");
static_assert(ListsEveryEnumerator<EnemyType>(), "EnumNames<EnemyType> does not match EnemyType");
static_assert(ListsEveryEnumerator<ZoneType>(), "EnumNames<ZoneType> does not match ZoneType");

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
