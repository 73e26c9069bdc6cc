// The scripted player on the real game scene: it wins every level by play,
// each within a bound of game time, and the level's record agrees with what
// happened; the first level goes alike on screens of other sizes and shapes;
// another seed plays differently and still wins; a player that stays in the
// open is shot down and the level starts again.
#include <gtest/gtest.h>

#include <string>

#include "PlayerScene.h"
#include "engine/core/Ref.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "gameplay/hud/DangerBar.h"
#include "gameplay/autoplay/LevelOutcomes.h"
#include "gameplay/autoplay/ScriptedPlayer.h"

namespace vellmark_test {
namespace {

constexpr double kLevelBound = 480.0;  // seconds of game time a level may take

int Percent(int part, int whole) { return whole > 0 ? part * 100 / whole : 0; }

class AutoplayTest : public PlayerScene {
protected:
    // Plays the level with the scripted player until it is won or lost (or
    // the bound runs out); the outcome, or null.
    const Vellmark::LevelOutcomes::Outcome* Play(int level, std::uint32_t seed) {
        StartLevel(level);
        if (HasFatalFailure()) return nullptr;
        enemies_ = 0;
        for (auto& l : this->level().locations) enemies_ += static_cast<int>(l->enemies.size());
        Vellmark::ScriptedPlayer scripted(*finger, seed);
        const std::size_t before = outcomes_.outcomes().size();
        const int frames = static_cast<int>(kLevelBound / kFrame);
        for (int i = 0; i < frames && outcomes_.outcomes().size() == before; ++i) {
            scripted.Update();
            StepFrames(1);
            outcomes_.Watch();
        }
        if (outcomes_.outcomes().size() == before) {
            Report();
            return nullptr;
        }
        return &outcomes_.outcomes().back();
    }
    // A fresh world with the game's scenes and a scripted finger, for a second play.
    void NewGameWorld() {
        ResetWorld();
        vellmark::content::RegisterStartScene();
        vellmark::content::RegisterGameScene();
        finger = &world().Service<engine::InputSystem>().UseSource<engine::ScriptedInputSource>();
    }
    // Where a level that ran out of time stood.
    void Report() {
        const Vellmark::Player* p = player();
        if (p == nullptr) return;
        std::string alive;
        for (auto& l : level().locations)
            for (auto& e : l->enemies)
                if (e && !e->isDead)
                    alive += " " + l->gameObject().name() + "/" + e->gameObject().name() + (e->isHiding ? "(hiding)" : "") +
                             (e->isAttacking ? "(attacking)" : "");
        ADD_FAILURE() << "state " << static_cast<int>(p->playerState) << " at "
                      << (p->location ? p->location->gameObject().name() : "-") << ", " << p->numberOfUsedArrowsAndBullet
                      << " arrows, " << p->numberOfHits << " hits, health " << p->health << "; alive:" << alive;
    }

    void ExpectWonByTheRecord(const Vellmark::LevelOutcomes::Outcome& o) {
        SCOPED_TRACE(Vellmark::LevelOutcomes::Describe(o));
        ASSERT_TRUE(o.won);
        EXPECT_LT(o.gameTime, kLevelBound);
        EXPECT_EQ(o.data.totalEnemies, enemies_);
        EXPECT_EQ(o.data.headshots, o.headshots);
        EXPECT_EQ(o.data.accuracy, Percent(o.hits, o.arrows));
        EXPECT_EQ(o.data.health, Percent(o.health, player()->maxHealth));
        EXPECT_GE(o.hits, enemies_) << "every enemy took at least one arrow";
        EXPECT_EQ(o.deathCameras, 1) << "the death camera runs once, at the last kill";
        for (auto& l : level().locations)
            for (auto& e : l->enemies) EXPECT_TRUE(e->isDead) << e->gameObject().name();
    }

    Vellmark::LevelOutcomes outcomes_;
    int enemies_ = 0;
};

class EveryLevel : public AutoplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, IsWonByTheScriptedPlayer) {
    const auto* won = Play(GetParam(), 1);
    ASSERT_NE(won, nullptr) << "level " << GetParam() << " was neither won nor lost within " << kLevelBound << " s";
    ExpectWonByTheRecord(*won);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentLevel"), GetParam() + 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(0, 20),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST_F(AutoplayTest, TheFirstLevelIsPlayedOnEveryScreenAsOnTheReferenceScreen) {
    // The HUD scales with the screen, so a thumb that moves by the stick it
    // sees moves the stick alike on every screen: the level goes as on the
    // HUD's reference screen (1080 x 1920), on smaller, larger, taller and
    // wider ones. Off the reference sizes the stick's scale is not exact in
    // floats, hence a little room in the game time.
    const auto* reference = Play(0, 1);
    ASSERT_NE(reference, nullptr);
    ExpectWonByTheRecord(*reference);
    const Vellmark::LevelOutcomes::Outcome onReference = *reference;
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{540, 960}, Size{720, 1280}, Size{1440, 2560}, Size{720, 1600}, Size{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        NewGameWorld();
        engine::Screen::SetResolution(size.width, size.height);
        const auto* won = Play(0, 1);
        ASSERT_NE(won, nullptr) << "neither won nor lost within " << kLevelBound << " s";
        ExpectWonByTheRecord(*won);
        EXPECT_EQ(won->arrows, onReference.arrows);
        EXPECT_NEAR(won->gameTime, onReference.gameTime, 0.02 * onReference.gameTime);
    }
}

TEST_F(AutoplayTest, AnotherSeedPlaysTheLevelOtherwiseAndStillWins) {
    const auto* first = Play(11, 1);
    ASSERT_NE(first, nullptr);
    const Vellmark::LevelOutcomes::Outcome a = *first;
    NewGameWorld();
    const auto* second = Play(11, 977);
    ASSERT_NE(second, nullptr);
    ExpectWonByTheRecord(a);
    ExpectWonByTheRecord(*second);
    EXPECT_TRUE(second->gameTime != a.gameTime || second->arrows != a.arrows)
        << "two seeds played the level frame for frame alike";
}

TEST_F(AutoplayTest, APlayerWhoStaysInTheOpenIsShotDownAndTheLevelStartsAgain) {
    // Level 12 opens with two riflemen. The scripted player plays until one of
    // them attacks; then the thumb goes onto the aim button and stays there,
    // leaned out, never letting go.
    StartLevel(12);
    Vellmark::ScriptedPlayer scripted(*finger, 5);
    auto attacking = [&] {
        for (auto& e : player()->location->enemies)
            if (e->isAttacking && !e->isDead) return true;
        return false;
    };
    ASSERT_TRUE(StepUntil([&] {
        scripted.Update();
        return player()->location && attacking();
    }, 120.0));
    if (player()->playerState == Vellmark::PlayerState::Aim) finger->Now().Release();
    engine::Vector2 button;
    ASSERT_TRUE(StepUntil([&] { return Vellmark::ScriptedPlayer::AimButtonShown(button); }, 30.0));
    finger->Now().Press(button);
    bool died = false;
    gm()->Die.Add(engine::EventKey(this), [&] { died = true; });
    ASSERT_TRUE(StepUntil([&] { return died; }, 120.0))
        << "health " << player()->health << ", state " << static_cast<int>(player()->playerState) << ", lean "
        << player()->lerpValue2 << ", danger " << gm()->dangerBar->value() << ", in danger " << player()->inDanger
        << ", attackers " << [&] {
               int n = 0;
               for (auto& e : player()->location->enemies) n += e->isAttacking && !e->isDead;
               return n;
           }();
    EXPECT_LE(player()->health, 0);
    // The reloaded scene's manager may take the freed one's address: only the
    // handle tells them apart.
    const engine::Ref<Vellmark::GameManager> dead(gm());
    ASSERT_TRUE(StepUntil([&] { return gm() != nullptr && !dead.SameTarget(*gm()) && player() != nullptr; }, 10.0));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentLevel"), 12);
    ASSERT_TRUE(StepUntil([&] { return gm()->currentLevel() != nullptr; }, 10.0));
    EXPECT_EQ(gm()->currentLevel()->gameObject().name(), "Level 12");
}

}  // namespace
}  // namespace vellmark_test
