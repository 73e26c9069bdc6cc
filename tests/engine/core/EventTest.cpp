/*
 * Checks how an event keeps and calls its handlers: the tests subscribe member functions, a free
 * function and keyed lambdas, raise the event, and compare what the handlers recorded with the
 * expected result. The journaling handlers write through one file-level pointer, which the fixture
 * points at its own journal and clears again, so they may run just while a fixture exists. Order,
 * removal, nested raises, changes made during a raise, destroyed targets and exceptions are
 * covered in turn.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Null while no fixture exists, and the handlers dereference it without a check.
std::vector<std::string>* g_journal = nullptr;

class Listener : public MonoBehaviour {
public:
    void OnHit(int damage) { g_journal->push_back(name() + " hit " + std::to_string(damage)); }
    // Same signature as OnHit, so a removal has to compare the method as well as the target.
    void OnOther(int damage) { g_journal->push_back(name() + " other " + std::to_string(damage)); }
};

class LoudListener : public Listener {};

// Not an Object: it must remove itself, and is never lifetime-checked.
struct Plain {
    std::string label;
    void OnHit(int damage) const { g_journal->push_back(label + " hit " + std::to_string(damage)); }
};

void StaticHit(int damage) { g_journal->push_back("static hit " + std::to_string(damage)); }

class Events : public engine::testing::WorldFixture {
protected:
    Events() { g_journal = &journal; }
    ~Events() override { g_journal = nullptr; }

    Listener& MakeListener(const std::string& name) {
        auto& l = Create(name).AddComponent<Listener>();
        l.SetName(name);
        return l;
    }

    std::vector<std::string> journal;
    using Lines = std::vector<std::string>;
};

TEST_F(Events, RunInOrderAddedAndDuplicatesRunTwice) {
    Event<int> hit;
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    Plain p{"plain"};
    hit.Add(&a, &Listener::OnHit);
    hit.Add(&StaticHit);
    hit.Add(&b, &Listener::OnHit);
    hit.Add(&p, &Plain::OnHit);
    hit.Add(&a, &Listener::OnHit);
    hit.Add(EventKey(this), [&](int d) { journal.push_back("lambda " + std::to_string(d)); });
    EXPECT_EQ(hit.count(), 6);
    hit.Raise(3);
    EXPECT_EQ(journal, (Lines{"a hit 3", "static hit 3", "b hit 3", "plain hit 3", "a hit 3", "lambda 3"}));
}

// The list starts as a.OnHit, b.OnHit, a.OnOther, a.OnHit, b.OnHit. Removing a.OnHit twice leaves
// b.OnHit, a.OnOther, b.OnHit, which is the order the journal shows at the end.
TEST_F(Events, RemoveTakesTheLastAddedCopyByTargetAndMethod) {
    Event<int> hit;
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    hit.Add(&a, &Listener::OnHit);
    hit.Add(&b, &Listener::OnHit);
    hit.Add(&a, &Listener::OnOther);
    hit.Add(&a, &Listener::OnHit);
    hit.Add(&b, &Listener::OnHit);
    EXPECT_TRUE(hit.Remove(&a, &Listener::OnHit));  // the fourth
    // The left call takes the remaining copy and returns true, so the right call does run and
    // returns false; the line both removes and checks.
    EXPECT_FALSE(hit.Remove(&a, &Listener::OnHit) && hit.Remove(&a, &Listener::OnHit));  // only two copies
    EXPECT_FALSE(hit.Remove(&StaticHit));
    // Added through the derived type, removed through the base: the same target and method.
    auto& loud = Create("loud").AddComponent<LoudListener>();
    loud.SetName("loud");
    hit.Add(&loud, &Listener::OnHit);
    EXPECT_TRUE(hit.Remove(static_cast<Listener*>(&loud), &Listener::OnHit));
    hit.Raise(1);
    EXPECT_EQ(journal, (Lines{"b hit 1", "a other 1", "b hit 1"}));
}

struct Note {
    std::string text;
};

class NoteTaker : public MonoBehaviour {
public:
    std::vector<std::string> heard;
    // The count goes back through the reference, so a copied argument would leave the caller's
    // counter at 0.
    void OnNote(const Note& n, int& counter) {
        heard.push_back(n.text);
        ++counter;
    }
};

TEST_F(Events, ReferenceArgumentsReachEveryHandlerUncopied) {
    Event<const Note&, int&> noted;
    auto& taker = Create("taker").AddComponent<NoteTaker>();
    noted.Add(&taker, &NoteTaker::OnNote);
    noted.Add(&taker, &NoteTaker::OnNote);
    int counter = 0;
    noted.Raise(Note{"hello"}, counter);
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(taker.heard, (Lines{"hello", "hello"}));
}

// Key (this, 1) is used twice. Remove drops the later handler, so the raise adds 1 to first; had
// the earlier one gone, first would be 10.
TEST_F(Events, LambdasAreKnownByTheirKey) {
    Event<> ping;
    int first = 0, second = 0;
    ping.Add(EventKey(this, 1), [&] { ++first; });
    ping.Add(EventKey(this, 2), [&] { ++second; });
    ping.Add(EventKey(this, 1), [&] { first += 10; });
    EXPECT_TRUE(ping.Remove(EventKey(this, 1)));  // the later copy
    ping.Raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(ping.Remove(EventKey(&first)));
}

// The raise works through the lambda, a and b even though the lambda changes the list on the way:
// b is still called and c is not. The second raise sees the changed list, a and c.
TEST_F(Events, ARaiseRunsTheListAsItStoodWhenItBegan) {
    Event<int> hit;
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    Listener& c = MakeListener("c");
    hit.Add(EventKey(this, 1), [&](int) {
        journal.push_back("adds c, removes b");
        hit.Add(&c, &Listener::OnHit);
        hit.Remove(&b, &Listener::OnHit);
    });
    hit.Add(&a, &Listener::OnHit);
    hit.Add(&b, &Listener::OnHit);
    hit.Raise(1);
    EXPECT_EQ(journal, (Lines{"adds c, removes b", "a hit 1", "b hit 1"}));
    journal.clear();
    hit.Remove(EventKey(this, 1));
    hit.Raise(2);
    EXPECT_EQ(journal, (Lines{"a hit 2", "c hit 2"}));
}

TEST_F(Events, HandlersMayRaiseEventsIncludingTheirOwn) {
    Event<int> hit;
    Listener& a = MakeListener("a");
    hit.Add(EventKey(this), [&](int d) {
        journal.push_back("enter " + std::to_string(d));
        // The nested raise runs the whole list before the outer one reaches a, so a hears 3, then
        // 2, then 1. The test on d ends the recursion.
        if (d < 3) hit.Raise(d + 1);
        journal.push_back("leave " + std::to_string(d));
    });
    hit.Add(&a, &Listener::OnHit);
    hit.Raise(1);
    EXPECT_EQ(journal, (Lines{"enter 1", "enter 2", "enter 3", "leave 3", "a hit 3", "leave 2", "a hit 2",
                              "leave 1", "a hit 1"}));
}

TEST_F(Events, DestroyedTargetsAreSkippedAndDropped) {
    static Event<int> s_hit;  // a static event outlives every listener
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    s_hit.Add(&a, &Listener::OnHit);
    s_hit.Add(&b, &Listener::OnHit);
    // Owned ties the lambda to b's lifetime, so it goes when b goes, although it is not a method
    // of b.
    s_hit.Add(EventKey::Owned(b), [&](int) { journal.push_back("b's lambda"); });
    Destroy(&a.gameObject());
    s_hit.Raise(1);  // destruction is deferred: a still hears this one
    StepFrames(1);
    EXPECT_EQ(s_hit.count(), 2);
    Destroy(&b);
    StepFrames(1);
    EXPECT_FALSE(s_hit.HasListeners());
    s_hit.Raise(2);
    EXPECT_EQ(journal, (Lines{"a hit 1", "b hit 1", "b's lambda"}));
    s_hit.Clear();
}

// A bare Object, so that a test can put a new one where a destroyed one was.
class Bare : public Object {
public:
    explicit Bare(std::string label) : label_(std::move(label)) {}
    void OnHit(int) { g_journal->push_back(label_); }

private:
    std::string label_;
};

TEST_F(Events, RemoveIgnoresTheDeadHandlerOfAnObjectAtTheSameAddress) {
    Event<int> hit;
    // Both objects are built in this buffer, so they share an address and comparing pointers
    // cannot tell them apart.
    alignas(Bare) unsigned char storage[sizeof(Bare)];
    Bare* old = new (storage) Bare("old");
    hit.Add(old, &Bare::OnHit);
    old->~Bare();
    Bare* fresh = new (storage) Bare("fresh");
    hit.Add(fresh, &Bare::OnHit);
    // The list is [dead old, live fresh]: only one handler of fresh to remove.
    EXPECT_TRUE(hit.Remove(fresh, &Bare::OnHit));
    EXPECT_FALSE(hit.Remove(fresh, &Bare::OnHit));
    EXPECT_FALSE(hit.HasListeners());
    hit.Raise(1);
    EXPECT_TRUE(journal.empty());
    fresh->~Bare();
}

// A handler removed during a raise is still called, but one whose target has been destroyed must
// be skipped, since calling it would touch a dead object. The count of 2 is the lambda and a.
TEST_F(Events, AHandlerDestroyedDuringARaiseIsNotCalledAfterwards) {
    Event<int> hit;
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    hit.Add(EventKey(this), [&](int) { DestroyImmediate(&b); });
    hit.Add(&b, &Listener::OnHit);
    hit.Add(&a, &Listener::OnHit);
    hit.Raise(5);
    EXPECT_EQ(journal, (Lines{"a hit 5"}));
    EXPECT_EQ(hit.count(), 2);
}

// Raise catches the exception, logs its text behind a fixed prefix and carries on with a.
TEST_F(Events, AThrowingHandlerIsLoggedAndTheRaiseGoesOn) {
    Event<int> hit;
    Listener& a = MakeListener("a");
    hit.Add(EventKey(this), [](int) { throw std::runtime_error("handler broke"); });
    hit.Add(&a, &Listener::OnHit);
    hit.Raise(4);
    EXPECT_EQ(journal, (Lines{"a hit 4"}));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "event handler: handler broke"));
    EXPECT_EQ(errorCount(), 1);
    log().Clear();
}

// Being called depends on the target's lifetime, not on whether it is enabled or active.
TEST_F(Events, DisabledAndInactiveListenersKeepTheirSubscriptions) {
    Event<int> hit;
    Listener& disabled = MakeListener("disabled");
    Listener& inactive = MakeListener("inactive");
    hit.Add(&disabled, &Listener::OnHit);
    hit.Add(&inactive, &Listener::OnHit);
    disabled.SetEnabled(false);
    inactive.gameObject().SetActive(false);
    StepFrames(1);
    hit.Raise(3);
    EXPECT_EQ(hit.count(), 2);
    EXPECT_EQ(journal, (Lines{"disabled hit 3", "inactive hit 3"}));
}

}  // namespace
