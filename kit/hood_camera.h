#pragma once
// Marks the driver's-seat view point of a truck (the chase camera's first-person hood mode).
#include "engine/component.h"

namespace kit {

class HoodCamera : public engine::Component {};

}  // namespace kit
