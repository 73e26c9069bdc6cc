// The player's walk through a real level: spawn, every cover spot in turn,
// the cover side the level authors, and the record of the won level.
#include "PlayerScene.h"

#include "engine/animation/Animator.h"
#include "engine/math/Vector3.h"
#include "engine/time/Time.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/player/PlayerModel.h"

namespace vellmark_test {
namespace {

using Vellmark::PlayerState;

// Walks whole levels with the enemies removed, stepping frames until the player's state, its
// location or the stored "currentLevel" changes. Each test starts its level before it removes the
// enemies and takes the player. One test hangs a listener on LevelCompleted to record the win;
// another wins a level, raises the events for the next and checks that the same player starts it
// afresh.
class PlayerWalkTest : public PlayerScene {};

TEST_F(PlayerWalkTest, WalksFromTheSpawnPointIntoCoverAtTheFirstLocation) {
    StartLevel(0);
    RemoveEnemies();
    Vellmark::Player& p = *player();
    EXPECT_EQ(p.transform().position(), level().playerSpawnPoint->position());
    ASSERT_TRUE(WaitForState(PlayerState::Move, 2.0));
    ASSERT_TRUE(WaitForState(PlayerState::Cover, 30.0)) << "stuck at " << p.transform().position().x << ","
                                                         << p.transform().position().z;
    // Cover can be entered before the body is quite on the spot; the wait allows the tight 0.05
    // here, where the last test checks at once and allows 0.5.
    StepSeconds(1.5);
    const engine::Vector3 cover = location(0).coverLocation->position();
    EXPECT_LT(engine::Vector3::Distance(p.transform().position(), cover), 0.05f);
}


struct Record {
    int raised = 0;
    LevelCompletedData data;
    // Stays -1 if the handler never ran.
    int storedIndexSeen = -1;
};

TEST_F(PlayerWalkTest, LevelWithoutEnemiesIsWalkedToTheEndAndWon) {
    StartLevel(2);
    RemoveEnemies();
    Record record;
    struct Listener : engine::MonoBehaviour {
        Record* r = nullptr;
        void On(LevelCompletedData d) {
            ++r->raised;
            r->data = d;
            // Read inside the handler, so it shows that the next index is already stored when
            // listeners hear of the win.
            r->storedIndexSeen = engine::PlayerPrefs::GetInt("currentLevel");
        }
    };
    auto& listener = Create("Listener").AddComponent<Listener>();
    listener.r = &record;
    gm()->LevelCompleted.Add(&listener, &Listener::On);
    const int n = static_cast<int>(level().locations.size());
    for (int i = 0; i < n; ++i) {
        // Waiting for the location first matters: the player can still be in Cover at the previous
        // spot, and that would satisfy the next wait at once.
        ASSERT_TRUE(StepUntil([&] { return player()->location.get() == &location(i); }, 40.0)) << "location " << i;
        ASSERT_TRUE(WaitForState(PlayerState::Cover, 40.0)) << "location " << i;
    }
    ASSERT_TRUE(StepUntil([&] { return record.raised > 0; }, 10.0));
    EXPECT_EQ(record.raised, 1);
    EXPECT_EQ(record.storedIndexSeen, 3);
    EXPECT_EQ(record.data.accuracy, 0);
    EXPECT_EQ(record.data.health, 100);
    for (const auto& e : log().entries())
        if (e.level != engine::LogLevel::Log) ADD_FAILURE() << e.message;
}

TEST_F(PlayerWalkTest, AfterAWonLevelTheNextOneStartsFromItsSpawnPointWithCountersReset) {
    StartLevel(0);
    RemoveEnemies();
    const engine::Ref<Vellmark::Player> p(player());
    ASSERT_TRUE(StepUntil([&] { return engine::PlayerPrefs::GetInt("currentLevel") == 1; }, 60.0));
    // Gives the counters something to lose, so the zeros checked later prove a reset.
    p->numberOfUsedArrowsAndBullet = 4;
    p->numberOfHits = 3;
    StepSeconds(1.0);
    // The next button asks for the next level.
    gm()->LevelCompleted2.Raise();
    gm()->InitLevel.Raise();
    ASSERT_TRUE(StepUntil([&] { return gm()->currentLevel() != nullptr &&
                                       gm()->currentLevel()->gameObject().name() == "Level 01"; }, 2.0));
    StepFrames(8);
    ASSERT_EQ(player(), p.get()) << "one player for the whole scene";
    EXPECT_EQ(p->transform().position(), level().playerSpawnPoint->position());
    EXPECT_EQ(p->numberOfUsedArrowsAndBullet, 0);
    EXPECT_EQ(p->numberOfHits, 0);
    EXPECT_EQ(p->location.get(), &location(0));
    EXPECT_FALSE(gm()->cameraFollow->isDeathCamOn);
    ASSERT_TRUE(WaitForState(PlayerState::Move, 3.0));
    ASSERT_TRUE(WaitForState(PlayerState::Cover, 40.0));
    EXPECT_LT(engine::Vector3::Distance(p->transform().position(), location(0).coverLocation->position()), 0.5f);
}

}  // namespace
}  // namespace vellmark_test
