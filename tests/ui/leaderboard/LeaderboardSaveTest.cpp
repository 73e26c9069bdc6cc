// The leaderboard and the save system over time: a write in the middle of a climb, and a
// slot reloaded while the board shows.
#include "tests/ui/leaderboard/LeaderboardFixture.h"

#include "engine/platform/Application.h"
#include "engine/platform/InlineExecutor.h"
#include "engine/platform/ManualExecutor.h"
#include "engine/platform/TaskExecutor.h"

namespace {

using Strings = std::vector<std::string>;
const std::vector<float> kRows{55, 110, 165, 220, 330, 385, 440, 495};
const Strings kBefore{"#104", "#103", "#102", "#101", "P#100", "#99", "#98", "#97", "#96"};

class LeaderboardSaveTest : public LeaderboardFixture {
protected:
    // The board's record as the slot file holds it.
    SavedCards StoredCards() {
        SavedCards saved;
        auto text = engine::Files::ReadAllText(SlotFile());
        if (!text) return saved;
        auto document = engine::JsonText::Parse(text.value());
        if (!document) return saved;
        const engine::Json& record = document.value()["objects"]["Leaderboard"]["Leaderboard"];
        if (record.is_string()) (void)engine::JsonUtility::FromJson(record.get<std::string>(), saved);
        return saved;
    }
};

TEST_F(LeaderboardSaveTest, AWriteInTheMiddleOfAClimbKeepsTheBoardAsItStoodBefore) {
    engine::ManualExecutor worker;
    engine::ScopedTaskExecutor use(worker);
    Leaderboard* board = Open(105);
    ASSERT_EQ(Column(*board), kBefore);
    board->MainAction(5);
    StepSeconds(1.6);
    worker.RunAll();
    // The app pauses halfway through the scroll, then again after the ranks changed.
    for (double wait : {1.5, 2.2}) {
        StepSeconds(wait);
        engine::Application::SetPaused(true);
        engine::Application::SetPaused(false);
        const SavedCards saved = StoredCards();
        ASSERT_EQ(saved.cardsJSON.size(), 8u) << wait;
        EXPECT_EQ(saved.cardsJSON[3].number, 101) << wait;
    }
    NextRun();
    Leaderboard* again = Open();
    EXPECT_EQ(Column(*again), kBefore);
    EXPECT_EQ(Rows(*again), kRows);
}

TEST_F(LeaderboardSaveTest, ABoardThatGoesInTheMiddleOfAClimbLeavesTheBoardAsItStoodBefore) {
    engine::ManualExecutor worker;
    engine::ScopedTaskExecutor use(worker);
    Leaderboard* board = Open(105);
    board->MainAction(5);
    StepSeconds(1.6);
    worker.RunAll();
    StepSeconds(3.5);  // the ranks have not changed yet, the rows have
    engine::Destroy(&board->gameObject());
    StepFrames(1);
    ASSERT_TRUE(world().Service<engine::SaveSystem>().WriteActiveSlotToDisk());
    const SavedCards saved = StoredCards();
    ASSERT_EQ(saved.cardsJSON.size(), 8u);
    EXPECT_EQ(saved.cardsJSON[3].number, 101);
    NextRun();
    Leaderboard* again = Open();
    EXPECT_EQ(Column(*again), kBefore);
    EXPECT_EQ(Rows(*again), kRows);
}

TEST_F(LeaderboardSaveTest, AfterTheClimbTheRecordIsTheNewBoard) {
    engine::InlineExecutor inline_;
    engine::ScopedTaskExecutor use(inline_);
    Leaderboard* board = Open(105);
    board->MainAction(5);
    StepSeconds(6.0);
    board->Save();
    NextRun();
    Leaderboard* again = Open();
    EXPECT_EQ(Column(*again), (Strings{"#99", "#98", "#97", "#96", "P#95", "#94", "#93", "#92", "#91"}));
}

TEST_F(LeaderboardSaveTest, AReloadedSlotReplacesTheShownBoard) {
    engine::InlineExecutor inline_;
    engine::ScopedTaskExecutor use(inline_);
    Leaderboard* board = Open(105);
    board->Save();
    board->MainAction(9);
    StepSeconds(6.0);
    board->gameObject().SetActive(true);
    ASSERT_NE(Column(*board), kBefore);
    board->Load();
    StepFrames(1);
    EXPECT_EQ(Column(*board), kBefore);
    EXPECT_EQ(Rows(*board), kRows);
    EXPECT_EQ(board->initialNo, 96);
    // The old cards' objects are gone: the holder has the eight cards and the player's.
    EXPECT_EQ(board->cardHolder->transform().childCount(), 9);
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
