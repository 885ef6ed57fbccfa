#pragma once
// Marks a wheel view point of a truck (the chase camera's wheel mode).
#include "engine/component.h"

namespace kit {

class WheelCamera : public engine::Component {};

}  // namespace kit
