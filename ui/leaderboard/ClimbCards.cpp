/*
 * Builds the cards in one loop from the snapshot alone, deriving id, number and row from each
 * card's index and drawing region, name and flag in that fixed order.
 */
#include "ui/leaderboard/ClimbCards.h"

#include <utility>

ClimbCards GenerateClimbCards(ClimbSnapshot snapshot) {
    ClimbCards out;
    out.cards.reserve(static_cast<std::size_t>(std::max(0, snapshot.count)));
    engine::SystemRandom& rand = snapshot.rand;
    while (static_cast<int>(out.cards.size()) < snapshot.count) {
        out.cards.emplace_back();
        Card& card = out.cards.back();
        const int k = static_cast<int>(out.cards.size()) - 1;
        // With initialNo 14000 the first card gets id 8 and number 13999, the second id 9 and
        // number 13998.
        const int c = k + 1;
        card.id = k + 8;
        card.number = snapshot.initialNo - c;
        card.position = snapshot.rows.Row(k + 8);
        card.region = static_cast<REGION>(rand.Next(0, kRegionCount));
        const std::vector<Card>& pool = snapshot.pools.Pool(card.region);
        const int drawn = rand.Next(0, static_cast<int>(pool.size()));
        card.name = pool.empty() ? std::string() : pool[static_cast<std::size_t>(drawn)].name;
        const auto& flags = snapshot.flags[static_cast<std::size_t>(card.region)];
        card.spriteIndex = rand.Next(0, static_cast<int>(flags.size()) - 1);
        if (!flags.empty()) card.sprite = flags[static_cast<std::size_t>(card.spriteIndex)];
    }
    // The draws advanced the snapshot's own copy, so the caller continues the sequence only by
    // taking this one back.
    out.rand = rand;
    return out;
}
