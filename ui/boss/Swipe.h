#pragma once
// Turns a horizontal swipe of the first finger into a carousel move: more than `swipeRange`
// pixels to the left shows the next boss, to the right the previous one. Each touch moves at
// most once, and a touch that first travels that far vertically moves nothing. Without a
// live popup a swipe does nothing.
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"

class Swipe : public engine::MonoBehaviour {
public:
    float swipeRange = 50.0f;
    engine::Vector2 startTouchPosition;
    engine::Vector2 currentPosition;
    engine::Vector2 endTouchPosition;
    bool stopTouch = false;
    float tapRange = 10.0f;

    void Update() override;

private:
    void SwipeFunction();
};
