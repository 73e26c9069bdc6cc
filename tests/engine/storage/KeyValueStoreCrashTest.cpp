// A writer process killed at random moments must leave every key at an old or a new
// value, and the store must open again.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "support/TempFolder.h"
#include "engine/platform/Log.h"
#include "engine/storage/KeyValueStore.h"

using engine::KeyValueStore;

namespace {

std::string LabelFor(int i) { return "value-" + std::to_string(i); }
// Long enough to span database pages, so a torn write would show.
std::string BlobFor(int i) { return std::string(static_cast<std::size_t>(i % 997) * 7 + 1, static_cast<char>('a' + i % 26)); }

[[noreturn]] void RunWriter(const std::string& file, int start, int readyPipe) {
    engine::Debug::SetEnabled(false);
    KeyValueStore store(file);
    for (int i = start;; ++i) {
        // The counter goes first: a kill between these writes leaves later keys one step behind
        // it, which is what the checks allow.
        store.SetInt("counter", i);
        store.SetFloat("half", static_cast<float>(i) * 0.5f);
        store.SetString("label", LabelFor(i));
        store.SetString("blob", BlobFor(i));
        if (i == start) {
            char one = 1;
            // Tells the parent that one full set is stored. _exit skips the exit handlers and
            // buffered output the child inherited from the parent.
            if (::write(readyPipe, &one, 1) != 1) ::_exit(2);
        }
    }
}

}  // namespace

TEST(KeyValueStoreCrash, KilledWriterLeavesOldOrNewValues) {
    TempFolder dir;
    std::string file = dir.File("prefs.db");
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> delayMs(1, 40);
    int next = 1;
    for (int round = 0; round < 6; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        // The store of the previous round is closed by now, as it lives inside the loop body; an
        // open SQLite connection must not be carried across a fork.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            RunWriter(file, next, ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        // Blocks until the child's first set is stored. With the parent's write end closed, a
        // child that dies early gives 0 here and not an endless wait.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the writer never finished its first round";
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Waits until the writer is gone, so its hold on the file has ended before the store is
        // opened.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

        KeyValueStore store(file);
        ASSERT_TRUE(store.isOpen()) << "round " << round;
        int counter = store.GetInt("counter", -1);
        ASSERT_GE(counter, next) << "round " << round << ": the first write of the round was lost";
        // The other keys are written after the counter: each holds the counter's round or the one before.
        auto near = [&](int i) { return i == counter || i == counter - 1; };
        float half = store.GetFloat("half", -1.0f);
        // For a counter of 7 the half is 3.5, giving 7 again, or 3.0 and 6 if the kill came before
        // this write.
        int halfIndex = static_cast<int>(half * 2.0f);
        EXPECT_TRUE(near(halfIndex) && static_cast<float>(halfIndex) * 0.5f == half) << "half " << half;
        std::string label = store.GetString("label");
        EXPECT_TRUE(label == LabelFor(counter) || label == LabelFor(counter - 1)) << "label " << label;
        std::string blob = store.GetString("blob");
        EXPECT_TRUE(blob == BlobFor(counter) || blob == BlobFor(counter - 1)) << "blob of size " << blob.size();
        // Going on from the counter keeps the numbers rising, so a value left from an earlier
        // round cannot pass for a new one.
        next = counter + 1;
    }
}
