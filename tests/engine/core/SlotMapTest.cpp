/*
 * Exercises a map whose ids pair an index with a generation. Acquire hands out an id, operator[]
 * reaches a value by index alone, and Find answers only while the id's generation still matches
 * its slot. Release takes an index, frees the slot and makes the ids given out for it miss. Two
 * cases store values in a std::deque to check addresses, and one draws generations process-wide so
 * that ids can outlive their map.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "engine/core/SlotMap.h"

using namespace engine;

namespace {

TEST(SlotMap, ADefaultIdNamesNothing) {
    SlotMap<int> map;
    EXPECT_EQ(map.Find(SlotId{}), nullptr);
    map.Acquire();  // slot 0 now lives, with a generation that is never 0
    EXPECT_EQ(map.Find(SlotId{}), nullptr);
}

TEST(SlotMap, AReleasedIdStaysAbsentWhileItsSlotIsReusedOverAndOver) {
    SlotMap<int> map;
    const SlotId first = map.Acquire();
    map[first.index] = 7;
    ASSERT_NE(map.Find(first), nullptr);
    EXPECT_EQ(*map.Find(first), 7);
    map.Release(first.index);
    EXPECT_EQ(map.Find(first), nullptr);

    // Holds every id handed out so far for the one slot: round 0 checks 1 old id and round 99
    // checks 100, so a generation that came back within the run would be caught.
    std::vector<SlotId> earlier{first};
    for (int round = 0; round < 100; ++round) {
        const SlotId again = map.Acquire();
        EXPECT_EQ(again.index, first.index) << "the free slot is reused, not a new one made";
        for (SlotId old : earlier) EXPECT_EQ(map.Find(old), nullptr) << "round " << round;
        EXPECT_NE(map.Find(again), nullptr);
        map.Release(again.index);
        earlier.push_back(again);
    }
    // size() counts slots made, live or free, so it stays at 1 after 101 acquisitions.
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.liveCount(), 0u);
}

TEST(SlotMap, ReleasingTwiceFreesTheSlotOnce) {
    SlotMap<int> map;
    const SlotId a = map.Acquire();
    map.Release(a.index);
    map.Release(a.index);  // must not put the slot on the free list a second time
    const SlotId b = map.Acquire();
    const SlotId c = map.Acquire();
    // A slot listed as free twice would go to both b and c, and two owners would write to one
    // value.
    EXPECT_NE(b.index, c.index);
    EXPECT_NE(map.Find(b), nullptr);
    EXPECT_NE(map.Find(c), nullptr);
    EXPECT_EQ(map.liveCount(), 2u);
}

TEST(SlotMap, FreeSlotsAreTakenBeforeTheMapGrows) {
    SlotMap<int> map;
    std::vector<SlotId> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(map.Acquire());
    map.Release(ids[1].index);
    map.Release(ids[3].index);
    const SlotId x = map.Acquire();
    const SlotId y = map.Acquire();
    // Either order is accepted, so nothing here fixes the order in which released slots return.
    EXPECT_TRUE((x.index == 1 && y.index == 3) || (x.index == 3 && y.index == 1));
    EXPECT_EQ(map.size(), 5u);
    EXPECT_EQ(map.Acquire().index, 5u);
}

TEST(SlotMap, ReservedSlotsAreTakenBeforeTheMapGrowsAndBeforeOlderFreeOnes) {
    SlotMap<int, SlotGenerations::PerSlot, std::deque> map;
    std::vector<SlotId> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(map.Acquire());
    map.Release(ids[1].index);
    // Reserve takes a total, not an addition: going from 3 to 6 adds free slots 3, 4 and 5 and
    // leaves the live count at 2.
    map.Reserve(6);
    EXPECT_EQ(map.size(), 6u);
    EXPECT_EQ(map.liveCount(), 2u);
    map.Reserve(4);  // never shrinks
    EXPECT_EQ(map.size(), 6u);

    std::vector<std::uint32_t> taken;
    std::vector<int*> addresses;
    for (int i = 0; i < 4; ++i) {
        const SlotId id = map.Acquire();
        ASSERT_NE(map.Find(id), nullptr);
        map[id.index] = 10 + i;
        taken.push_back(id.index);
        addresses.push_back(map.Find(id));
    }
    // The reserved slots come out in rising order, and slot 1, released earlier, only after them.
    EXPECT_EQ(taken, (std::vector<std::uint32_t>{3, 4, 5, 1}));
    EXPECT_EQ(map.size(), 6u) << "no slot was made while reserved ones were free";
    EXPECT_EQ(map.Find(ids[1]), nullptr) << "the id released before the reserve stays absent";
    EXPECT_EQ(map.Acquire().index, 6u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(map[taken[static_cast<std::size_t>(i)]], 10 + i);
    // IdOf builds the current id from an index. The address must match the one noted before the
    // map grew to a seventh slot.
    EXPECT_EQ(map.Find(map.IdOf(taken[0])), addresses[0]);
}

TEST(SlotMap, AnIdOfAProcessWideMapThatIsGoneNeverMatchesTheNextMap) {
    using Map = SlotMap<int, SlotGenerations::ProcessWide>;
    std::vector<SlotId> kept;
    for (int world = 0; world < 4; ++world) {
        // Each round's map dies at the end of the round, so the ids in kept all belong to maps
        // that are gone. Generations that restarted with each map could repeat an old index and
        // generation pair.
        auto map = std::make_unique<Map>();
        for (SlotId old : kept) {
            // The new map reaches the old ids' indices; none may match.
            while (map->size() <= old.index) map->Acquire();
            EXPECT_EQ(map->Find(old), nullptr) << "world " << world;
        }
        kept.push_back(map->Acquire());
    }
}

TEST(SlotMap, ValuesKeepTheirAddressesInADequeWhileTheMapGrows) {
    SlotMap<int, SlotGenerations::PerSlot, std::deque> map;
    const SlotId first = map.Acquire();
    // Taken before 1000 more slots are made. Growing a std::deque at its end leaves references
    // valid, where a std::vector would move its elements.
    int* address = map.Find(first);
    for (int i = 0; i < 1000; ++i) map.Acquire();
    EXPECT_EQ(map.Find(first), address);
}

}  // namespace
