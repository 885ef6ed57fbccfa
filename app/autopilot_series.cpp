// --autopilot --level N --levels M: the autopilot plays M levels in a row from level N, each opened
// straight in the play scene once the previous one is complete. The run passes when every one of them
// is complete and stops at the first that is not.
#include <memory>
#include <string>

#include "app/autopilot.h"
#include "app/options.h"
#include "engine/log.h"

namespace app {
namespace {

class AutopilotSeries : public FrameDriver {
 public:
  AutopilotSeries(engine::Engine& engine, int first, int count, int truck)
      : engine_(engine), first_(first), count_(count), truck_(truck) {
    current_ = std::make_unique<Autopilot>(engine_, first_, truck_);
  }

  void Step() override {
    if (done_) return;
    current_->Step();
    if (!current_->Done()) return;
    engine::Log(current_->Summary());
    if (current_->ExitStatus() == 0) ++complete_;
    if (current_->ExitStatus() != 0 || complete_ == count_) {
      done_ = true;
      return;
    }
    current_ = std::make_unique<Autopilot>(engine_, first_ + complete_, truck_);
  }
  bool Done() const override { return done_; }
  int ExitStatus() const override { return complete_ == count_ ? 0 : 1; }
  void Stop(const std::string& reason) override {
    if (done_) return;
    current_->Stop(reason);
    engine::Log(current_->Summary());
    done_ = true;
  }
  std::string Summary() const override {
    return "autopilot: levels " + std::to_string(first_) + " to " + std::to_string(first_ + count_ - 1) + ": " +
           std::to_string(complete_) + " of " + std::to_string(count_) + " complete";
  }

 private:
  engine::Engine& engine_;
  int first_, count_, truck_;
  int complete_ = 0;
  bool done_ = false;
  std::unique_ptr<Autopilot> current_;
};

}  // namespace

std::unique_ptr<FrameDriver> RunAutopilot(engine::Engine& engine, const AppOptions& options) {
  int level = options.level > 0 ? options.level : 1;
  // One level keeps the autopilot's own summary as the run's last line.
  if (options.levels <= 1) return std::make_unique<Autopilot>(engine, level, options.truck);
  return std::make_unique<AutopilotSeries>(engine, level, options.levels, options.truck);
}

}  // namespace app
