#pragma once
// A behaviour that writes each callback it receives to a shared journal as
// "<label>.<Callback>", so a test can assert on the order a player's frame runs.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

class JournalingBehaviour : public MonoBehaviour {
public:
    JournalingBehaviour(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    // Optional hooks run inside the callbacks, after the entry is written.
    std::function<void()> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
    bool recordUpdates = true;

    void Awake() override { Write("Awake", onAwake); }
    void OnEnable() override { Write("OnEnable", onEnable); }
    void Start() override { Write("Start", onStart); }
    void FixedUpdate() override {
        if (recordUpdates) Write("FixedUpdate", nullptr);
    }
    void Update() override {
        if (recordUpdates) Write("Update", onUpdate);
        else if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (recordUpdates) Write("LateUpdate", nullptr);
    }
    void OnDisable() override { Write("OnDisable", onDisable); }
    void OnDestroy() override { Write("OnDestroy", onDestroy); }

    const std::string& label() const { return label_; }

private:
    void Write(const char* callback, const std::function<void()>& hook) {
        journal_.push_back(label_ + "." + callback);
        if (hook) hook();
    }
    Journal& journal_;
    std::string label_;
};

}  // namespace engine::testing
