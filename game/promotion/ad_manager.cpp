#include "game/promotion/ad_manager.h"

#include <string>

#include "engine/log.h"

namespace game {

AdManager* AdManager::instance = nullptr;

void AdManager::OnCreate() { instance = this; }
void AdManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AdManager::RunActions(PageType pageType, int LvlNo, int score) {
  engine::Log("----- RunActions pageType=" + std::to_string(int(pageType)) + " LvlNo=" + std::to_string(LvlNo) +
              " score=" + std::to_string(score));
}

void ReportPage(PageType pageType, int LvlNo, int score) {
  if (AdManager::instance) AdManager::instance->RunActions(pageType, LvlNo, score);
}

}  // namespace game
