#include "services/SocialStandIn.h"

#include <cstdio>

#include "services/DeferredCallbacks.h"
#include "services/ServiceJournal.h"

namespace services {

SocialStandIn::SocialStandIn(ServiceJournal& journal, DeferredCallbacks& callbacks)
    : journal_(journal), callbacks_(callbacks) {}

void SocialStandIn::Init(std::function<void()> onInit, std::function<void(bool)> onHideUnity) {
    journal_.Record("social", "Init");
    onHideUnity_ = std::move(onHideUnity);
    callbacks_.After(1, [this, onInit = std::move(onInit)] {
        initialized_ = !failInit_;
        if (onInit) onInit();
    });
}

void SocialStandIn::ActivateApp() { journal_.Record("social", "ActivateApp"); }

void SocialStandIn::LogAppEvent(std::string_view name, float valueToSum) {
    char value[32];
    std::snprintf(value, sizeof value, "%.9g", static_cast<double>(valueToSum));
    journal_.Record("social", "LogAppEvent", {std::string(name), value});
}

void SocialStandIn::ShowGame(bool shown) {
    if (onHideUnity_) onHideUnity_(shown);
}

}  // namespace services
