// The pooled enemy health bar over the head, its two fills and its way back
// to the pool; the enemy's floating text.
#include <gtest/gtest.h>

#include "../fixtures/HudFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/enemy/EnemyModel.h"
#include "gameplay/hud/EnemyHealthBar.h"
#include "gameplay/hud/EnemyText.h"

using engine::Vector3;
using Vellmark::EnemyHealthBar;

namespace {

// Follows one pooled health bar from the pool onto a head, through health changes, and back to the
// pool by way of the enemy that holds it. The fixture places a turned head, an enemy whose
// component is disabled, and a bar taken from the manager's pool. Most tests call Init with the
// head first, then change the health or step time and read the two fills. The last tests also
// cover the enemy's floating text, made from its own template.
class EnemyHealthBarTest : public vellmark_test::HudFixture {
protected:
    EnemyHealthBarTest() {
        head = &Create("Head").transform();
        head->SetPosition({1, 2, 3});
        head->SetRotation(engine::Quaternion::Euler(0, 30, 0));
        enemy = &Create("Enemy").AddComponent<Vellmark::Enemy>();
        enemy->SetEnabled(false);  // no first frame: it is dressed by hand
        // The pool hands out its items as a base type; the cast gives null for an item of another
        // type, which the first test asserts against.
        bar = dynamic_cast<EnemyHealthBar*>(gm->enemyHealthBarPooler().GetItem());
        // The bar is given back through the enemy's ReturnHealthBar, so the enemy has to hold it.
        enemy->healthBar = bar;
    }
    float fill() { return bar->healthBarFill->fillAmount(); }
    float fill2() { return bar->healthBarFill2->fillAmount(); }

    engine::Transform* head = nullptr;
    Vellmark::Enemy* enemy = nullptr;
    EnemyHealthBar* bar = nullptr;
};

TEST_F(EnemyHealthBarTest, InitSitsOnTheHeadFull) {
    ASSERT_NE(bar, nullptr);
    // The fill is spoiled on purpose, so the 1.0 expected below can only come from Init resetting
    // it.
    bar->healthBarFill->SetFillAmount(0.2f);
    auto& model = enemy->gameObject().AddComponent<Vellmark::EnemyModel>();
    model.head = head;
    enemy->enemyModel = &model;
    // This overload is given the enemy and reaches the head through its model, which is why the
    // model is set up first; the other tests pass the head directly.
    bar->Init(*enemy);
    EXPECT_EQ(bar->transform().parent(), head);
    EXPECT_EQ(bar->transform().position(), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    EXPECT_FLOAT_EQ(fill2(), 1.0f);
    EXPECT_EQ(errorCount(), 0);
}

// A health of -0.25 is clamped to 0. The second fill is there at once, while the first still reads
// 1, lies between 1 and 0 after 0.375 s and reaches 0 at 0.75 s. The bar is switched off
// beforehand to show that an update switches it on again.
TEST_F(EnemyHealthBarTest, NegativeHealthEmptiesTheSecondFillAtOnceAndTheFirstOverThreeQuartersOfASecond) {
    bar->Init(head);
    bar->gameObject().SetActive(false);
    bar->UpdateHealthBar(-0.25f);
    EXPECT_TRUE(bar->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(fill2(), 0.0f);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    StepSeconds(0.375);
    EXPECT_GT(fill(), 0.0f);
    EXPECT_LT(fill(), 1.0f);
    StepSeconds(0.375);
    EXPECT_FLOAT_EQ(fill(), 0.0f);
    EXPECT_FLOAT_EQ(fill2(), 0.0f);
}

TEST_F(EnemyHealthBarTest, PartialHitFollowsToTheNewFraction) {
    bar->Init(head);
    bar->UpdateHealthBar(0.6f);
    EXPECT_FLOAT_EQ(fill2(), 0.6f);
    StepSeconds(0.75);
    EXPECT_FLOAT_EQ(fill(), 0.6f);
    bar->UpdateHealthBar(1.7f);  // clamped
    EXPECT_FLOAT_EQ(fill2(), 1.0f);
}

TEST_F(EnemyHealthBarTest, ReturnedByNameOneSecondAfterDeath) {
    bar->Init(head);
    // The method is found by its name as a string, so renaming it means changing this text too.
    // The bar is still active at 0.9 s and gone at 1.1 s.
    enemy->Invoke("ReturnHealthBar", 1.0f);
    StepSeconds(0.9);
    EXPECT_TRUE(bar->gameObject().activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    EXPECT_EQ(bar->transform().parent(), nullptr);
    // With exactly one free item in the pool, the next GetItem has to hand out this same bar.
    ASSERT_EQ(gm->enemyHealthBarPooler().availableItems().size(), 1u);
    EXPECT_EQ(gm->enemyHealthBarPooler().GetItem(), bar);
}

TEST_F(EnemyHealthBarTest, BarDestroyedByOtherMeansIsALoggedErrorAndThePoolMakesANewOne) {
    bar->Init(head);
    engine::Destroy(head->gameObject());  // the bar goes with the head it sits on
    // After this frame the fixture's raw bar pointer must not be used; the test goes on only
    // through the enemy and the pool.
    StepFrames(1);
    enemy->ReturnHealthBar();
    EXPECT_EQ(errorCount(), 1);
    Vellmark::GameItem* fresh = gm->enemyHealthBarPooler().GetItem();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(dynamic_cast<EnemyHealthBar*>(fresh), nullptr);
}

TEST_F(EnemyHealthBarTest, InitWithoutAHeadIsALoggedError) {
    bar->Init(nullptr);
    EXPECT_EQ(errorCount(), 1);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
}

TEST_F(EnemyHealthBarTest, BarAndEnemyTextTurnTowardTheCamera) {
    engine::GameObject& cam = Create("MainCamera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
    // The camera differs from the head only in z, 3 against -7, so the expected direction is
    // exactly (0, 0, -1). The head's own turn of 30 degrees would fail the check if the bar merely
    // inherited it.
    cam.transform().SetPosition({1, 2, -7});
    bar->Init(head);
    engine::GameObject* text = engine::Instantiate(vellmark::content::RegisterHudTemplates().enemyText, head);
    text->GetComponent<EnemyText>()->SetText("!");
    StepFrames(1);
    EXPECT_NEAR(Vector3::Angle(bar->transform().forward(), Vector3(0, 0, -1)), 0.0f, 0.05f);
    const Vector3 toCamera = cam.transform().position() - text->transform().position();
    EXPECT_NEAR(Vector3::Angle(text->transform().forward(), toCamera), 0.0f, 0.05f);
}

TEST_F(EnemyHealthBarTest, EnemyTextShowsItselfWithTheText) {
    engine::GameObject* text = engine::Instantiate(vellmark::content::RegisterHudTemplates().enemyText);
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->activeSelf());
    text->GetComponent<EnemyText>()->SetText("?");
    EXPECT_TRUE(text->activeSelf());
    EXPECT_EQ(text->GetComponent<engine::TextMesh>()->text(), "?");
    text->GetComponent<EnemyText>()->SetText("!");
    EXPECT_EQ(text->GetComponent<engine::TextMesh>()->text(), "!");
}

}  // namespace
