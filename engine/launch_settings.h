#pragma once
// Start-up settings that the program hands to the layers below it before the first frame, so platform
// and game code can honour command-line switches without depending on the program itself.
#include <string>

namespace engine {

struct LaunchSettings {
  // Base web address that replaces the publisher's configuration host ("" = the built-in addresses).
  std::string configBase;
  // No network fetches at all: clients answer at once with an error instead of connecting.
  bool offline = false;
};

// The process's launch settings; written once by the program at start-up, read by anyone after.
inline LaunchSettings& Launch() {
  static LaunchSettings settings;
  return settings;
}

}  // namespace engine
