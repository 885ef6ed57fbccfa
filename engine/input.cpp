#include "engine/input.h"

#include "engine/engine.h"

namespace engine {
namespace {
const char* kNames[] = {"Back", "Space", "Escape", "Enter", "F11", "Up", "Down", "Left", "Right", "W", "A",
                        "S",    "D",     "E",      "C",     "H",   "M",  "R",    "P",    "Comma", "Period"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(Key::Count));
}  // namespace

Key KeyByName(const std::string& name) {
  for (size_t i = 0; i < size_t(Key::Count); ++i)
    if (name == kNames[i]) return Key(i);
  return Key::Count;
}
const char* KeyName(Key k) { return k < Key::Count ? kNames[size_t(k)] : "?"; }

bool Input::GetKeyDown(Key k) { return Engine::Current().input().GetKeyDown(k); }
bool Input::GetKey(Key k) { return Engine::Current().input().GetKey(k); }

}  // namespace engine
