/*
 * Checks how key bindings and the steering sensitivity are changed, saved as JSON and loaded
 * again. The tests work on ControlBindings objects of their own and meet only through a file in a
 * temporary folder, which is written either by Save or by hand with broken content. Loading is
 * expected to fall back to defaults, for the whole file or for a single entry, and to log what it
 * turned down.
 */
#include "frontend/control_bindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"

namespace {
namespace fs = std::filesystem;
using frontend::Action;
using frontend::ControlBindings;

// The process id keeps test runs side by side out of each other's folder. Nothing is created until
// a test writes, and removing a folder that does not exist is no error.
class ControlBindingsTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("truck-controls-" + std::to_string(::getpid()));
  fs::path file = dir / "truckgame" / "controls.json";
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& text) {
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // test loads it.
    std::ofstream(file) << text;
  }
};

TEST_F(ControlBindingsTest, SavedBindingsComeBack) {
  ControlBindings b;
  b.Bind(Action::Horn, "J");
  b.SetSteeringSensitivity(1.7f);
  ASSERT_TRUE(b.Save(file.string()));  // makes the folder
  ControlBindings c;
  c.Load(file.string());
  // A new key goes in front of the action's existing ones, so the default H stays as second
  // choice.
  EXPECT_EQ(c.Keys(Action::Horn), (std::vector<std::string>{"J", "H"}));
  EXPECT_FLOAT_EQ(c.steeringSensitivity(), 1.7f);
  EXPECT_EQ(c.ActionFor("j"), Action::Horn);  // key names match in any case
}

TEST_F(ControlBindingsTest, BindingTakesTheKeyFromItsOldAction) {
  ControlBindings b;
  b.Bind(Action::Horn, "W");
  EXPECT_EQ(b.ActionFor("W"), Action::Horn);
  // Throttle loses only W and keeps its other key.
  EXPECT_EQ(b.Keys(Action::Throttle), (std::vector<std::string>{"Up"}));
  // Kept for pause and back, and for moving and pressing the interface's focus.
  for (const char* kept : {"Escape", "Tab", "Return"}) {
    b.Bind(Action::Horn, kept);
    // Action::Count stands for no action: the bind was refused.
    EXPECT_EQ(b.ActionFor(kept), Action::Count) << kept;
  }
}

TEST_F(ControlBindingsTest, BadFilesKeepDefaultsWithALogLine) {
  struct Case {
    const char* text;
    const char* log;
  } cases[] = {
      {"{ not json", "is not valid JSON"},
      {"[1, 2]", "is not valid JSON"},
      {R"({"bindings": 5})", "bindings is not an object"},
      {R"({"steeringSensitivity": "fast"})", "steeringSensitivity is not a number"},
  };
  for (const auto& c : cases) {
    Write(c.text);
    engine::LogCapture log;
    ControlBindings b;
    // Changed before loading to show that Load goes back to the defaults, not to whatever was
    // bound earlier.
    b.Bind(Action::Horn, "J");
    b.Load(file.string());
    EXPECT_TRUE(log.Contains(c.log)) << c.text;
    EXPECT_EQ(b.Keys(Action::Horn), (std::vector<std::string>{"H"})) << c.text;
    EXPECT_FLOAT_EQ(b.steeringSensitivity(), 1.f) << c.text;
  }
}

TEST_F(ControlBindingsTest, ABadEntryKeepsOnlyThatActionsDefault) {
  Write(R"({"steeringSensitivity": 99, "bindings": {"horn": ["J"], "mirror": [], "gear": ["F11"], "brake": [3]}})");
  engine::LogCapture log;
  ControlBindings b;
  b.Load(file.string());
  EXPECT_EQ(b.Keys(Action::Horn), (std::vector<std::string>{"J"}));
  EXPECT_EQ(b.Keys(Action::Mirror), (std::vector<std::string>{"M"}));
  EXPECT_EQ(b.Keys(Action::Gear), (std::vector<std::string>{"R"}));
  EXPECT_EQ(b.Keys(Action::Brake), (std::vector<std::string>{"Down", "S"}));
  // One line each for mirror, gear and brake, while the valid horn entry is still taken.
  EXPECT_EQ(log.Count("keeping the default"), 3);
  EXPECT_FLOAT_EQ(b.steeringSensitivity(), ControlBindings::kMaxSensitivity);  // clamped
}

TEST_F(ControlBindingsTest, MissingFileIsQuietDefaults) {
  engine::LogCapture log;
  ControlBindings b;
  b.Load((dir / "none.json").string());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(b.ActionFor("Space"), Action::Handbrake);
}

TEST_F(ControlBindingsTest, DefaultPathFollowsXdgConfigHome) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied because the setenv below may invalidate the pointer from getenv. The variable belongs
  // to the whole process, so it is put back for later tests.
  std::string keep = old ? old : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(ControlBindings::DefaultPath(), "/tmp/cfg/truckgame/controls.json");
  if (old) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
