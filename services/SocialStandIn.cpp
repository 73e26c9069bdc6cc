/*
 * Journals the social calls, finishes initialisation a frame after Init(), and keeps the hide-game
 * callback for ShowGame() to invoke directly.
 */
#include "services/SocialStandIn.h"

#include "engine/platform/TextFormat.h"
#include "services/DeferredCallbacks.h"
#include "services/ServiceJournal.h"

namespace services {

SocialStandIn::SocialStandIn(ServiceJournal& journal, DeferredCallbacks& callbacks)
    : journal_(journal), callbacks_(callbacks) {}

void SocialStandIn::Init(std::function<void()> onInit, std::function<void(bool)> onHideUnity) {
    journal_.Record("social", "Init");
    onHideUnity_ = std::move(onHideUnity);
    callbacks_.After(1, [this, onInit = std::move(onInit)] {
        // Set before onInit runs, so the callback already sees the result in IsInitialized(). The
        // failure flag is read here, so FailInit() still counts after Init() until this frame.
        initialized_ = !failInit_;
        if (onInit) onInit();
    });
}

void SocialStandIn::ActivateApp() { journal_.Record("social", "ActivateApp"); }

void SocialStandIn::LogAppEvent(std::string_view name, float valueToSum) {
    journal_.Record("social", "LogAppEvent", {std::string(name), engine::TextFormat::Float(valueToSum)});
}

void SocialStandIn::ShowGame(bool shown) {
    if (onHideUnity_) onHideUnity_(shown);
}

}  // namespace services
