#pragma once
// Receives the application's focus, pause and quit notifications (the World forwards them
// to behaviours). Registered listeners must unregister before they die.

namespace engine {

class ApplicationListener {
public:
    virtual ~ApplicationListener() = default;
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
};

}  // namespace engine
