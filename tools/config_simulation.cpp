#include "tools/config_simulation.h"

#include <ostream>

namespace tools {

int Simulate(const std::string&, const std::string&, int, int, bool, std::ostream&, std::ostream& err) {
  err << "truckgame-config: simulate is not available in this build yet\n";
  return 2;
}

}  // namespace tools
