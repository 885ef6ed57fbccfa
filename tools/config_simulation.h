#pragma once
// A typical session played on the game clock through the real orchestrator, with networks that always
// have an advertisement, printed as a timeline.
#include <iosfwd>
#include <string>

namespace tools {

int Simulate(const std::string& commonText, const std::string& source, int firstLevel, int lastLevel, bool json,
             std::ostream& out, std::ostream& err);

}  // namespace tools
