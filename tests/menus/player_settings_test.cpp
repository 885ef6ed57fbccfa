// The settings page's volumes, on-screen controls, full screen and window size: each change is
// stored at once, takes effect at once, and the page shows what is stored when it opens again.
#include "game/menus/player_settings.h"

#include <gtest/gtest.h>

#include "app/gallery.h"
#include "engine/engine.h"
#include "game/core/game_enums.h"
#include "game/level/on_screen_controls.h"

namespace {

using app::gallery::Stage;

class PlayerSettingsTest : public ::testing::Test {
 protected:
  engine::Engine e;
  Stage s{e};
  game::PlayerSettings* page = nullptr;
  // The settings panel is opened from the menu before its component is looked up. The pointer
  // serves the whole test, since Reopen hides and shows the panel within the same scene.
  void SetUp() override {
    app::gallery::PrepareEngine(e);
    s.Menu().Press("menuPage.SettingsbtnClicked");
    ASSERT_FALSE(s.failed()) << s.failure();
    page = e.FindObject("SettingsPage")->GetComponent<game::PlayerSettings>();
    ASSERT_NE(page, nullptr);
  }
  std::string Text(const char* button) {
    return e.FindObject(std::string("Canvas/SettingsPage/") + button + "/Text")->GetComponent<engine::Text>()->text;
  }
  // Closing and opening again makes the page read the stored settings anew, without loading the
  // scene.
  void Reopen() {
    s.Press("menuPage.Settings_BackbtnClicked").Press("menuPage.SettingsbtnClicked");
    ASSERT_FALSE(s.failed()) << s.failure();
  }
};

TEST_F(PlayerSettingsTest, VolumesAreStoredAppliedAndShownAgain) {
  // The sliders count in hundredths and the engine's levels run to 1, so 40 becomes 0.4 and 75
  // becomes 0.75. The default of -1 below tells a missing key from a stored value.
  page->musicVolume->SetValue(40);
  page->effectsVolume->SetValue(75);
  EXPECT_EQ(e.store().GetInt(game::keys::kMusicVolume, -1), 40);
  EXPECT_EQ(e.store().GetInt(game::keys::kEffectsVolume, -1), 75);
  EXPECT_FLOAT_EQ(e.audioLevels().music, 0.4f);
  EXPECT_FLOAT_EQ(e.audioLevels().effects, 0.75f);
  // Changes the store behind the page's back: the slider was last set to 40, so 30 after the
  // reopen shows that the page takes its value from the store.
  e.store().SetInt(game::keys::kMusicVolume, 30);  // as a later launch finds it
  Reopen();
  EXPECT_FLOAT_EQ(page->musicVolume->value(), 30);
  EXPECT_FLOAT_EQ(page->effectsVolume->value(), 75);
}

TEST_F(PlayerSettingsTest, OnScreenControlsFullScreenAndWindowSizeAreKept) {
  EXPECT_EQ(Text("OnScreenControlsBtn"), "OFF") << "no touch screen here";
  s.Press("PlayerSettings.OnScreenControlsBtnClicked");
  EXPECT_EQ(Text("OnScreenControlsBtn"), "ON");
  EXPECT_EQ(e.store().GetInt(game::keys::kOnScreenControls, -1), 1);
  EXPECT_TRUE(game::OnScreenControls::Enabled());

  EXPECT_EQ(Text("FullScreenBtn"), "OFF");
  s.Press("PlayerSettings.FullScreenBtnClicked");
  EXPECT_TRUE(e.app().fullScreen());
  EXPECT_EQ(Text("FullScreenBtn"), "ON");
  EXPECT_EQ(e.store().GetInt(engine::kWindowFullScreenKey, -1), 1);

  // From 1280 x 720, each press the next size, round to the first again.
  const auto& sizes = game::PlayerSettings::WindowSizes();
  // i runs up to and including size(), where the remainder is 0: with four sizes the presses would
  // give entries 1, 2, 3 and then 0 again. Each step compares the window, both stored keys and the
  // button's label.
  for (size_t i = 1; i <= sizes.size(); ++i) {
    s.Press("PlayerSettings.WindowSizeBtnClicked");
    auto [w, h] = sizes[i % sizes.size()];
    EXPECT_EQ(e.app().windowWidth(), w);
    EXPECT_EQ(e.app().windowHeight(), h);
    EXPECT_EQ(e.store().GetInt(engine::kWindowWidthKey, 0), w);
    EXPECT_EQ(e.store().GetInt(engine::kWindowHeightKey, 0), h);
    EXPECT_EQ(Text("WindowSizeBtn"), std::to_string(w) + " x " + std::to_string(h));
  }
}

}  // namespace
