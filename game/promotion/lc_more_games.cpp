#include "game/promotion/lc_more_games.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_manager.h"

namespace game {

LCMoreGames* LCMoreGames::instance = nullptr;

void LCMoreGames::OnCreate() {
  instance = this;
  IsCreatedMGList = false;
  gameObject()->SetActive(false);
  // The strip lives on the level-complete page, which is built again at every visit: when every image
  // arrived before this visit, take them now rather than waiting for a call that already happened.
  auto* ad = AdManager::instance;
  if (ad && !ad->MgImgList.empty() &&
      std::all_of(ad->MgImgList.begin(), ad->MgImgList.end(), [](const PromoImagePtr& p) { return bool(p); }))
    CreateMGList(int(ad->MgImgList.size()));
}

void LCMoreGames::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LCMoreGames::CreateMGList(int count) {
  MgListCount = count;
  IsCreatedMGList = true;
  if (!AdManager::instance) return;
  const auto& imgs = AdManager::instance->MgImgList;
  for (size_t i = 0; i < imgs.size() && i < MGList.size(); ++i) {
    if (!imgs[i] || !MGList[i]) continue;
    if (auto* img = MGList[i]->GetComponent<engine::Image>()) {
      img->sprite = imgs[i]->name;
      img->color = engine::Color{1, 1, 1, 1};  // the publisher's artwork in its own colours, not the button's
    }
  }
}

void LCMoreGames::Open() {
  if (!AdManager::instance || AdManager::instance->MgImgList.empty()) return;
  gameObject()->SetActive(true);
  for (auto* o : MGList)
    if (o) o->SetActive(false);
  SetMGList();
}

void LCMoreGames::SetMGList() {
  if (MGList.empty()) return;
  const int last = engine::Prefs::GetInt(keys::kLastShownMGIndex, -1);
  int next = last + 1 < MgListCount ? last + 1 : 0;
  if (next < 0) next = 0;
  // A count larger than the scene's buttons never points past them.
  if (next >= int(MGList.size())) next = 0;
  if (MGList[next]) MGList[next]->SetActive(true);
  engine::Prefs::SetInt(keys::kLastShownMGIndex, next);
}

void LCMoreGames::MGBtnClick(int position) {
  PlayButtonSound();
  if (!AdManager::instance) return;
  const auto& links = AdManager::instance->MgLinkToList;
  if (position >= 0 && position < int(links.size())) engine().app().OpenURL(links[position]);
}

void LCMoreGames::Close() { gameObject()->SetActive(false); }

}  // namespace game
