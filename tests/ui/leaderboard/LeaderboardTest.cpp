// The generated leaderboard in its scene, over a fresh data folder: what a first run shows,
// what a stored board brings back, and what a damaged or foreign record does.
#include "tests/ui/leaderboard/LeaderboardFixture.h"

#include <set>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"

namespace {

using Strings = std::vector<std::string>;
const std::vector<float> kRows{55, 110, 165, 220, 330, 385, 440, 495};

class LeaderboardTest : public LeaderboardFixture {};

TEST_F(LeaderboardTest, AFirstRunShowsEightCardsAroundTheFreeRowRankedFromTheBase) {
    struct Case {
        int initialNo;
        Strings column;
        int initialNoAfter;
    };
    // The base is one past the first rank and the board uses nine ranks: 101 gives #100 to #92,
    // with #96, the fifth, for the player. The last rank becomes the new base, so 15001 ends at
    // 14992 and 40 at 31.
    for (const Case& c : {Case{101, {"#100", "#99", "#98", "#97", "P#96", "#95", "#94", "#93", "#92"}, 92},
                          Case{15001, {"#15000", "#14999", "#14998", "#14997", "P#14996", "#14995", "#14994", "#14993", "#14992"}, 14992},
                          Case{40, {"#39", "#38", "#37", "#36", "P#35", "#34", "#33", "#32", "#31"}, 31}}) {
        NextRun();
        Leaderboard* board = Open(c.initialNo);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(Column(*board), c.column) << c.initialNo;
        EXPECT_EQ(Rows(*board), kRows) << c.initialNo;
        EXPECT_FLOAT_EQ(PlayerRow(*board), 275.0f);
        EXPECT_TRUE(board->playerCard->activeSelf());
        EXPECT_EQ(board->initialNo, c.initialNoAfter);
        // The flag is set on a first run too, where the slot holds no record to load.
        EXPECT_TRUE(board->loaded);
        for (std::size_t i = 0; i < board->cards.size(); ++i) EXPECT_EQ(board->cards[i].id, static_cast<int>(i));
        EXPECT_EQ(errorCount(), 0);
    }
}

TEST_F(LeaderboardTest, AStoredBoardComesBackWithItsNeighboursRowsAndBase) {
    Leaderboard* first = Open(101);
    std::vector<std::string> names;
    for (const Card& card : first->cards) names.push_back(card.name);
    const Strings column = Column(*first);
    first->Save();
    const std::string stored = FileText(SlotFile());
    ASSERT_NE(stored.find("cardsJSON"), std::string::npos);

    NextRun();
    Leaderboard* again = Open(777);  // the base is taken from the cards, not the authored one
    std::vector<std::string> namesAgain;
    for (const Card& card : again->cards) namesAgain.push_back(card.name);
    // Names are drawn at random for a fresh board, so equal ones show that the cards came from the
    // record.
    EXPECT_EQ(namesAgain, names);
    EXPECT_EQ(Column(*again), column);
    EXPECT_EQ(Rows(*again), kRows);
    EXPECT_EQ(again->initialNo, 92);
    EXPECT_EQ(errorCount(), 0);
    again->Save();
    EXPECT_EQ(FileText(SlotFile()).find("\"id\":7"), stored.find("\"id\":7"));
}

TEST_F(LeaderboardTest, TheRecordHoldsTheEightCardsInListOrder) {
    Leaderboard* board = Open(101);
    SavedCards saved;
    ASSERT_TRUE(engine::JsonUtility::FromJson(board->OnSave(), saved));
    ASSERT_EQ(saved.cardsJSON.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(saved.cardsJSON[i].id, static_cast<int>(i));
        EXPECT_EQ(saved.cardsJSON[i].number, board->cards[i].number);
        EXPECT_EQ(saved.cardsJSON[i].position, board->cards[i].position);
    }
    const std::string text = board->OnSave();
    // rfind with position 0 matches at the start of the text or not at all, so this fixes the
    // record's first fields and their order.
    EXPECT_EQ(text.rfind(R"({"cardsJSON":[{"id":0,"region":)", 0), 0u);
    EXPECT_NE(text.find(R"("cardObject":{"instanceID":)"), std::string::npos);
}

TEST_F(LeaderboardTest, AStoredRecordDecidesTheBoardTrimmedToEightCards) {
    struct Case {
        int count;
        int top;  // the last card's number
        Strings column;
        int initialNo;
    };
    // The first eight cards of the record are kept: of 39 to 30 those down to 32 stay, and 32
    // becomes the base. The player ranks one above the fourth card, 36 - 1 = 35, even when the
    // fifth card already holds that number.
    const std::vector<Case> cases{
        // Numbered without the player's gap: the board shows what it was handed.
        {10, 30, {"#39", "#38", "#37", "#36", "P#35", "#35", "#34", "#33", "#32"}, 32},
        {8, 34, {"#41", "#40", "#39", "#38", "P#37", "#37", "#36", "#35", "#34"}, 34},
        {4, 37, {"#40", "#39", "#38", "#37", "P#36"}, 37},
        {5, 10, {"#14", "#13", "#12", "#11", "P#10", "#10"}, 10},
    };
    for (const Case& c : cases) {
        NextRun();
        StoreRecord(Record(c.count, c.top));
        Leaderboard* board = Open();
        // A board of fewer than eight shows the player card without it in the column helper.
        Strings column = Column(*board);
        if (board->cards.size() == 4) column.push_back("P" + RankOf(board->playerCard.get()));
        EXPECT_EQ(column, c.column) << c.count;
        EXPECT_EQ(board->initialNo, c.initialNo) << c.count;
        EXPECT_EQ(board->cards.size(), std::min<std::size_t>(c.count, 8)) << c.count;
        EXPECT_EQ(errorCount(), 0) << c.count;
    }
}

TEST_F(LeaderboardTest, ABadRecordIsLoggedTheBoardStartsFreshAndTheTextIsKeptAside) {
    std::string huge = R"({"cardsJSON":[)";
    while (huge.size() < 1100 * 1024) huge += R"({"name":"padding padding padding padding padding"},)";
    // Each padded element ends in a comma, so an empty object closes the list and the record stays
    // well-formed JSON of more than 1100 * 1024 = 1126400 bytes.
    huge += "{}]}";
    struct Case {
        const char* what;
        std::string record;
    };
    // The cases with a bad number carry four elements because a board accepts four cards, while
    // "three cards" falls one short. Region 3 has three flags, 0 to 2, so flag 3 is the first past
    // the end.
    const std::vector<Case> cases{
        {"truncated", Record(8, 50).substr(0, 200)},
        {"not a record", "[1,2,3]"},
        {"a number as text", R"({"cardsJSON":[{"number":"12"},{},{},{}]})"},
        {"a fractional rank", R"({"cardsJSON":[{"number":1.5},{},{},{}]})"},
        {"three cards", Record(3, 50)},
        {"no cards member", R"({"cards":[]})"},
        {"a region out of range", Record(8, 50, 7)},
        {"a negative region", Record(8, 50, -1)},
        {"a flag out of range", Record(8, 50, 3, 3)},
        {"a negative flag", Record(8, 50, 0, -1)},
        {"huge", huge},
    };
    for (const Case& c : cases) {
        NextRun();
        // The cases share one data folder, so the copy kept by the case before is removed first.
        // On the first pass there is none, and remove then just returns false.
        std::filesystem::remove(SlotFile() + ".corrupt-1");
        StoreRecord(c.record);
        const std::string file = FileText(SlotFile());
        Leaderboard* board = Open(101);
        ASSERT_NE(board, nullptr) << c.what;
        EXPECT_EQ(errorCount(), 1) << c.what;
        EXPECT_EQ(Column(*board), (Strings{"#100", "#99", "#98", "#97", "P#96", "#95", "#94", "#93", "#92"})) << c.what;
        // Opening must leave the bad file as it is. The save below replaces it, and by then the
        // old text must stand in the copy.
        EXPECT_EQ(FileText(SlotFile()), file) << c.what;
        board->Save();
        EXPECT_EQ(FileText(SlotFile() + ".corrupt-1"), file) << c.what;
    }
}

TEST_F(LeaderboardTest, NamesAndFlagsComeFromTheCardsRegion) {
    std::set<int> hinduFlags;
    for (int run = 0; run < 12; ++run) {
        NextRun();
        // Seeded after the reset and before the first frame, in which the cards are drawn. Twelve
        // seeds give 96 cards, enough to meet each Hindu flag.
        SeedRandom(1000u + static_cast<unsigned>(run));
        Leaderboard* board = Open(101);
        for (const Card& card : board->cards) {
            const auto& parts = card.cardObject.get();
            std::vector<engine::Image*> images;
            parts->GetComponentsInChildren(images, true);
            ASSERT_GE(images.size(), 4u);
            // The card's parts are found by their order: the flag is the fourth image and the name
            // the second text, after the rank. Reordering the card's children breaks these checks.
            ASSERT_NE(images[3]->sprite(), nullptr);
            EXPECT_EQ(images[3]->sprite(), card.sprite.get());
            std::vector<engine::Text*> texts;
            parts->GetComponentsInChildren(texts, true);
            EXPECT_EQ(texts[1]->text(), card.name);
            const std::size_t blank = card.name.find(' ');
            if (card.region == REGION::Hindu) {
                EXPECT_NE(blank, std::string::npos) << card.name;
                EXPECT_EQ(card.name.find(' ', blank + 1), std::string::npos) << card.name;
                hinduFlags.insert(card.spriteIndex);
            } else {
                EXPECT_EQ(blank, std::string::npos) << card.name;
            }
        }
    }
    // Three Hindu flags, all of them drawn at start-up.
    EXPECT_EQ(hinduFlags, (std::set<int>{0, 1, 2}));
}

TEST_F(LeaderboardTest, EmptyPoolsAndAtlasesAreLoggedAtStartUpAndGiveEmptyNamesAndNoFlags) {
    // The asset has to be registered before its text can be replaced, and both must come before
    // Open, as the board reads the pools at start-up.
    vellmark::content::RegisterLeaderboardContent();
    engine::Resources::Load<engine::TextAsset>(vellmark::content::kLeaderboardNamesPath)
        ->SetText(R"({"germanic":[],"hispanic":[],"anglican":[],"hindu":[]})");
    engine::SpriteAtlas empty;
    // The callback runs before the board's first frame, in time for the start-up checks. An atlas
    // without sprites and a null one are reported alike.
    Leaderboard* board = Open(101, [&](Leaderboard& b) {
        b.germanicFlags = &empty;
        b.hispanicFlags = &empty;
        b.anglicanFlags = nullptr;
        b.hinduFlags = nullptr;
    });
    // Four empty name pools and four atlases without flags give one error each.
    EXPECT_EQ(errorCount(), 8);
    ASSERT_EQ(board->cards.size(), 8u);
    for (const Card& card : board->cards) {
        // A Hindu name is two parts joined by a blank, which stays when both parts are empty; the
        // other regions give an empty name.
        EXPECT_TRUE(card.name.empty() || card.name == " ") << card.name;
        EXPECT_EQ(card.sprite.get(), nullptr);
    }
    EXPECT_EQ(Column(*board)[4], "P#96");
}

TEST_F(LeaderboardTest, NamePoolsThatAreNotJsonAreLoggedAndTheBoardStillStands) {
    vellmark::content::RegisterLeaderboardContent();
    engine::Resources::Load<engine::TextAsset>(vellmark::content::kLeaderboardNamesPath)->SetText(R"({"germanic":[{"na)");
    Leaderboard* board = Open(101);
    // The number of errors is left open; what counts is that the broken text is reported and the
    // board still gets its cards and ranks.
    EXPECT_GE(errorCount(), 1);
    EXPECT_EQ(board->cards.size(), 8u);
    EXPECT_EQ(Column(*board)[4], "P#96");
}

}  // namespace
