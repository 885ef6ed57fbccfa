// Promotional elements placed in the game's own scenes: the rate button, the social panel, the
// level-complete more-games strip, the rewarded-video button, the more-games page, the social links and
// the game-services buttons.
#include <string>

#include "engine/engine.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/fb_like_handler.h"
#include "game/promotion/fb_share_handler.h"
#include "game/promotion/instagram_follow_handler.h"
#include "game/promotion/lc_more_games.h"
#include "game/promotion/lc_more_games_slot.h"
#include "game/promotion/rate_btn_handler.h"
#include "game/promotion/social_btns_controller.h"
#include "game/promotion/twitter_follow_handler.h"
#include "game/promotion/youtube_subscribe_handler.h"
#include "game/services/show_ach_handler.h"
#include "game/services/show_lb_handler.h"
#include "scenes/page_ui.h"
#include "scenes/promo_scenes.h"
#include "scenes/publisher_settings.h"

namespace scenes {

using namespace page;
using engine::Vec2;

namespace {
// Promoted games the strip can hold (the configuration lists at most ten images).
constexpr int kMaxPromotedGames = 10;
}  // namespace

engine::GameObject* AddRateButton(engine::GameObject* parent, Vec2 pos) {
  // No click function is passed, so the button's behaviour is left to the RateBtnHandler added to
  // the same object on the next line.
  auto* btn = MakeButton(parent, "RateBtn", "Rate us", pos, {260, 110}, kAccent, "RateBtnHandler.RateClicked", nullptr);
  btn->gameObject()->AddComponent<game::RateBtnHandler>();
  return btn->gameObject();
}

// Builds the panel in three stages while it is inactive: the controller with its coin amounts,
// then the four buttons with their coin texts, then the controller's pointers to them. Activation
// comes last, so nothing that runs on enabling can meet a half-filled controller.
engine::GameObject* AddSocialPanel(engine::GameObject* parent, Vec2 pos) {
  const auto& pub = Publisher();
  auto* panel = MakeGroup(parent, "SocialBtns", pos);
  // Built inactive: the panel opens as soon as it is enabled, which needs its settings in place.
  panel->SetActive(false);
  auto* social = panel->AddComponent<game::SocialBtnsController>();
  social->FBRewardCoins = pub.facebookRewardCoins;
  social->YoutubeRewardCoins = pub.youtubeRewardCoins;
  social->TwitterRewardCoins = pub.twitterRewardCoins;
  social->InstagramRewardCoins = pub.instagramRewardCoins;
  struct Net {
    const char* name;
    const char* caption;
    const char* handler;
    engine::Color color;
  };
  // The order here is a contract: index 0 is Facebook, 1 YouTube, 2 Twitter and 3 Instagram, both
  // in the click function and in the assignments after the loop. Moving a row without changing
  // those two places would pair a caption with another network's action.
  const Net nets[4] = {{"FacebookBtn", "Like", "SocialBtnsController.FacebookBtnClick", {0.23f, 0.35f, 0.6f, 1}},
                       {"YoutubeBtn", "Subscribe", "SocialBtnsController.YoutubeBtnClick", {0.8f, 0.1f, 0.1f, 1}},
                       {"TwitterBtn", "Follow", "SocialBtnsController.TwitterBtnClick", {0.1f, 0.6f, 0.9f, 1}},
                       {"InstagramBtn", "Follow", "SocialBtnsController.InstagramBtnClick", {0.75f, 0.2f, 0.55f, 1}}};
  engine::GameObject* btns[4];
  engine::Text* texts[4];
  for (int i = 0; i < 4; ++i) {
    // All four buttons share the position {0, 0}, as the panel offers one at a time. The click
    // function captures i by value, so each button keeps its own index after the loop has ended; a
    // reference would dangle.
    auto* b = MakeButton(panel, nets[i].name, nets[i].caption, {0, 0}, {300, 110}, nets[i].color, nets[i].handler,
                         [social, i] {
                           if (i == 0) social->FacebookBtnClick();
                           if (i == 1) social->YoutubeBtnClick();
                           if (i == 2) social->TwitterBtnClick();
                           if (i == 3) social->InstagramBtnClick();
                         });
    // The coin text is a child of its button, 80 below its centre, so it is shown and hidden
    // together with the button. It starts empty.
    texts[i] = MakeText(b->gameObject(), "CoinsTxt", "", {0, -80}, 36, {300, 50}, kAccent);
    btns[i] = b->gameObject();
  }
  // Hands the loop's results to the controller by the same indices as the table: btns[2] and
  // texts[2], for example, both belong to Twitter.
  social->FacebookBtn = btns[0];
  social->YoutubeBtn = btns[1];
  social->TwitterBtn = btns[2];
  social->InstagramBtn = btns[3];
  social->FBCoinsTxt = texts[0];
  social->YoutubeCoinsTxt = texts[1];
  social->TwitterCoinsTxt = texts[2];
  social->InstagramCoinsTxt = texts[3];
  panel->SetActive(true);
  return panel;
}

// The slot is an outer holder and the strip a child inside it. Switching the slot off holds back
// the whole subtree while the buttons are made, and the slot, not the strip, is what the caller
// receives.
engine::GameObject* AddLCMoreGamesStrip(engine::GameObject* parent, Vec2 pos) {
  auto* slot = MakeGroup(parent, "MoreGamesSlot", pos);
  slot->SetActive(false);  // the strip takes its images when created: its buttons must exist by then
  slot->AddComponent<game::LCMoreGamesSlot>();
  auto* stripObj = MakeGroup(slot, "LCMoreGames");
  auto* strip = stripObj->AddComponent<game::LCMoreGames>();
  MakeText(stripObj, "Title", "More games", {0, 150}, 40, {400, 60}, kAccent);
  // Makes a button for each possible game, MG0 to MG9, whatever number the configuration really
  // lists. Raising the limit needs only the constant changed here.
  for (int i = 0; i < kMaxPromotedGames; ++i) {
    // The same i names the button, is the argument of MGBtnClick and is the button's position in
    // MGList. Button MG3 therefore calls MGBtnClick(3) and sits at MGList[3]; the three must stay
    // in step.
    auto* b = MakeButton(stripObj, "MG" + std::to_string(i), "", {0, 0}, {240, 240}, kGrey, "LCMoreGames.MGBtnClick",
                         [strip, i] { strip->MGBtnClick(i); }, std::to_string(i));
    strip->MGList.push_back(b->gameObject());
  }
  slot->SetActive(true);
  return slot;
}

engine::GameObject* AddFreeCoinsButton(engine::GameObject* parent, Vec2 pos) {
  // Read once, when the scene is built, and used for both the caption and the payment. With 250
  // coins the button reads "Video +250" and its click asks for 250, so the promise and the reward
  // can't drift apart.
  const int coins = Publisher().videoRewardCoins;
  auto* b = MakeButton(parent, "FreeCoinsBtn", "Video +" + std::to_string(coins), pos, {280, 90}, kGreen,
                       "AdManager.ShowRewardVideo", [coins] {
                         game::PlayButtonSound();
                         // The manager is looked up at each click, not captured at build time. In
                         // a scene opened without the framework it is null, and the click then
                         // does no more than play the sound.
                         if (auto* ad = game::AdManager::instance)
                           ad->ShowRewardVideo(coins, game::AdManager::RewardType::Coins);
                       });
  return b->gameObject();
}

engine::GameObject* AddMoreGamesButton(engine::GameObject* parent, Vec2 pos) {
  auto* b = MakeButton(parent, "MoreGamesBtn", "More games", pos, {360, 100}, kGrey, "AdManager.ShowMoreGames", [] {
    game::PlayButtonSound();
    // As with the video button, a missing manager leaves just the click sound.
    if (auto* ad = game::AdManager::instance) ad->ShowMoreGames();
  });
  return b->gameObject();
}

engine::GameObject* AddSocialLinks(engine::GameObject* parent, Vec2 pos) {
  auto* row = MakeGroup(parent, "SocialLinks", pos);
  row->SetActive(false);  // each handler binds its button when created
  const float w = 150, step = 160;
  // Five buttons 160 apart are centred on the row: x runs -320, -160, 0, 160, 320. With a width of
  // 150 this leaves gaps of 10. Adding a sixth link means moving this start to keep the row
  // centred.
  float x = -2 * step;
  // Captures by reference because each call moves x on for the next one, so the order of the calls
  // below is the order from left to right. It is used only inside this function, so the references
  // stay valid.
  auto add = [&](const char* name, const char* caption, engine::Color color) {
    auto* b = MakeButton(row, name, caption, {x, 0}, {w, 70}, color, "", nullptr);
    x += step;
    return b->gameObject();
  };
  add("LikeBtn", "Like", {0.23f, 0.35f, 0.6f, 1})->AddComponent<game::FBLikeHandler>();
  add("ShareBtn", "Share", {0.23f, 0.35f, 0.6f, 1})->AddComponent<game::FBShareHandler>();
  add("YoutubeBtn", "YouTube", {0.8f, 0.1f, 0.1f, 1})->AddComponent<game::YoutubeSubscribeHandler>();
  add("TwitterBtn", "Twitter", {0.1f, 0.6f, 0.9f, 1})->AddComponent<game::TwitterFollowHandler>();
  add("InstagramBtn", "Instagram", {0.75f, 0.2f, 0.55f, 1})->AddComponent<game::InstagramFollowHandler>();
  // Switched on only when each button has its handler, so the handlers are created with their
  // buttons already in place.
  row->SetActive(true);
  return row;
}

// The parameter apart is the distance between the two centres, not the gap. With 400 the buttons
// lie at -200 and 200 and, being 320 wide, leave 80 between them; below 320 they would overlap.
engine::GameObject* AddGameServicesButtons(engine::GameObject* parent, Vec2 pos, float apart) {
  auto* group = MakeGroup(parent, "GameServicesBtns", pos);
  MakeButton(group, "AchievementsBtn", "Achievements", {-apart / 2, 0}, {320, 110}, kGrey, "", nullptr)
      ->gameObject()
      ->AddComponent<game::ShowAchHandler>();
  MakeButton(group, "LeaderboardBtn", "Leaderboard", {apart / 2, 0}, {320, 110}, kGrey, "", nullptr)
      ->gameObject()
      ->AddComponent<game::ShowLBHandler>();
  return group;
}

}  // namespace scenes
