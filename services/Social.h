#pragma once
// The social SDK: initialised once with an init callback and a hide-game callback (its
// interface hides or shows the game), then app activation and app events.
#include <functional>
#include <string>
#include <string_view>

namespace services {

class Social {
public:
    virtual ~Social() = default;
    virtual bool IsInitialized() const = 0;
    // onInit runs when initialisation ends, successful or not (see IsInitialized);
    // onHideUnity(shown) runs when the SDK's own interface hides (false) or gives back
    // (true) the game. Both on the main thread.
    virtual void Init(std::function<void()> onInit, std::function<void(bool)> onHideUnity) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(std::string_view name, float valueToSum) = 0;
};

}  // namespace services
