/*
 * Checks tasks, their continuations, and the executors and queue that run them. Task::Run hands
 * work to the executor installed by ScopedTaskExecutor: one runs it on the spot, one holds it
 * until told, and one uses real threads. Main-thread continuations go to MainThreadQueue and wait
 * there until Pump is called. A failure travels inside the task to its continuation, and one that
 * nobody looks at is logged.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/InlineExecutor.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/ManualExecutor.h"
#include "engine/platform/Task.h"
#include "engine/platform/ThreadPool.h"

namespace engine {
namespace {

class TaskTest : public ::testing::Test {
protected:
    // The queue is static and jobs capture locals by reference, so a job left over from one test
    // would touch dead variables if a later test pumped it.
    void SetUp() override { MainThreadQueue::Clear(); }
    void TearDown() override { MainThreadQueue::Clear(); }
};

TEST_F(TaskTest, MainThreadContinuationWaitsForThePump) {
    InlineExecutor inlineExecutor;
    // Declared after the executor, so it is destroyed first and the executor outlives its time as
    // the installed one.
    ScopedTaskExecutor scope(inlineExecutor);
    std::vector<std::string> journal;
    Task::Run([&] {
        journal.push_back("work");
        return 21;
    }).ContinueOnMainThread([&](const TaskOf<int>& t) { journal.push_back("shown " + std::to_string(t.Result() * 2)); });
    // The inline executor has already run the work inside Run, while the continuation is still
    // queued.
    EXPECT_EQ(journal, std::vector<std::string>{"work"});
    EXPECT_EQ(MainThreadQueue::pendingCount(), 1u);
    EXPECT_EQ(MainThreadQueue::Pump(), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"work", "shown 42"}));
    EXPECT_EQ(MainThreadQueue::Pump(), 0);
}

TEST_F(TaskTest, FailureIsDeliveredToTheContinuation) {
    InlineExecutor inlineExecutor;
    ScopedTaskExecutor scope(inlineExecutor);
    bool sawFailure = false;
    std::string message;
    // The explicit int return type is needed: a lambda that just throws would deduce void and give
    // a Task instead of a TaskOf<int>.
    auto work = Task::Run([]() -> int { throw std::runtime_error("no network"); });
    work.ContinueOnMainThread([&](const TaskOf<int>& t) {
        sawFailure = t.IsFaulted();
        message = t.error();
        // Result rethrows the stored exception, so a continuation has to check IsFaulted or be
        // ready to catch.
        EXPECT_THROW(t.Result(), std::runtime_error);
    });
    LogCapture log;
    MainThreadQueue::Pump();
    EXPECT_TRUE(sawFailure);
    EXPECT_EQ(message, "no network");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);  // handled, so not reported as unobserved
}

TEST_F(TaskTest, ContinuationsChainValuesAcrossWorkerAndMainThread) {
    ManualExecutor workers;
    ScopedTaskExecutor scope(workers);
    std::vector<std::string> journal;
    auto last = Task::Run([] { return std::string("cards"); })
                    .ContinueWith([&](const TaskOf<std::string>& t) { return t.Result() + " sorted"; })
                    .ContinueOnMainThread([&](const TaskOf<std::string>& t) { journal.push_back(t.Result()); });
    // Nothing has run yet, so just the first job is pending; the second is handed to the executor
    // when the first completes.
    EXPECT_FALSE(last.IsCompleted());
    EXPECT_EQ(workers.pendingCount(), 1u);
    EXPECT_EQ(workers.RunAll(), 2);  // the work, then the worker continuation it released
    EXPECT_TRUE(journal.empty());
    MainThreadQueue::Pump();
    EXPECT_EQ(journal, std::vector<std::string>{"cards sorted"});
    EXPECT_TRUE(last.IsCompletedSuccessfully());
}

TEST_F(TaskTest, ThrowingContinuationFaultsItsOwnTaskAndUnobservedFailuresAreLogged) {
    InlineExecutor inlineExecutor;
    ScopedTaskExecutor scope(inlineExecutor);
    LogCapture log;
    {
        // The first task succeeds; the exception belongs to the task that ContinueWith returned.
        auto next = Task::Run([] {}).ContinueWith([](const Task&) { throw std::logic_error("bad step"); });
        EXPECT_TRUE(next.IsFaulted());
        EXPECT_EQ(next.error(), "bad step");
    }
    // The failure was looked at through next, so dropping that task logs nothing, unlike the
    // "lost" task below, which is discarded unread.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    { Task::Run([] { throw std::runtime_error("lost"); }); }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unobserved task: lost"));
}

TEST_F(TaskTest, PoolRunsOffTheMainThreadAndContinuesOnIt) {
    ThreadPool pool(2);
    ScopedTaskExecutor scope(pool);
    const auto mainId = std::this_thread::get_id();
    std::thread::id workerId, continuationId;
    auto work = Task::Run([&] { workerId = std::this_thread::get_id(); });
    auto shown = work.ContinueOnMainThread([&](const Task&) { continuationId = std::this_thread::get_id(); });
    // workerId is written on a pool thread, so it may be read only after Wait has returned.
    work.Wait();
    EXPECT_NE(workerId, mainId);
    // The continuation is queued by the worker right after the work; give it a moment.
    for (int i = 0; i < 1000 && MainThreadQueue::pendingCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Being queued is not being complete: the continuation needs the Pump below, which runs it on
    // this thread.
    EXPECT_FALSE(shown.IsCompleted());
    MainThreadQueue::Pump();
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_EQ(continuationId, mainId);
}

TEST_F(TaskTest, PoolFinishesQueuedJobsBeforeItGoes) {
    std::atomic<int> done{0};
    {
        ThreadPool pool(1);
        // The pool is destroyed at the end of this block, most likely with jobs still queued, and
        // its destructor has to run them all. The counter is declared outside so that it outlives
        // them.
        for (int i = 0; i < 50; ++i) pool.Post([&] { done.fetch_add(1); });
    }
    EXPECT_EQ(done.load(), 50);
}

TEST_F(TaskTest, PumpRunsWhatWasQueuedBeforeItAndSurvivesAThrow) {
    std::vector<int> ran;
    MainThreadQueue::Post([&] { ran.push_back(1); });
    MainThreadQueue::Post([] { throw std::runtime_error("job broke"); });
    MainThreadQueue::Post([&] {
        ran.push_back(3);
        MainThreadQueue::Post([&] { ran.push_back(4); });
    });
    LogCapture log;
    // The count includes the job that threw. The job posted during the pump is left for the next
    // one, so a job that keeps reposting itself cannot trap a single Pump.
    EXPECT_EQ(MainThreadQueue::Pump(), 3);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "main-thread queue: job broke"));
    EXPECT_EQ(MainThreadQueue::Pump(), 1);
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
}

TEST_F(TaskTest, CompletedTaskContinuesAtOnceAndEmptyTaskNever) {
    InlineExecutor inlineExecutor;
    ScopedTaskExecutor scope(inlineExecutor);
    int seen = 0;
    TaskOf<int>::FromResult(7).ContinueWith([&](const TaskOf<int>& t) { seen = t.Result(); });
    EXPECT_EQ(seen, 7);
    Task empty;
    EXPECT_FALSE(empty.valid());
    // An empty task has nothing to complete it, so the returned task stays pending and seen keeps
    // its 7.
    auto never = empty.ContinueWith([&](const Task&) { seen = -1; });
    EXPECT_FALSE(never.IsCompleted());
    EXPECT_EQ(seen, 7);
}

}  // namespace
}  // namespace engine
