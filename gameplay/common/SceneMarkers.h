#pragma once
// Empty components that only mark objects in authored scenes; they do nothing.
#include "engine/core/MonoBehaviour.h"

class ClickSelection : public engine::MonoBehaviour {};
class FixScale : public engine::MonoBehaviour {};
class ResetPosition : public engine::MonoBehaviour {};
