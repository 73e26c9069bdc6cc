#pragma once
// One entry of the generated leaderboard, the regions its names and flags come from, the
// name pools and the saved record. As JSON a card is
//   {"id":0,"region":2,"number":14999,"name":"Ada","position":{"x":0,"y":55,"z":0},
//    "sprite":{"instanceID":12},"spriteIndex":3,"cardObject":{"instanceID":40}}
// The references are written for the record's sake only: a card's object is made anew and
// its flag taken from its region and flag index.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RefJson.h"
#include "engine/math/Vector3.h"
#include "engine/storage/JsonField.h"
#include "engine/ui/Sprite.h"

enum class REGION : std::int32_t { Germanic = 0, Hispanic = 1, Anglican = 2, Hindu = 3 };
inline constexpr int kRegionCount = 4;

struct Card {
    std::int32_t id = 0;
    REGION region = REGION::Germanic;
    std::int32_t number = 0;
    std::string name;
    engine::Vector3 position;
    engine::Ref<engine::Sprite> sprite;
    std::int32_t spriteIndex = 0;
    engine::Ref<engine::GameObject> cardObject;

    static constexpr auto Fields() {
        return std::tuple{engine::Field("id", &Card::id),
                          engine::Field("region", &Card::region),
                          engine::Field("number", &Card::number),
                          engine::Field("name", &Card::name),
                          engine::Field("position", &Card::position),
                          engine::Field("sprite", &Card::sprite),
                          engine::Field("spriteIndex", &Card::spriteIndex),
                          engine::Field("cardObject", &Card::cardObject)};
    }
};

// The name pools of the four regions; of each entry only the name is used.
struct CardType {
    std::vector<Card> germanic;
    std::vector<Card> hispanic;
    std::vector<Card> anglican;
    std::vector<Card> hindu;

    static constexpr auto Fields() {
        return std::tuple{engine::Field("germanic", &CardType::germanic), engine::Field("hispanic", &CardType::hispanic),
                          engine::Field("anglican", &CardType::anglican), engine::Field("hindu", &CardType::hindu)};
    }
    const std::vector<Card>& Pool(REGION region) const;
};

inline const std::vector<Card>& CardType::Pool(REGION region) const {
    switch (region) {
        case REGION::Germanic: return germanic;
        case REGION::Hispanic: return hispanic;
        case REGION::Anglican: return anglican;
        case REGION::Hindu: break;
    }
    return hindu;
}

// The board's saved record: {"cardsJSON":[card, ...]}.
struct SavedCards {
    std::vector<Card> cardsJSON;

    static constexpr auto Fields() { return std::tuple{engine::Field("cardsJSON", &SavedCards::cardsJSON)}; }
};
