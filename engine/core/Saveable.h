#pragma once
// The scene save system's two halves on an object:
//
// ISaveable is what a component offers to be saved: its state as text, the text handed back
// (false when it refuses it: then the slot file is kept aside before it is written again),
// and whether it wants to be saved now.
//
// Saveable marks an object whose ISaveable components the save system keeps, under the
// object's `saveIdentifier` and each component's SaveKey(). Its creation (Awake) hands every
// such component the state stored for it, so in a scene load the state is back before any
// first frame. Add it after the components it saves (templates hold callbacks until built,
// so there the order of AddComponent does not matter). An empty identifier takes the
// object's path in the hierarchy ("Canvas/Leaderboard"); two live objects with one
// identifier are refused (the second is not saved), since their states would mix.
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"

namespace engine {

class ISaveable {
public:
    virtual ~ISaveable() = default;
    // Names the component's state within its object.
    virtual std::string_view SaveKey() const = 0;
    virtual std::string OnSave() = 0;
    // False: the text was refused (logged by the component).
    virtual bool OnLoad(std::string_view data) = 0;
    virtual bool OnSaveCondition() { return true; }
};

class Saveable : public MonoBehaviour {
public:
    std::string saveIdentifier;

    // The identifier in use: the authored one, else the object's path.
    const std::string& identifier() const { return identifier_; }

    void Awake() override;
    void OnDestroy() override;

private:
    std::string identifier_;
    bool registered_ = false;
};

}  // namespace engine
