// The game's own pages drawn in a window: each shows something, and no two look alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>


#include "engine/engine.h"
#include "engine/store.h"
#include "frontend/desktop.h"
#include "scenes/scenes.h"
#include "picture.h"

namespace {
namespace fs = std::filesystem;

using frontend_test::Picture;

TEST(PagesRenderTest, EachFrontEndPageIsDrawnAndDistinct) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
  fs::path dir = frontend_test::ArtifactDir();
  const std::pair<int, const char*> pages[] = {{scenes::kMenuScene, "page-menu"},
                                               {scenes::kLevelSelection, "page-level-selection"},
                                               {scenes::kUpgrade, "page-garage"},
                                               {scenes::kLevelComplete, "page-level-complete"},
                                               {scenes::kLevelFail, "page-level-fail"}};
  std::vector<Picture> shots;
  for (auto& [index, name] : pages) {
    engine::Engine e;
    scenes::RegisterGameScenes(e);
    e.LoadScene(index);
    e.ApplyPendingLoad();
    frontend::DesktopOptions o;
    o.width = 640;
    o.height = 360;
    o.sound = false;
    o.controlsPath = (dir / "controls-unused.json").string();
    o.screenshotPath = (dir / (std::string(name) + ".png")).string();
    o.screenshotAt = 3;  // the slide-ins are over
    ASSERT_EQ(frontend::RunDesktop(e, o), 0) << name;
    shots.push_back(frontend_test::LoadPicture(o.screenshotPath));
    ASSERT_TRUE(shots.back().ok()) << name;
    EXPECT_GT(shots.back().Detail(), 0.05) << name;
  }
  for (size_t i = 0; i < shots.size(); ++i)
    for (size_t j = i + 1; j < shots.size(); ++j)
      EXPECT_GT(shots[i].MeanDifference(shots[j]), 2.0) << pages[i].second << " vs " << pages[j].second;
}

}  // namespace
