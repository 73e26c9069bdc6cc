#pragma once
// The offer orders of the one-time offer: which hats or skins to offer, in order of
// preference. The stored integer "SessionCount" picks the order.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

// Element ids of the hats in the hat page.
enum class Hats : std::int32_t {
    Witch = 0,
    Straw = 1,
    Pochi = 2,
    Pirate = 3,
    Winged = 4,
    Plunger = 5,
    Fedora = 6,
    Football = 7,
    Magician = 8,
    Police = 9,
    Bunny = 10,
    Wizard = 11,
    Indian = 12,
    Clown = 13,
    UncleSam = 14,
    Unicorn = 15,
    Dino = 16,
    Gnome = 17,
    PeterPan = 18,
    Santa = 19,
    Sorting = 20,
};

// Element ids of the skins in the skin page.
enum class Skins : std::int32_t { a = 0, b = 1, c = 2 };

class OneTimeOfferData : public engine::Object {
public:
    struct OfferDataOrder {
        bool isSkin = false;
        std::vector<Hats> hats;
        std::vector<Skins> skins;
    };

    std::vector<OfferDataOrder> OfferDatasOrders;
};
