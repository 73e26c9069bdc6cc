/*
 * Reads the first touch once per frame and turns its travel into at most one popup move. Began
 * stores the origin, Moved measures from it, and stopTouch holds the decision until the touch ends
 * or is cancelled.
 */
#include "ui/boss/Swipe.h"

#include "engine/input/Input.h"
#include "ui/boss/BossPopup.h"

void Swipe::Update() { SwipeFunction(); }

void Swipe::SwipeFunction() {
    if (engine::Input::touchCount() < 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            startTouchPosition = touch.position;
            break;
        case engine::TouchPhase::Moved: {
            currentPosition = touch.position;
            if (stopTouch) break;
            const float dx = currentPosition.x - startTouchPosition.x;
            const float dy = currentPosition.y - startTouchPosition.y;
            BossPopup* popup = BossPopup::Instance();
            // Horizontal travel is tested before vertical, so a diagonal past both limits still
            // moves. With a range of 50, going from x 300 to 240 gives dx -60 and moves right;
            // exactly -50 does nothing yet.
            if (dx < -swipeRange) {
                if (popup != nullptr) popup->ChangeRectState(BossPopup::ContentRectMoveDirection::right);
                stopTouch = true;
            } else if (dx > swipeRange) {
                if (popup != nullptr) popup->ChangeRectState(BossPopup::ContentRectMoveDirection::left);
                stopTouch = true;
            } else if (dy > swipeRange || dy < -swipeRange) {
                stopTouch = true;
            }
            break;
        }
        case engine::TouchPhase::Ended:
        // A cancelled touch (the app lost focus) ends the touch too, so the next one can move.
        case engine::TouchPhase::Canceled:
            stopTouch = false;
            endTouchPosition = touch.position;
            break;
        case engine::TouchPhase::Stationary:
            break;
    }
}
