/*
 * Polls the back key and chooses between the app's own exit pop-up and the web controller.
 * isNativeExtiOpened remembers whether the own pop-up is up, so a second press closes it; it
 * changes only in OpenExitPopUp and CloseExitPopUp, which keeps it in step with the visible root.
 */
#include "game/promotion/exit_pop_up.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/pop_in.h"
#include "game/promotion/web_view_controller.h"

namespace game {

ExitPopUp* ExitPopUp::instance = nullptr;

void ExitPopUp::OnCreate() {
  instance = this;
  // Only the pop-up's root is hidden, not this component's own object, because Update has to keep
  // polling the key.
  if (ExitInNoNet) ExitInNoNet->SetActive(false);
}

void ExitPopUp::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ExitPopUp::Update() {
  if (engine().input().GetKeyDown(engine::Key::Back)) BackPressed();
}

void ExitPopUp::BackPressed() {
  auto* ad = AdManager::instance;
  auto* web = WebViewController::instance;
  const bool online = ad && ad->isWifi_OR_Data_Availble();
  // An open web page counts even when offline, so with an ExitLink set the key press still reaches
  // the web controller.
  const bool webShowing = web && (web->showWebView || web->showExitView);
  if (online || webShowing) {
    if (isNativeExtiOpened)
      CloseExitPopUp();
    else if (ad && !ad->ExitLink.empty() && web)
      web->BackPressedAction();
    else
      OpenExitPopUp();
  } else if (isNativeExtiOpened) {
    CloseExitPopUp();
  } else {
    OpenExitPopUp();
  }
}

void ExitPopUp::OpenExitPopUp() {
  if (ExitInNoNet) ExitInNoNet->SetActive(true);
  popin::DropIn(PopUp);
  popin::ScaleIn(YesBtn, 0.5f, 0.4f);
  popin::ScaleIn(NoBtn, 0.5f, 0.5f);
  isNativeExtiOpened = true;
}

void ExitPopUp::CloseExitPopUp() {
  if (ExitInNoNet) ExitInNoNet->SetActive(false);
  isNativeExtiOpened = false;
}

void ExitPopUp::YesClick() {
  PlayButtonSound();
  engine().app().Quit();
}

void ExitPopUp::NoClick() {
  PlayButtonSound();
  CloseExitPopUp();
}

}  // namespace game
