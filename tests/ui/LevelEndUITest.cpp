// The reward screen's roll-up, as the player sees it frame by frame.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/LevelEndTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/render/AudioJournal.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticleEmitter.h"
#include "gameplay/fixtures/GameFixture.h"
#include "ui/levelend/LevelEndUI.h"

namespace {

// Rolls the reward screen frame by frame and compares its texts, tick sounds, coins and callback
// with an expected timeline. The fixture makes one screen per test from the registered template;
// Play starts a roll on it, steps single frames and samples the total after each one. Tests that
// need other texts step on from there and read the screen directly. Times are measured from the
// start of a roll, so several rolls can follow each other on one screen.
struct Rows {
    int accuracy, accuracyMoney, headshot, headshotTotal, headshotMoney, health, healthMoney, bonus;
};

class LevelEndUITest : public vellmark_test::GameFixture {
protected:
    LevelEndUITest() {
        engine::GameObject* go = engine::Instantiate(vellmark::content::RegisterLevelEndTemplates().levelEndUI);
        screen = go->GetComponent<LevelEndUI>();
    }

    struct Sample {
        double time;
        int total;
    };
    struct Roll {
        std::vector<Sample> samples;
        std::optional<double> coins;
        std::optional<double> callback;
        int ticks = 0;
    };

    // Samples are taken after each step, so the last one lies at or just past `seconds`. The coin
    // time is the first sampled frame on which the particles play, and `callback` stays empty when
    // the roll is cut off before its end.
    Roll Play(const Rows& r, double seconds) {
        Roll roll;
        const double start = engine::Time::timeAsDouble();
        // The journal's count runs on across rolls in one world, so only the difference belongs to
        // this roll.
        const int ticksBefore = Ticks();
        screen->TriggerLevelEndUI(r.accuracy, r.accuracyMoney, r.headshot, r.headshotTotal, r.headshotMoney,
                                  r.health, r.healthMoney, r.bonus, [&roll, start] {
                                      roll.callback = engine::Time::timeAsDouble() - start;
                                  });
        while (engine::Time::timeAsDouble() - start < seconds) {
            StepFrames(1);
            const double t = engine::Time::timeAsDouble() - start;
            roll.samples.push_back({t, std::stoi(screen->totalMoneyText->text())});
            if (!roll.coins && screen->particleImage->isPlaying()) roll.coins = t;
        }
        roll.ticks = Ticks() - ticksBefore;
        return roll;
    }
    int Ticks() { return world().Service<engine::AudioJournal>().CountPlays("Tick"); }
    // The total shown at the last frame at or before t.
    static int TotalAt(const Roll& roll, double t) {
        // Samples are in time order, so the last one that passes the test wins. The small
        // tolerance keeps a frame that lands on t itself, and 0 stands for no sample yet.
        int shown = 0;
        for (const Sample& s : roll.samples)
            if (s.time <= t + 1e-9) shown = s.total;
        return shown;
    }

    LevelEndUI* screen = nullptr;
};

// A power of two, so it is exact in binary and int(1.0 / kFrame) is exactly 64 steps, one second.
// It doubles as the timing tolerance: one frame early or late passes.
constexpr double kFrame = 1.0 / 64.0;

struct TimelineCase {
    const char* name;
    Rows rows;
    std::vector<std::pair<double, int>> totals;  // the total shown once each row has counted
    double coins;
    double callback;
    int ticks;
};

TEST_F(LevelEndUITest, RowsRollUpOneASecondAndCallBackAtTheEnd) {
    // The first second adds nothing, then each row takes one: 39, 39 + 27 = 66, 66 + 39 = 105, and
    // with the bonus 130. A shown bonus delays coins and callback by a second and adds one tick;
    // -5 leaves the total at 140. The callback follows the coins by 1.5 s.
    const TimelineCase cases[] = {
        {"no bonus", {57, 39, 3, 8, 27, 57, 39, 0}, {{1.0, 0}, {2.0, 39}, {3.0, 66}, {4.0, 105}}, 4.0, 5.5, 4},
        {"bonus", {57, 39, 3, 8, 27, 57, 39, 25}, {{2.0, 39}, {3.0, 66}, {4.0, 105}, {5.0, 130}}, 5.0, 6.5, 5},
        {"negative bonus is no bonus", {100, 70, 0, 0, 0, 100, 70, -5}, {{2.0, 70}, {3.0, 70}, {4.0, 140}}, 4.0, 5.5,
         4},
    };
    for (const TimelineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra second lets a late callback still be recorded, so it fails on its time and not
        // as missing.
        const Roll roll = Play(c.rows, c.callback + 1.0);
        for (const auto& [t, total] : c.totals) EXPECT_EQ(TotalAt(roll, t), total) << "at " << t;
        // The total only counts up, each row from where the last one ended.
        for (std::size_t i = 1; i < roll.samples.size(); ++i) ASSERT_GE(roll.samples[i].total, roll.samples[i - 1].total);
        ASSERT_TRUE(roll.coins.has_value());
        EXPECT_NEAR(*roll.coins, c.coins, kFrame);
        ASSERT_TRUE(roll.callback.has_value());
        EXPECT_NEAR(*roll.callback, c.callback, kFrame);
        EXPECT_EQ(roll.ticks, c.ticks);
    }
}

TEST_F(LevelEndUITest, EachRowCountsFromZeroToItsValue) {
    // At 3.5 s accuracy and headshots have finished, and health, which counts from 3.0 to 4.0 s,
    // is half done.
    const Roll roll = Play({57, 39, 3, 8, 27, 57, 39, 12}, 3.5);
    // Mid-way through the headshot row every text is between its ends.
    EXPECT_EQ(screen->accuracyText->text(), "57%");
    EXPECT_EQ(screen->accuracyMoneyText->text(), "39");
    EXPECT_EQ(screen->headshotText->text(), "3/8");
    EXPECT_EQ(screen->headshotMoneyText->text(), "27");
    const int health = std::stoi(screen->healthText->text());  // "<n>%"
    EXPECT_GT(health, 0);
    EXPECT_LT(health, 57);
    EXPECT_EQ(screen->healthText->text().back(), '%');
    EXPECT_FALSE(screen->bonusPanel->activeSelf());
    // Now 4.5 s: health is complete and the bonus row is counting, so its panels have appeared.
    StepFrames(int(1.0 / kFrame));
    EXPECT_EQ(screen->healthText->text(), "57%");
    EXPECT_EQ(screen->healthMoneyText->text(), "39");
    EXPECT_TRUE(screen->bonusPanel->activeSelf());
    EXPECT_TRUE(screen->bonusPanel2->activeSelf());
    // Now 5.5 s, past the end of the bonus row: 39 + 27 + 39 + 12 = 117.
    StepFrames(int(1.0 / kFrame));
    EXPECT_EQ(screen->bonusText->text(), "12");
    EXPECT_EQ(screen->totalMoneyText->text(), "117");
}

TEST_F(LevelEndUITest, ASecondLevelEndStartsFromResetTextsWithHiddenBonusPanels) {
    // Seven seconds outlast the 6.5 s of a roll with a bonus, so nothing is still counting when
    // the screen is hidden.
    Play({80, 56, 2, 4, 35, 90, 63, 40}, 7.0);
    ASSERT_EQ(screen->bonusText->text(), "40");
    ASSERT_TRUE(screen->bonusPanel->activeSelf());
    screen->gameObject().SetActive(false);  // the next button hides it

    int calls = 0;
    // The checks below run before any frame is stepped, so the reset must happen inside this call
    // and not on the roll's first frame.
    screen->TriggerLevelEndUI(50, 25, 0, 0, 0, 60, 30, 0, [&calls] { ++calls; });
    EXPECT_TRUE(screen->gameObject().activeSelf());
    EXPECT_EQ(screen->accuracyText->text(), "0%");
    EXPECT_EQ(screen->accuracyMoneyText->text(), "0");
    EXPECT_EQ(screen->headshotText->text(), "0/0");
    EXPECT_EQ(screen->headshotMoneyText->text(), "0");
    EXPECT_EQ(screen->healthText->text(), "0%");
    EXPECT_EQ(screen->healthMoneyText->text(), "0");
    EXPECT_EQ(screen->totalMoneyText->text(), "0");
    EXPECT_EQ(screen->bonusText->text(), "40");  // kept, but out of sight
    EXPECT_FALSE(screen->bonusPanel->activeSelf());
    EXPECT_FALSE(screen->bonusPanel2->activeSelf());
    StepSeconds(7.0);
    EXPECT_EQ(screen->headshotText->text(), "0/0");  // no enemies
    EXPECT_EQ(screen->totalMoneyText->text(), "55");
    EXPECT_FALSE(screen->bonusPanel->activeSelf());
    EXPECT_EQ(calls, 1);
}

TEST_F(LevelEndUITest, ALevelEndDuringARollReplacesItAndCallsBackOnce) {
    int first = 0;
    int second = 0;
    screen->TriggerLevelEndUI(50, 25, 0, 0, 0, 60, 30, 0, [&first] { ++first; });
    StepSeconds(2.0);
    screen->TriggerLevelEndUI(50, 10, 0, 0, 0, 60, 10, 0, [&second] { ++second; });
    // Eight seconds pass the point where either roll would call back, so a first roll still
    // running would show up in `first`. The total is 10 + 0 + 10 = 20, with nothing carried over
    // from the replaced roll.
    StepSeconds(8.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(screen->totalMoneyText->text(), "20");
}

TEST_F(LevelEndUITest, CoinsFlyToTheirAttractor) {
    auto& counter = Create("Counter");
    counter.transform().SetPosition({900, 1800, 0});
    screen->particleImage->SetAttractor(&counter.transform());
    // Without a bonus the coins start at 4.0 s, which leaves them 1.5 s to arrive.
    Play({100, 70, 0, 0, 0, 100, 70, 0}, 5.5);
    EXPECT_GT(screen->particleImage->arrivedCount(), 0);
}

}  // namespace
