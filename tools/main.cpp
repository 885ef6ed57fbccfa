/*
 * Connects RunConfigTool to the process's arguments, output streams and exit status.
 */
#include <iostream>

#include "tools/config_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return tools::RunConfigTool(args, std::cout, std::cerr);
}
