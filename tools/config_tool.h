#pragma once
// truckgame-config: shows a publisher what the game makes of a configuration document, through the
// game's own reader.
#include <iosfwd>
#include <string>
#include <vector>

namespace tools {

// Runs the tool with the arguments after the program name; returns the exit status:
// 0 read to the end, 1 reading stops, 2 not XML (or the document cannot be had, or bad usage).
int RunConfigTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tools
