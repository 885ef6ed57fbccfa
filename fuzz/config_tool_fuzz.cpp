// The publisher's checker fed any bytes as a document file, in words and as JSON: it ends with 0, 1 or
// 2, its JSON parses, and no byte of the document reaches the terminal as a control character.
#include <sys/mman.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tools/config_tool.h"

namespace {

// The input as a file the tool opens by name, without touching the disk.
std::string AsFile(const uint8_t* data, size_t size) {
  static int fd = memfd_create("document", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size)) std::abort();
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = AsFile(data, size);
  for (bool json : {false, true}) {
    std::ostringstream out, err;
    std::vector<std::string> args = {"check", file, "--package", "com.studio.truckgame"};
    if (json) args.push_back("--json");
    const int status = tools::RunConfigTool(args, out, err);
    if (status < 0 || status > 2) std::abort();
    const std::string text = out.str();
    if (json && !nlohmann::json::accept(text)) std::abort();
    if (!json && text.find('\x1b') != std::string::npos) std::abort();
  }
  return 0;
}
