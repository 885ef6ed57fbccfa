/*
 * Shows an advertisement picture with a delayed entrance. Open only starts a timer; showMenuAd
 * then activates the page, fades the picture in and scales up the close button. A click on the
 * picture opens the configured link and hides the page.
 */
#include "game/promotion/menu_ad_page.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/pop_in.h"

namespace game {

MenuAdPage* MenuAdPage::instance = nullptr;

void MenuAdPage::OnCreate() {
  instance = this;
  gameObject()->SetActive(false);
}

void MenuAdPage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MenuAdPage::SetMenuAdTexture() {
  if (MenuAdImg && AdManager::instance && AdManager::instance->menuAdImg)
    MenuAdImg->sprite = AdManager::instance->menuAdImg->name;
}

void MenuAdPage::Open() {
  // The page stays hidden while this delay runs, and without an AdManager the delay is 1 second.
  const float delay = AdManager::instance ? AdManager::instance->menuAdDelay : 1.0f;
  Invoke([this] { showMenuAd(); }, delay, "showMenuAd");
}

void MenuAdPage::showMenuAd() {
  gameObject()->SetActive(true);
  if (MenuAdImg) {
    auto* img = MenuAdImg;
    // The fade runs from the picture's present alpha to 1 over one second, and ignores the time
    // scale so that it also plays while the game is paused.
    const float from = img->alpha();
    engine().tweens()
        .Value(img->gameObject(), from, 1, 1)
        .SetIgnoreTimeScale(true)
        .OnUpdate([img](float a) { img->SetAlpha(a); });
  }
  popin::ScaleIn(CloseBtn, 0.4f, 2.5f);
}

void MenuAdPage::MenuAdClick() {
  PlayButtonSound();
  const std::string link = AdManager::instance ? AdManager::instance->MenuAdLinkTo : std::string();
  engine::Log("MenuAdLink=" + engine::Escaped(link));
  engine().app().OpenURL(link);
  Close();
}

void MenuAdPage::Close() { gameObject()->SetActive(false); }

}  // namespace game
