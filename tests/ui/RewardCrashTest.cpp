// A won level's money survives the game being killed anywhere between the win
// and the next level's start. Each run is a child process over the real
// key-value store in one data folder; it is killed with SIGKILL at a frame or
// inside the stored steps themselves, then the game is started again and plays
// on. After every restart the money is what the won levels earned, each level
// is paid once, and every stored value is one the game could have written.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "LevelEndScene.h"
#include "engine/platform/MainThreadExecutor.h"
#include "engine/platform/TaskExecutor.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/levels/GameLevel.h"
#include "ui/levelend/PendingLevelReward.h"

using engine::PlayerPrefs;
using Vellmark::PendingLevelReward;

namespace {

const LevelCompletedData kWin{70, 0, 57, 3, 8, 57};  // pays 105
constexpr int kReward = 105;
constexpr int kStartMoney = 1000;
constexpr int kStartLevel = 3;

struct Stored {
    int money = 0;
    int level = 0;
    int mission = 0;
    bool owed = false;
    int owedAmount = 0;
};

// Where a run is killed: at a frame counted from the win, or inside a stored step.
struct KillPoint {
    enum class Kind { None, Frame, BeforeReward, AfterReward, InPayment } kind = Kind::None;
    int frame = 0;
};

class Killer : public engine::MonoBehaviour {
public:
    void Now() { ::raise(SIGKILL); }
    void NowWith(LevelCompletedData) { Now(); }
    void NowWithMoney(int, int) { Now(); }
};

class RewardCrashTest : public vellmark_test::LevelEndScene {
protected:
    // Forks; the child runs `body` and ends without any teardown. The store is
    // closed around the fork so that no SQLite connection crosses it.
    int Child(const std::function<void()>& body) {
        PlayerPrefs::Close();
        const pid_t pid = ::fork();
        if (pid == 0) {
            PlayerPrefs::ReopenIn(dataDir().string());
            body();
            PlayerPrefs::Close();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        PlayerPrefs::ReopenIn(dataDir().string());
        return status;
    }

    // One run of the game: start, win the level it loads, roll up, press next,
    // wait for the next level to start. Killed at `kill` when one is given.
    void Play(KillPoint kill) {
        engine::MainThreadExecutor executor;
        engine::ScopedTaskExecutor tasks(executor);
        ResetWorld();
        config.reset();
        vellmark_test::StartGameScene(*(config = vellmark_test::TestConfiguration(20)));
        StepFrames(1);  // the game manager is up, the HUD coordinator not yet
        auto& killer = Create("Killer").AddComponent<Killer>();
        if (kill.kind == KillPoint::Kind::BeforeReward) gm()->LevelCompleted.Add(&killer, &Killer::NowWith);
        StepFrames(7);
        if (ui() == nullptr || gm()->currentLevel() == nullptr) ::_exit(3);
        if (kill.kind == KillPoint::Kind::AfterReward) gm()->LevelCompleted.Add(&killer, &Killer::NowWith);
        if (kill.kind == KillPoint::Kind::InPayment) gm()->OnMoneyChanged.Add(&killer, &Killer::NowWithMoney);
        const std::int64_t won = engine::Time::frameCount();
        auto frame = [&] {
            StepFrames(1);
            if (kill.kind == KillPoint::Kind::Frame && engine::Time::frameCount() - won >= kill.frame) killer.Now();
        };
        gm()->WinLevel(kWin);
        while (!next()->gameObject().activeSelf()) frame();
        Press();
        journal = &Create("Journal").AddComponent<vellmark_test::LevelEndJournal>();
        journal->Listen(*gm());
        while (journal->initLevels.empty()) frame();
        for (int i = 0; i < 8; ++i) frame();  // the next level's seven steps
        if (gm()->currentLevel() == nullptr) ::_exit(4);
    }

    Stored Read() {
        Stored s;
        s.money = PlayerPrefs::GetInt("currentMoney");
        s.level = PlayerPrefs::GetInt("currentLevel");
        s.mission = PlayerPrefs::GetInt("levelNumberToDisplay");
        s.owed = PendingLevelReward::Has();
        s.owedAmount = PendingLevelReward::Amount();
        return s;
    }

};

TEST_F(RewardCrashTest, KilledAnywhereFromTheWinToTheNextLevelTheMoneyIsWhatWasEarned) {
    // From the win: 5.5 s of roll-up, the press, 2.5 s of the weapon-progress bar
    // and the next level's seven steps: 521 frames of 1/64 s. Every 12th frame of
    // them, and inside the stored steps.
    std::vector<KillPoint> points = {{KillPoint::Kind::BeforeReward}, {KillPoint::Kind::AfterReward},
                                     {KillPoint::Kind::InPayment}};
    for (int f = 0; f <= 516; f += 12) points.push_back({KillPoint::Kind::Frame, f});

    int killedWon = 0;
    int killedNotWon = 0;
    for (const KillPoint& point : points) {
        SCOPED_TRACE("kill point " + std::to_string(static_cast<int>(point.kind)) + " frame " +
                     std::to_string(point.frame));
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("currentMoney", kStartMoney);
        PlayerPrefs::SetInt("currentLevel", kStartLevel);

        const int killed = Child([&] { Play(point); });
        ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << "status " << killed;

        // What the killed run left: the level still to win, or won with its reward owed or paid.
        const Stored after = Read();
        const bool won = after.level == kStartLevel + 1;
        if (!won) {
            EXPECT_EQ(after.level, kStartLevel);
            EXPECT_EQ(after.money, kStartMoney);
            EXPECT_FALSE(after.owed);
            ++killedNotWon;
        } else if (after.owed) {
            EXPECT_EQ(after.owedAmount, kReward);
            EXPECT_EQ(after.money, kStartMoney);
            ++killedWon;
        } else {
            EXPECT_EQ(after.money, kStartMoney + kReward);
            ++killedWon;
        }
        EXPECT_LE(after.mission, 1);

        // Started again, the game pays what is owed, then plays the level it loads.
        const int restarted = Child([&] { Play({}); });
        ASSERT_TRUE(WIFEXITED(restarted) && WEXITSTATUS(restarted) == 0) << "status " << restarted;
        const Stored end = Read();
        const int wins = end.level - kStartLevel;
        EXPECT_EQ(wins, won ? 2 : 1);  // no level skipped, none won twice
        EXPECT_EQ(end.money, kStartMoney + wins * kReward);
        EXPECT_FALSE(end.owed);
        // Nothing was found damaged and set aside.
        for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
            EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    }
    // The points fell on both sides of the win.
    EXPECT_GT(killedWon, 10);
    EXPECT_GE(killedNotWon, 1);
}

}  // namespace
