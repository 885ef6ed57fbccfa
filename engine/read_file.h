#pragma once
// Reading a whole file named from outside (a script, a document to check) without trusting it to be
// one: a directory or a device is refused by name, and no more than a cap is read, so /dev/zero or a
// pipe that never ends costs a bounded amount of memory and time.
#include <cstddef>
#include <string>

namespace engine {

// Reads the file into out; false with a one-line reason in why ("is a directory", "is a device, not
// a file", "is larger than 4 MiB", the system's reason). Pipes are read up to the cap.
bool ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why);

}  // namespace engine
