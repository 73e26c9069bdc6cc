// A fight under way takes nothing from the heap: the level's load made the
// pooled tracers and impact effects, the tween slots and the lists the fight
// needs, so shots fired, flying and landing, an effect shown and given back
// and every enemy's behaviour run in frames that allocate nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "content/GameScene.h"
#include "content/LevelTemplates.h"
#include "content/StartScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/common/PlayerState.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/input/AimButtonPanel.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/levels/Location.h"
#include "gameplay/player/Player.h"
#include "gameplay/weapons/VFX.h"
#include "support/CountingAllocator.h"
#include "support/FreshPrefs.h"
#include "support/WorldFixture.h"

namespace {

using Vellmark::GameManager;

// By level index: the levels with the most enemies (seventeen each), pistols and rifles.
class SteadyFightTest : public engine::testing::WorldFixture, public ::testing::WithParamInterface<int> {
protected:
    SteadyFightTest() {
        vellmark::content::RegisterStartScene();
        vellmark::content::RegisterGameScene();
    }
    engine::testing::FreshPrefs prefs_;
};

TEST_P(SteadyFightTest, ShotsLandingAndAnImpactEffectShownAndGivenBackAllocateNothing) {
    engine::Random::InitState(7);
    engine::PlayerPrefs::SetInt("currentLevel", GetParam());
    engine::SceneManager::LoadScene(vellmark::content::kGameSceneIndex);
    StepFrames(16);
    GameManager* gm = GameManager::instance();
    ASSERT_NE(gm, nullptr);
    Vellmark::GameLevel* level = gm->currentLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->gameObject().name(), vellmark::content::LevelTemplateName(GetParam()));
    // Every enemy awake: each location's alarm runs and its attackers shoot.
    for (auto& l : level->locations) gm->LocationActivated.Raise(l.get());
    // The player walks to its first cover and its aim button comes up there.
    Vellmark::Player* player = gm->player.get();
    ASSERT_NE(player, nullptr);
    const auto inCover = [&] {
        return player->playerState == Vellmark::PlayerState::Cover && gm->aimButtonPanel &&
               gm->aimButtonPanel->gameObject().activeSelf();
    };
    for (int i = 0; i < 64 * 60 && !inCover(); ++i) StepFrames(1);
    ASSERT_TRUE(inCover()) << "the player never reached cover";
    // The first shots fly for as many seconds as the shooters stand units away.
    const auto& flyingBullets = gm->bulletPooler().usedItems();
    std::size_t flying = flyingBullets.size();
    for (int i = 0; i < 64 * 60 && flyingBullets.size() >= flying; ++i) {
        flying = flyingBullets.size();
        StepFrames(1);
    }
    ASSERT_LT(flyingBullets.size(), flying) << "no enemy shot ever landed";
    StepSeconds(1.0);

    const auto& waitingBullets = gm->bulletPooler().availableItems();
    Vellmark::VFX* effect = nullptr;
    int landed = 0;
    const long long before = counting::Allocations();
    for (int frame = 0; frame < 4 * 64; ++frame) {
        const std::size_t waiting = waitingBullets.size();
        if (frame == 32) {
            // An impact effect, as a shot that strikes wood shows it.
            effect = dynamic_cast<Vellmark::VFX*>(gm->woodVFXPooler().GetItem());
            if (effect != nullptr) effect->Play();
        }
        StepFrames(1);
        if (waitingBullets.size() > waiting) landed += static_cast<int>(waitingBullets.size() - waiting);
    }
    const long long allocations = counting::Allocations() - before;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(landed, 0) << "no enemy shot landed in the window";
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->gameObject().activeSelf()) << "the effect was not given back";
    const auto& waitingEffects = gm->woodVFXPooler().availableItems();
    EXPECT_TRUE(std::any_of(waitingEffects.begin(), waitingEffects.end(),
                            [effect](const auto& item) { return item.get() == effect; }))
        << "the effect is not back in its pool";
    EXPECT_FALSE(player->isDead);
    EXPECT_TRUE(inCover());
}

INSTANTIATE_TEST_SUITE_P(BusiestLevels, SteadyFightTest, ::testing::Values(15, 17, 19),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
