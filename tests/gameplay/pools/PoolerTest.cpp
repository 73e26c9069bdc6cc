/*
 * Exercises the pool that hands out GameItem instances made from a template and takes them back,
 * either at once through ReturnItem or two seconds later through the item's own Return. Items move
 * between a used list and a first in, first out queue of available ones, and a new instance is
 * made only when that queue has nothing to give. The tests follow items through both lists,
 * through destruction at awkward moments and through the level completed event. Warnings and
 * errors are counted in the log, since misuse is reported there rather than thrown.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <vector>

#include "../fixtures/GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/pools/GameItem.h"
#include "gameplay/pools/GameManagerPooler.h"

using namespace Vellmark;

namespace {

// The least a template needs to be accepted by the pool: a GameItem with nothing added.
class PooledThing : public GameItem {};

class PoolerTest : public vellmark_test::GameFixture {
protected:
    PoolerTest() {
        prefab = engine::Templates::Register("test.PooledThing", [](engine::GameObject& root) {
            root.SetName("Thing");
            root.AddComponent<PooledThing>();
            // A pose away from the origin, so a new instance placed at the template's pose can be
            // told from one left at zero.
            root.transform().SetPosition({1, 2, 3});
        });
        // Items refer to their pool through a weak pointer, so the pool has to be owned by a
        // shared_ptr for lock() to find it.
        pool = std::make_shared<GameManagerPooler>(prefab);
    }
    engine::Template prefab;
    std::shared_ptr<GameManagerPooler> pool;
};

TEST_F(PoolerTest, EmptyPoolCreatesInstancesAtTheTemplatePoseAndRecordsThemInUse) {
    GameItem* a = pool->GetItem();
    GameItem* b = pool->GetItem();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool->usedItems().size(), 2u);
    EXPECT_TRUE(pool->availableItems().empty());
    EXPECT_EQ(a->transform().position(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(a->pooler.lock(), pool);
}

TEST_F(PoolerTest, ItemsComeBackFirstInFirstOutAtTheSceneRootStillActive) {
    GameItem* a = pool->GetItem();
    GameItem* b = pool->GetItem();
    engine::GameObject& parent = Create("Parent");
    parent.transform().SetPosition({10, 0, 0});
    // The false keeps the local pose, so the item moves to (10, 0, 0) + (1, 2, 3) = (11, 2, 3) in
    // the world. The return must detach it without shifting it from there.
    a->transform().SetParent(&parent.transform(), false);
    pool->ReturnItem(a);
    pool->ReturnItem(b);
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(a->transform().position(), engine::Vector3(11, 2, 3));  // world pose kept
    // ReturnItem leaves the active state alone; it is the delayed Return that switches the item
    // off.
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(pool->GetItem(), a);
    EXPECT_EQ(pool->GetItem(), b);
    EXPECT_EQ(pool->usedItems().size(), 2u);
}

TEST_F(PoolerTest, ReturningAnItemNotInUseWarnsAndChangesNothing) {
    GameItem* a = pool->GetItem();
    pool->ReturnItem(a);
    pool->ReturnItem(a);  // twice
    auto other = std::make_shared<GameManagerPooler>(prefab);
    GameItem* foreign = other->GetItem();
    engine::GameObject& parent = Create("Parent");
    foreign->transform().SetParent(&parent.transform());
    // Refused before anything is touched: the foreign item keeps its parent and does not join this
    // queue. With the second return of `a`, that makes two warnings.
    pool->ReturnItem(foreign);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "Item is not in use"));
    EXPECT_EQ(foreign->transform().parent(), &parent.transform());
    EXPECT_EQ(pool->availableItems().size(), 1u);
}

TEST_F(PoolerTest, DelayedReturnComesTwoSecondsLaterAndDeactivates) {
    GameItem* a = pool->GetItem();
    // Return takes the level completed data because it also serves as a handler of that event; an
    // empty value does for a direct call.
    a->Return({});
    // The two steps bracket the delay: at 1.9 s nothing has happened, at 2.1 s the item is back.
    StepSeconds(1.9);
    EXPECT_EQ(pool->usedItems().size(), 1u);
    EXPECT_TRUE(a->gameObject().activeSelf());
    StepSeconds(0.2);
    EXPECT_TRUE(pool->usedItems().empty());
    EXPECT_FALSE(a->gameObject().activeSelf());
    // A reused item comes out in the state it went back in.
    EXPECT_EQ(pool->GetItem(), a);
    // GetItem does not activate a reused item, so whoever takes it has to.
    EXPECT_FALSE(a->gameObject().activeSelf());
}

// Each call runs its own delay and the second does not replace the first. They fall due at 2.0 s
// and 3.0 s; only the first finds the item in use.
TEST_F(PoolerTest, ReturnTwiceWithinTheDelayGivesBackOnceThenWarns) {
    GameItem* a = pool->GetItem();
    a->Return({});
    StepSeconds(1.0);
    a->Return({});
    StepSeconds(1.1);
    EXPECT_EQ(pool->availableItems().size(), 1u);
    // Switched on again at 2.1 s to show that the late second return still deactivates the item at
    // 3.0 s, even though it is refused with a warning.
    a->gameObject().SetActive(true);
    StepSeconds(1.0);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1);
}

TEST_F(PoolerTest, DelayedReturnOfADestroyedItemDoesNothing) {
    GameItem* a = pool->GetItem();
    a->Return({});
    // Destroyed while its return is pending: the delay must neither touch the item nor log
    // anything.
    engine::Destroy(a->gameObject());
    StepSeconds(2.5);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
}

TEST_F(PoolerTest, AnItemDestroyedWhileInThePoolIsNeverHandedOutAgain) {
    GameItem* a = pool->GetItem();
    GameItem* b = pool->GetItem();
    pool->ReturnItem(a);
    pool->ReturnItem(b);
    engine::Destroy(a->gameObject());
    StepFrames(1);
    // `a` was first in the queue, but it is skipped. With `b` handed out the queue is empty, so
    // the next call makes a new instance.
    EXPECT_EQ(pool->GetItem(), b);
    GameItem* fresh = pool->GetItem();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, b);
    // A new instance comes out active, unlike one that was returned through the delay.
    EXPECT_TRUE(fresh->gameObject().activeSelf());
}

TEST_F(PoolerTest, EveryItemOnLevelCompletedGoesBackTwoSecondsLaterAndThoseAlreadyBackWarn) {
    GameConfiguration config;
    config._arrow = prefab;
    engine::GameObject& go = Create("GameManager");
    // Made inactive before the component is added, so that the configuration is set before the
    // manager becomes active.
    go.SetActive(false);
    GameManager& gm = go.AddComponent<GameManager>();
    gm.gameConfiguration = &config;
    GameManager::Pooler& arrows = gm.arrowPooler();
    // Each arrow handles LevelCompleted from its creation on.
    GameItem* flying = arrows.GetItem();
    GameItem* stuck = arrows.GetItem();
    GameItem* back = arrows.GetItem();
    for (GameItem* arrow : {flying, stuck, back}) gm.LevelCompleted.Add(arrow, &GameItem::Return);
    engine::GameObject& target = Create("Target");
    // Parented like an arrow that has struck something; the return has to bring it back to the
    // scene root.
    stuck->transform().SetParent(&target.transform());
    back->gameObject().SetActive(false);
    // Given back directly, without the delay, so it is already available when the event reaches
    // its handler.
    arrows.ReturnItem(back);

    gm.LevelCompleted.Raise(LevelCompletedData{120, 30, 75, 2, 4, 80});
    StepSeconds(1.9);
    // Only `flying` and `stuck` are still out; `back` left the list before the event.
    EXPECT_EQ(arrows.usedItems().size(), 2u);
    EXPECT_TRUE(flying->gameObject().activeSelf());
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 0);
    StepSeconds(0.2);
    EXPECT_TRUE(arrows.usedItems().empty());
    for (GameItem* arrow : {flying, stuck, back}) {
        EXPECT_FALSE(arrow->gameObject().activeSelf());
        EXPECT_EQ(arrow->transform().parent(), nullptr);
    }
    // From `back`, whose delayed return finds it no longer in use.
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "Item is not in use"));
    // The one already back keeps its place at the head of the queue.
    EXPECT_EQ(arrows.GetItem(), back);
    EXPECT_EQ(arrows.GetItem(), flying);
    EXPECT_EQ(arrows.GetItem(), stuck);
}

TEST_F(PoolerTest, ATemplateWithoutAGameItemLeavesNothingBehindAndIsRefusedOnce) {
    engine::Template plain = engine::Templates::Register("test.NotAnItem", [](engine::GameObject& root) {
        root.SetName("NotAnItem");
        // The child makes each instance two objects, so the count below also catches a part of the
        // hierarchy that is left behind.
        engine::GameObject::Create("Child", &root.transform());
    });
    auto wrong = std::make_shared<GameManagerPooler>(plain);
    const int before = world().gameObjectCount();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(wrong->GetItem(), nullptr);
    // Gives destroyed instances a frame to leave the world before they are counted.
    StepFrames(1);
    EXPECT_EQ(world().gameObjectCount(), before) << "an instance that is not an item stays in the scene";
    // Three failed requests, one message: the pool remembers that its template was refused.
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "has no GameItem"));
    EXPECT_TRUE(wrong->usedItems().empty());
}

TEST_F(PoolerTest, ItemsDestroyedWhileHandedOutAreForgotten) {
    engine::GameObject& holder = Create("Holder");
    GameItem* kept = pool->GetItem();
    for (int i = 0; i < 3; ++i) pool->GetItem()->transform().SetParent(&holder.transform(), false);
    engine::Destroy(holder);  // takes its three items along, never given back
    StepFrames(1);
    GameItem* fresh = pool->GetItem();
    ASSERT_NE(fresh, nullptr);
    // Five items were handed out in all, but the three destroyed with the holder no longer count
    // as used. The survivors keep the order in which they were handed out.
    ASSERT_EQ(pool->usedItems().size(), 2u);
    EXPECT_EQ(pool->usedItems()[0].get(), kept);
    EXPECT_EQ(pool->usedItems()[1].get(), fresh);
    pool->ReturnItem(kept);
    EXPECT_EQ(pool->usedItems().size(), 1u);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 0);
}

TEST_F(PoolerTest, PrewarmedItemsWaitInactiveAndAreHandedOutBeforeAnyNewInstance) {
    GameItem* inUse = pool->GetItem();
    const int before = world().gameObjectCount();
    // The argument is a total, not a number to add: one item is in use, so three are made. Each is
    // a single object, which lets the world's object count stand for the number of items.
    pool->Prewarm(4);  // counts the one handed out
    EXPECT_EQ(world().gameObjectCount(), before + 3);
    ASSERT_EQ(pool->availableItems().size(), 3u);
    // Remembers the queue order, as the items are later expected to come out in exactly this
    // sequence.
    std::vector<GameItem*> waiting;
    for (const auto& item : pool->availableItems()) {
        waiting.push_back(item.get());
        EXPECT_FALSE(item->gameObject().activeSelf());
        EXPECT_EQ(item->transform().position(), engine::Vector3(1, 2, 3));
        EXPECT_EQ(item->pooler.lock(), pool);
    }
    // The pool holds four, so nothing is made, and nothing is taken away either.
    pool->Prewarm(2);  // already holds more
    EXPECT_EQ(world().gameObjectCount(), before + 3);

    for (GameItem* expected : waiting) EXPECT_EQ(pool->GetItem(), expected);
    EXPECT_EQ(world().gameObjectCount(), before + 3);
    // The queue is drained by now, so the returned item is the only one available and must be
    // reused before a new one is made.
    pool->ReturnItem(inUse);
    EXPECT_EQ(pool->GetItem(), inUse);
    EXPECT_NE(pool->GetItem(), nullptr);  // only now a new instance
    EXPECT_EQ(world().gameObjectCount(), before + 4);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 0);
}

TEST_F(PoolerTest, PrewarmingAPoolThatCannotMakeItemsMakesNothing) {
    engine::Template plain = engine::Templates::Register("test.NotAnItem", [](engine::GameObject& root) {
        root.SetName("NotAnItem");
    });
    // Two ways to fail: an empty template, and one whose instances carry no GameItem. Each raw
    // pointer is handed to a shared_ptr at the top of its own pass, which then owns the pool.
    for (auto* made : {new GameManagerPooler(engine::Template{}), new GameManagerPooler(plain)}) {
        auto broken = std::shared_ptr<GameManagerPooler>(made);
        const int before = world().gameObjectCount();
        broken->Prewarm(8);
        // Repeated on purpose: together with the GetItem below it must not add a second error for
        // the same pool.
        broken->Prewarm(8);
        StepFrames(1);
        EXPECT_EQ(world().gameObjectCount(), before);
        EXPECT_TRUE(broken->availableItems().empty());
        EXPECT_EQ(broken->GetItem(), nullptr);
    }
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 2) << "said once for each, not once for each item";
}

}  // namespace
