#pragma once
// The climb's new cards, made on a worker thread from a snapshot of what they need: the rank
// base, the rows, the name pools, the flags and the board's generator. The worker touches
// nothing of the board; the generator comes back advanced with the cards.
#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/SystemRandom.h"
#include "engine/ui/Sprite.h"
#include "ui/leaderboard/Card.h"
#include "ui/leaderboard/CardRows.h"

struct ClimbSnapshot {
    int count = 0;      // cards to make
    int initialNo = 0;  // the top card's number
    CardRows rows;
    CardType pools;
    std::array<std::vector<engine::Ref<engine::Sprite>>, kRegionCount> flags;
    engine::SystemRandom rand;
};

struct ClimbCards {
    std::vector<Card> cards;
    engine::SystemRandom rand;
};

// Ids from 8 up, ranks one better each than the last, rows above the top card; every draw
// from the snapshot's generator. A region's last flag is never drawn here; an empty pool
// gives an empty name and no flags give no flag.
ClimbCards GenerateClimbCards(ClimbSnapshot snapshot);
