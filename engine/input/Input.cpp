/*
 * Answers the game's input queries from the InputState of the current world, looked up afresh on
 * each call. Names turn into index handles through two small tables; virtual buttons then go
 * through the mouse button queries, while axes read the state directly. Without a world, or with
 * an invalid handle, buttons read false and axes read 0.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

struct NamedButton {
    std::string_view name;
    int mouseButton;
};
constexpr NamedButton kButtons[] = {{"Fire1", 0}, {"Fire2", 1}, {"Fire3", 2}};

struct NamedAxis {
    std::string_view name;
    int axis;
};
constexpr NamedAxis kAxes[] = {{"Horizontal", InputState::kHorizontal}, {"Vertical", InputState::kVertical}};

void ReportUnknownOnce(const char* what, std::string_view name) {
    // Shared by buttons and axes and kept until the program ends, so a name looked up every frame
    // logs one error instead of flooding the log.
    static std::vector<std::string> reported;
    if (std::find(reported.begin(), reported.end(), name) != reported.end()) return;
    reported.emplace_back(name);
    Debug::LogError(std::string("Input ") + what + " " + std::string(name) + " is not set up");
}

}  // namespace

// The pointer leads into the world's own InputSystem, so use it within the call and don't store
// it: another world may be current next time.
const InputState* Input::State() {
    World* world = World::Current();
    return world != nullptr ? &world->Service<InputSystem>().state() : nullptr;
}

VirtualButton Input::Button(std::string_view name) {
    for (const NamedButton& b : kButtons)
        if (b.name == name) return {b.mouseButton};
    ReportUnknownOnce("Button", name);
    return {};
}

VirtualAxis Input::Axis(std::string_view name) {
    for (const NamedAxis& a : kAxes)
        if (a.name == name) return {a.axis};
    ReportUnknownOnce("Axis", name);
    return {};
}

// A virtual button's index is a mouse button number: "Fire1" has index 0 and so reads whatever
// holds mouse button 0, a finger included.
bool Input::GetButton(VirtualButton button) { return button.valid() && GetMouseButton(button.index); }
bool Input::GetButtonDown(VirtualButton button) { return button.valid() && GetMouseButtonDown(button.index); }
bool Input::GetButtonUp(VirtualButton button) { return button.valid() && GetMouseButtonUp(button.index); }

float Input::GetAxis(VirtualAxis axis) {
    const InputState* s = State();
    return s != nullptr && axis.valid() ? s->axis(axis.index) : 0.0f;
}
float Input::GetAxisRaw(VirtualAxis axis) {
    const InputState* s = State();
    return s != nullptr && axis.valid() ? s->axisRaw(axis.index) : 0.0f;
}

bool Input::GetMouseButton(int button) {
    const InputState* s = State();
    return s != nullptr && s->mouseButton(button).held();
}
bool Input::GetMouseButtonDown(int button) {
    const InputState* s = State();
    return s != nullptr && s->mouseButton(button).down();
}
bool Input::GetMouseButtonUp(int button) {
    const InputState* s = State();
    return s != nullptr && s->mouseButton(button).up();
}

Vector3 Input::mousePosition() {
    const InputState* s = State();
    return s != nullptr ? Vector3(s->mousePosition()) : Vector3::zero();
}

int Input::touchCount() {
    const InputState* s = State();
    return s != nullptr ? s->touches().count() : 0;
}

Touch Input::GetTouch(int index) {
    const InputState* s = State();
    // The null test comes first because the count is read through s. With two touches, indices 0
    // and 1 pass and 2 is logged.
    if (s == nullptr || index < 0 || index >= s->touches().count()) {
        Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " out of range (touchCount " +
                        std::to_string(s != nullptr ? s->touches().count() : 0) + ")");
        return Touch{};
    }
    return s->touches().Get(index);
}

}  // namespace engine
