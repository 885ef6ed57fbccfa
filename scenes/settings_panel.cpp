/*
 * Builds the settings panel for two places, the menu and a paused level, and wires its controls to
 * two components: one for music on or off, one for the player's other settings. Both components
 * sit on the page object, which is the panel itself in the menu and a wrapper with a shade over a
 * level. The controls are created first and then handed to the components by pointer. The finished
 * page is returned inactive.
 */
#include "scenes/settings_panel.h"

#include "engine/engine.h"
#include "game/core/sound_manager.h"
#include "game/menus/player_settings.h"
#include "game/menus/settings_page.h"
#include "scenes/page_ui.h"

namespace scenes {

using namespace page;
using engine::Vec2;
namespace style = engine::style;

namespace {

// Centres of the two columns. Labels 480 wide span -500 to -20 and values 420 wide span 40 to 460,
// which leaves 60 between them.
constexpr float kLabelX = -260, kValueX = 250;

engine::Text* RowLabel(engine::GameObject* panel, const std::string& name, const std::string& text, float y) {
  auto* t = MakeText(panel, name, text, {kLabelX, y}, style::kFontBody + 4, {480, 70});
  // Left alignment gives all labels a common left edge, although their texts differ in length.
  t->align = engine::TextAlign::Left;
  return t;
}

engine::Slider* VolumeSlider(engine::GameObject* panel, const std::string& name, float y) {
  auto* o = MakeGroup(panel, name, {kValueX, y});
  auto* s = o->AddComponent<engine::Slider>();
  s->size = {420, 44};
  s->minValue = 0;
  s->maxValue = 100;
  s->wholeNumbers = true;
  // The range is set before the value. No listener is attached yet, as callers set onValueChanged
  // on the returned slider, so this starting value doesn't reach PlayerSettings as a change by the
  // player.
  s->SetValue(100);
  return s;
}

// A button showing a setting's value; returns the value's text.
engine::Text* ValueButton(engine::GameObject* panel, const std::string& name, float y, const std::string& handler,
                          std::function<void()> fn) {
  auto* b = MakeButton(panel, name, "OFF", {kValueX, y}, {420, 84}, kGrey, handler, std::move(fn));
  // Depends on MakeButton naming the caption's child object "Text"; renaming it there would break
  // this lookup.
  return b->gameObject()->Find("Text")->GetComponent<engine::Text>();
}

}  // namespace

engine::GameObject* BuildSettingsPanel(engine::GameObject* canvas, const SettingsPanelOptions& opt) {
  // Over a level the panel lies on a shade of its own; in the menu it takes the menu's place.
  engine::GameObject* page = canvas;
  if (opt.inPlay) {
    page = MakeGroup(canvas, "PlaySettingsPage");
    MakeShade(page);
  }
  auto* panel = MakeImage(page, "SettingsPage", {0, 0}, {1240, 960}, kPanel, "panel")->gameObject();
  // From here on page is the object that opens and closes. In the menu that is the panel; over a
  // level it stays the wrapper, so the shade goes with it.
  if (!opt.inPlay) page = panel;
  auto* settings = page->AddComponent<game::SettingsPage>();
  settings->inPlay = opt.inPlay;
  auto* player = page->AddComponent<game::PlayerSettings>();
  auto* title = MakeText(panel, "Title", "Settings", {0, 400}, style::kFontTitle + 8, {800, 100}, kAccent);

  auto* music = RowLabel(panel, "MusicLabel", "Music", 270);
  // The on and off buttons occupy the same spot, so just one of them should be active at a time.
  auto* on = MakeButton(panel, "SoundOnBtn", "ON", {kValueX, 270}, {420, 84}, kGreen, "SettingsPage.SoundOnBtnClicked",
                        [settings] { settings->SoundOnBtnClicked(); });
  auto* off = MakeButton(panel, "SoundOffBtn", "OFF", {kValueX, 270}, {420, 84}, kRed,
                         "SettingsPage.SoundOffBtnClicked", [settings] { settings->SoundOffBtnClicked(); });
  off->gameObject()->SetActive(false);  // the scene shows music on; the panel corrects it when enabled

  auto* musicVol = RowLabel(panel, "MusicVolumeLabel", "Music volume", 170);
  player->musicVolume = VolumeSlider(panel, "MusicVolume", 170);
  // The click and change functions capture the component as a plain pointer. It lives on the page
  // above these controls, within the same object tree.
  player->musicVolume->onValueChanged = [player](float v) { player->MusicVolumeChanged(v); };
  auto* effectsVol = RowLabel(panel, "EffectsVolumeLabel", "Effects volume", 70);
  player->effectsVolume = VolumeSlider(panel, "EffectsVolume", 70);
  player->effectsVolume->onValueChanged = [player](float v) { player->EffectsVolumeChanged(v); };

  auto* touch = RowLabel(panel, "OnScreenControlsLabel", "On-screen driving", -30);
  // PlayerSettings keeps the button's text, not the button, because the text is what shows the
  // current value; "OFF" is only the caption it is built with.
  player->onScreenControlsText = ValueButton(panel, "OnScreenControlsBtn", -30, "PlayerSettings.OnScreenControlsBtnClicked",
                                             [player] { player->OnScreenControlsBtnClicked(); });
  auto* full = RowLabel(panel, "FullScreenLabel", "Full screen (F11)", -130);
  player->fullScreenText = ValueButton(panel, "FullScreenBtn", -130, "PlayerSettings.FullScreenBtnClicked",
                                       [player] { player->FullScreenBtnClicked(); });
  auto* size = RowLabel(panel, "WindowSizeLabel", "Window size", -230);
  player->windowSizeText = ValueButton(panel, "WindowSizeBtn", -230, "PlayerSettings.WindowSizeBtnClicked",
                                       [player] { player->WindowSizeBtnClicked(); });

  // The desktop's keys and steering sensitivity; a window opens its controls page, headless nothing.
  auto* controls = MakeButton(panel, "ControlsBtn", "Keys", {-220, -375}, {360, 110}, kGrey, "Desktop.ControlsBtnClicked",
                              [panel] {
                                game::PlayButtonSound();
                                panel->engine().app().ShowControls();
                              });
  auto* back = MakeButton(panel, "BackBtn", "Back", {220, -375}, {360, 110}, kBlue, opt.backHandler, opt.back);
  settings->soundOn = on->gameObject();
  settings->soundOFF = off->gameObject();
  // Two loops are needed because the first list holds Text components and the second game objects,
  // and a braced list must have a single type. Over a level objToTween stays empty, so nothing is
  // given to slide in.
  if (!opt.inPlay) {
    for (auto* o : {title, music, musicVol, effectsVol, touch, full, size})
      settings->objToTween.push_back(o->gameObject());
    for (auto* o : {on->gameObject(), off->gameObject(), player->musicVolume->gameObject(),
                    player->effectsVolume->gameObject(), controls->gameObject(), back->gameObject()})
      settings->objToTween.push_back(o);
  }
  auto* modal = page->AddComponent<engine::ModalPage>();
  // The modal page gets the same action as the back button, so both ways of leaving do the same
  // thing.
  modal->onBack = opt.back;
  // Closed only after the controls and components are connected, so the first opening finds every
  // pointer set.
  page->SetActive(false);
  return page;
}

}  // namespace scenes
