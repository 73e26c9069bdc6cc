// The player's card climbing the board: the new cards made on a worker, the ranks and rows
// after climbs of every length, the timing, and what a failed, doubled or orphaned climb does.
#include "tests/ui/leaderboard/LeaderboardFixture.h"

#include <chrono>
#include <set>
#include <thread>
#include <stdexcept>

#include "engine/platform/InlineExecutor.h"
#include "engine/platform/ManualExecutor.h"
#include "engine/platform/TaskExecutor.h"
#include "engine/platform/ThreadPool.h"

namespace {

using Strings = std::vector<std::string>;
// Heights above the holder's bottom edge, 55 apart; the missing 275, between 220 and 330, is the
// player's row.
const std::vector<float> kRows{55, 110, 165, 220, 330, 385, 440, 495};

class LeaderboardClimbTest : public LeaderboardFixture {
protected:
    // #104 to #101 below the player's #100, #99 to #96 above.
    Leaderboard* Board() {
        // The base counts as one past the first rank: 105 gives #104 to the bottom card, #100 to
        // the player in the fifth row and #96 to the top card, whose rank then becomes the base.
        Leaderboard* board = Open(105);
        EXPECT_EQ(Column(*board), (Strings{"#104", "#103", "#102", "#101", "P#100", "#99", "#98", "#97", "#96"}));
        return board;
    }
    // Steps past the end of a climb, with a thousandth of a second more per card because the
    // scroll grows by that much. It calls no RunAll, so a ManualExecutor would leave the climb
    // waiting.
    void Climb(Leaderboard* board, int n) {
        board->MainAction(n);
        StepSeconds(6.0 + 0.001 * n);
    }
    int Logged(std::string_view text) const {
        int count = 0;
        for (const auto& e : const_cast<LeaderboardClimbTest*>(this)->log().entries())
            if (e.message == text) ++count;
        return count;
    }
};

TEST_F(LeaderboardClimbTest, AClimbLeavesEightCardsInTheirRowsWithUnbrokenRanksAroundThePlayer) {
    engine::InlineExecutor inline_;
    engine::ScopedTaskExecutor use(inline_);
    struct Case {
        int n;
        Strings column;
        int initialNo;
    };
    // A climb of n lowers each rank and the base by n: for 5 the player goes from 100 to 95 and
    // the base from 96 to 91. With 9 none of the ranks shown before is left.
    const std::vector<Case> cases{
        {0, {"#104", "#103", "#102", "#101", "P#100", "#99", "#98", "#97", "#96"}, 96},
        {1, {"#103", "#102", "#101", "#100", "P#99", "#98", "#97", "#96", "#95"}, 95},
        {2, {"#102", "#101", "#100", "#99", "P#98", "#97", "#96", "#95", "#94"}, 94},
        {4, {"#100", "#99", "#98", "#97", "P#96", "#95", "#94", "#93", "#92"}, 92},
        {5, {"#99", "#98", "#97", "#96", "P#95", "#94", "#93", "#92", "#91"}, 91},
        {9, {"#95", "#94", "#93", "#92", "P#91", "#90", "#89", "#88", "#87"}, 87},
    };
    for (const Case& c : cases) {
        NextRun();
        Leaderboard* board = Board();
        board->gameObject().SetActive(false);
        Climb(board, c.n);
        EXPECT_FALSE(board->gameObject().activeSelf()) << c.n;
        EXPECT_FALSE(board->climbing()) << c.n;
        EXPECT_EQ(Column(*board), c.column) << c.n;
        EXPECT_EQ(Rows(*board), kRows) << c.n;
        EXPECT_FLOAT_EQ(PlayerRow(*board), 275.0f) << c.n;
        EXPECT_EQ(board->initialNo, c.initialNo) << c.n;
        ASSERT_EQ(board->cards.size(), 8u);
        for (std::size_t i = 0; i < 8; ++i) {
            // New cards are made with ids from 8 on, so the climb has to renumber the eight it
            // keeps from 0.
            EXPECT_EQ(board->cards[i].id, static_cast<int>(i)) << c.n;
            // The position field is what the record holds, so it must follow the object to its
            // final row.
            EXPECT_EQ(board->cards[i].position, board->cards[i].cardObject->transform().position()) << c.n;
        }
        EXPECT_EQ(board->playerCard->transform().localScale(), (engine::Vector3{1, 1, 1}));
        EXPECT_EQ(errorCount(), 0) << c.n;
        // Everything of the board that is left is the eight cards.
        EXPECT_EQ(board->cardHolder->transform().childCount(), 9) << c.n;  // and the player's card
    }
}

TEST_F(LeaderboardClimbTest, TheClimbTakesItsTimeAndScrollsForTwoSecondsAndAThousandthPerCard) {
    engine::InlineExecutor inline_;
    engine::ScopedTaskExecutor use(inline_);
    Leaderboard* board = Board();
    const double start = world().clock().time();
    board->MainAction(10);
    // Steps to a time counted from the start of the climb, so the error of one step does not carry
    // into the next. The times have to rise.
    auto at = [&](double t) { StepSeconds(start + t - world().clock().time()); };
    at(1.55);
    EXPECT_FALSE(board->hapticOn());
    EXPECT_EQ(board->cards.size(), 18u);  // the new cards are on the board
    at(1.7);
    EXPECT_TRUE(board->hapticOn());
    EXPECT_GT(board->playerCard->transform().localScale().x, 1.09f);
    // The scroll starts at 1.6 and lasts 2 + 10 / 1000 = 2.01 seconds, so it ends at 3.61. The
    // checks at 3.58 and 3.66 leave a margin for the length of a frame.
    at(1.6 + 2.01 - 0.03);
    EXPECT_TRUE(board->hapticOn());
    at(1.6 + 2.01 + 0.05);
    EXPECT_FALSE(board->hapticOn());
    at(5.38);
    EXPECT_TRUE(board->gameObject().activeSelf());
    at(5.45);
    EXPECT_FALSE(board->gameObject().activeSelf());
    EXPECT_EQ(Column(*board)[4], "P#90");
}

TEST_F(LeaderboardClimbTest, TheNewCardsContinueTheRanksAboveTheTopCardAndNeverTakeARegionsLastFlag) {
    engine::InlineExecutor inline_;
    engine::ScopedTaskExecutor use(inline_);
    Leaderboard* board = Board();
    board->rand = engine::SystemRandom(20240611);
    ClimbSnapshot snapshot;
    snapshot.count = 400;
    snapshot.initialNo = 96;
    std::set<int> hispanic;  // six flags
    // The drawn index depends on the length of the list, so null sprites will do here.
    snapshot.flags[1] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    snapshot.flags[3] = {nullptr};
    ClimbCards made = GenerateClimbCards(snapshot);
    ASSERT_EQ(made.cards.size(), 400u);
    for (std::size_t k = 0; k < made.cards.size(); ++k) {
        const Card& card = made.cards[k];
        EXPECT_EQ(card.id, static_cast<int>(k) + 8);
        // The first new card ranks one above the old top card, 96 - 0 - 1 = 95. The numbers are
        // not clamped: the last of the 400 gets 96 - 399 - 1 = -304.
        EXPECT_EQ(card.number, 96 - static_cast<int>(k) - 1);
        EXPECT_EQ(card.position, snapshot.rows.Row(static_cast<int>(k) + 8));
        if (card.region == REGION::Hispanic) hispanic.insert(card.spriteIndex);
        // One flag, or none: index 0.
        if (card.region == REGION::Hindu || card.region == REGION::Germanic) {
            EXPECT_EQ(card.spriteIndex, 0);
        }
    }
    EXPECT_EQ(hispanic, (std::set<int>{0, 1, 2, 3, 4}));
    // The generator comes back advanced: the next climb draws anew.
    ClimbSnapshot again = snapshot;
    // Without the returned generator the second call would begin from the same state as the first
    // and draw the same cards.
    again.rand = made.rand;
    ClimbCards next = GenerateClimbCards(again);
    int same = 0;
    for (std::size_t k = 0; k < next.cards.size(); ++k)
        same += next.cards[k].region == made.cards[k].region && next.cards[k].spriteIndex == made.cards[k].spriteIndex;
    // Separate draws can agree by chance, so the bound is half of the 400 cards; a repeated
    // sequence would match in all of them.
    EXPECT_LT(same, 200);
}

TEST_F(LeaderboardClimbTest, ASecondClimbWhileOneRunsIsRefusedAndALaterOneWaitsForItsOwnCards) {
    // Work queued here stays pending until RunAll, which holds the climb at the point where it
    // waits for its cards.
    engine::ManualExecutor worker;
    engine::ScopedTaskExecutor use(worker);
    Leaderboard* board = Board();
    board->MainAction(4);
    StepSeconds(1.6);
    EXPECT_EQ(worker.pendingCount(), 1u);
    board->MainAction(3);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "another one is refused"));
    EXPECT_EQ(worker.pendingCount(), 1u);
    // Waiting for the cards: "False" once a frame.
    const int falseBefore = Logged("False");
    StepFrames(5);
    EXPECT_EQ(Logged("False") - falseBefore, 5);
    worker.RunAll();
    StepSeconds(6.0);
    // 100 - 4 = 96: the refused climb of 3 was dropped, not queued, or the player would stand at
    // 93.
    EXPECT_EQ(Column(*board)[4], "P#96");
    // A later climb generates again and waits for it.
    board->MainAction(1);
    StepSeconds(1.6);
    // The ready flag of the first climb must be cleared, or this one would go on before its own
    // card is made.
    EXPECT_FALSE(board->asynchReady());
    EXPECT_EQ(worker.pendingCount(), 1u);
    worker.RunAll();
    StepSeconds(6.0);
    EXPECT_EQ(Column(*board), (Strings{"#99", "#98", "#97", "#96", "P#95", "#94", "#93", "#92", "#91"}));
}

TEST_F(LeaderboardClimbTest, AFailedGenerationIsLoggedAndTheClimbAbandonedInsteadOfWaitingForEver) {
    engine::InlineExecutor inline_;
    engine::ScopedTaskExecutor use(inline_);
    Leaderboard* board = Board();
    board->generateClimbCards = [](ClimbSnapshot) -> ClimbCards { throw std::runtime_error("no pools to draw from"); };
    board->MainAction(3);
    StepSeconds(3.0);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "no pools to draw from"));
    EXPECT_FALSE(board->climbing());
    EXPECT_FALSE(board->gameObject().activeSelf());
    EXPECT_EQ(Column(*board), (Strings{"#104", "#103", "#102", "#101", "P#100", "#99", "#98", "#97", "#96"}));
    // The wait ends with the failure, so "False" may be logged for a few frames but not through
    // all of the 3 seconds.
    EXPECT_LT(Logged("False"), 5);
    board->generateClimbCards = GenerateClimbCards;
    // A climb that still counted as running would be refused here; going from 100 to 98 shows that
    // the failure released it.
    Climb(board, 2);
    EXPECT_EQ(Column(*board)[4], "P#98");
}

TEST_F(LeaderboardClimbTest, CardsThatComeAfterTheBoardWentOrStoppedAreDropped) {
    engine::ManualExecutor worker;
    engine::ScopedTaskExecutor use(worker);
    Leaderboard* board = Board();
    board->MainAction(4);
    StepSeconds(1.6);
    // Stopped: the board is hidden while its cards are made.
    board->gameObject().SetActive(false);
    worker.RunAll();
    StepFrames(2);
    EXPECT_EQ(board->cards.size(), 8u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "given up"));
    // Gone.
    board->MainAction(4);
    StepSeconds(1.6);
    engine::Destroy(&board->gameObject());
    // This frame lets the destruction take effect before the worker's result comes in. From here
    // on `board` must not be used.
    StepFrames(1);
    worker.RunAll();
    StepFrames(2);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "the board went"));
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(LeaderboardClimbTest, OnWorkerThreadsTheClimbEndsAsOnTheMainThreadAndIsSaved) {
    engine::ThreadPool pool(2);
    engine::ScopedTaskExecutor use(pool);
    Leaderboard* board = Board();
    // An empty climb between two real ones, the last longer than the eight cards on the board.
    // Each has to end before the next starts, as a second one would be refused.
    for (int n : {5, 0, 12}) {
        board->MainAction(n);
        // The worker's cards come when its thread is done, which game time does not say: the
        // frames go on (a millisecond apart) until the climb has ended.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (board->climbing() && std::chrono::steady_clock::now() < giveUp) {
            StepFrames(1);
            if (!board->asynchReady()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(board->climbing()) << n;
    }
    EXPECT_EQ(Rows(*board), kRows);
    EXPECT_EQ(board->initialNo, 96 - 5 - 12);
    EXPECT_EQ(Column(*board)[4], "P#" + std::to_string(100 - 17));
    board->Save();
    NextRun();
    // NextRun keeps the data folder, so the saved record is read back: the player returns at 100 -
    // 17 = 83 and the base at 79.
    Leaderboard* again = Open();
    EXPECT_EQ(Column(*again)[4], "P#" + std::to_string(100 - 17));
    EXPECT_EQ(again->initialNo, 96 - 17);
    EXPECT_EQ(Rows(*again), kRows);
}

}  // namespace
