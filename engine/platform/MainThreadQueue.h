#pragma once
// Jobs handed to the main thread from anywhere (task continuations), run when the World
// pumps the queue once a frame.
#include <cstddef>
#include <functional>

namespace engine {

class MainThreadQueue {
public:
    // Any thread.
    static void Post(std::function<void()> job);
    // Main thread: runs the jobs queued before this call, oldest first; jobs they post run
    // at the next pump. An exception ends only its job and is logged. Returns how many ran.
    // A pump with nothing queued allocates nothing.
    static int Pump();
    static std::size_t pendingCount();
    // Drops whatever is queued (tests, shutdown).
    static void Clear();
};

}  // namespace engine
