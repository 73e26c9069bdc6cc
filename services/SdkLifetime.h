#pragma once
// Lets work on a worker thread reach the SDKs only while they live: the work keeps a share
// of this, and holds Use() while it calls into them; ending the SDKs waits for such calls
// in progress, and later ones find it ended.
//
//   auto life = sdks.lifetime();
//   Task::Run(...).ContinueWith([life, backend](auto&) {
//       auto use = life->Enter();
//       if (!use) return;           // the SDKs are gone
//       backend->SetDefaultsAsync(...);
//   });
#include <memory>
#include <shared_mutex>

namespace services {

class SdkLifetime {
public:
    class Use {
    public:
        explicit Use(SdkLifetime& life) : lock_(life.mutex_), alive_(life.alive_) {}
        explicit operator bool() const { return alive_; }

    private:
        std::shared_lock<std::shared_mutex> lock_;
        bool alive_;
    };

    Use Enter() { return Use(*this); }
    void End() {
        std::unique_lock lock(mutex_);
        alive_ = false;
    }

private:
    std::shared_mutex mutex_;
    bool alive_ = true;
};

}  // namespace services
