/*
 * Shows one of four follow buttons at a time and moves a position in Prefs on with each showing,
 * so that the offers take turns from one opening to the next. Open fills in the reward texts and
 * picks a button; a click passes that button's reward to AdManager and picks again. The used flags
 * also live in Prefs and are only read here.
 */
#include "game/promotion/social_btns_controller.h"

#include <string>

#include "engine/store.h"
#include "engine/ui.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_manager.h"

namespace game {

SocialBtnsController* SocialBtnsController::instance = nullptr;

namespace {
// Indexed by BtnType, so the order must match btns in GetBtnDisplay.
const char* const kUsedKeys[4] = {keys::kFacebookUsed, keys::kYoutubeUsed, keys::kTwitterUsed, keys::kInstagramUsed};
bool Used(int i) { return engine::Prefs::GetString(kUsedKeys[i], "false") != "false"; }
}  // namespace

void SocialBtnsController::OnCreate() { instance = this; }

void SocialBtnsController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SocialBtnsController::OnEnable() { Open(); }

void SocialBtnsController::Open() {
  gameObject()->SetActive(true);
  if (FBCoinsTxt) FBCoinsTxt->text = std::to_string(FBRewardCoins);
  if (YoutubeCoinsTxt) YoutubeCoinsTxt->text = std::to_string(YoutubeRewardCoins);
  if (TwitterCoinsTxt) TwitterCoinsTxt->text = std::to_string(TwitterRewardCoins);
  if (InstagramCoinsTxt) InstagramCoinsTxt->text = std::to_string(InstagramRewardCoins);
  BtnType = engine::Prefs::GetInt(keys::kScocialBtnType, 0);
  hideAllBtns();
  GetBtnDisplay();
}

void SocialBtnsController::hideAllBtns() {
  for (auto* b : {FacebookBtn, YoutubeBtn, TwitterBtn, InstagramBtn})
    if (b) b->SetActive(false);
}

void SocialBtnsController::GetBtnDisplay() {
  engine::GameObject* const btns[4] = {FacebookBtn, YoutubeBtn, TwitterBtn, InstagramBtn};
  // At most one pass over the four positions plus the wrap of a stored 4 (or any stray value).
  for (int guard = 0; guard < 8; ++guard) {
    hideAllBtns();
    IsFoundPossibility = false;
    // With all four used, every button stays hidden and IsFoundPossibility stays false.
    if (Used(0) && Used(1) && Used(2) && Used(3)) return;
    BtnType = engine::Prefs::GetInt(keys::kScocialBtnType, 0);
    if (BtnType >= 0 && BtnType <= 3 && !Used(BtnType)) {
      if (btns[BtnType]) btns[BtnType]->SetActive(true);
      IsFoundPossibility = true;
      // Stores the position after the one shown. Showing 3 stores 4, which the next call wraps to
      // 0.
      engine::Prefs::SetInt(keys::kScocialBtnType, BtnType + 1);
      return;
    }
    // A used or out-of-range position moves on. With 0 and 1 used and 0 stored, the loop stores 1,
    // then 2, and shows button 2.
    int next = BtnType + 1;
    if (next >= 4 || next < 0) next = 0;
    engine::Prefs::SetInt(keys::kScocialBtnType, next);
  }
}

void SocialBtnsController::FacebookBtnClick() {
  PlayButtonSound();
  if (AdManager::instance) AdManager::instance->FBLike(FBRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::YoutubeBtnClick() {
  PlayButtonSound();
  if (AdManager::instance) AdManager::instance->YoutubeSubscribe(YoutubeRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::TwitterBtnClick() {
  PlayButtonSound();
  if (AdManager::instance) AdManager::instance->TwitterFollow(TwitterRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::InstagramBtnClick() {
  PlayButtonSound();
  if (AdManager::instance) AdManager::instance->InstagramFollow(InstagramRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::Close() { gameObject()->SetActive(false); }

}  // namespace game
