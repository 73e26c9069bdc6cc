#pragma once
// In-process stand-in for the social SDK: initialisation answers a frame later (failing
// when a test says so); a test can make the SDK's interface hide and show the game.
#include "services/Social.h"

namespace services {

class DeferredCallbacks;
class ServiceJournal;

class SocialStandIn final : public Social {
public:
    SocialStandIn(ServiceJournal& journal, DeferredCallbacks& callbacks);

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInit, std::function<void(bool)> onHideUnity) override;
    void ActivateApp() override;
    void LogAppEvent(std::string_view name, float valueToSum) override;

    void FailInit() { failInit_ = true; }
    // The SDK's interface hides the game (false) or gives it back (true).
    void ShowGame(bool shown);

private:
    ServiceJournal& journal_;
    DeferredCallbacks& callbacks_;
    std::function<void(bool)> onHideUnity_;
    bool initialized_ = false;
    bool failInit_ = false;
};

}  // namespace services
