// The first scene (build position 0): every object that lives for the whole run.
#include <string>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_controller.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/callbacks_controller.h"
#include "game/promotion/coins_added_pop_up.h"
#include "game/promotion/exit_pop_up.h"
#include "game/promotion/menu_ad_page.h"
#include "game/promotion/rate_page.h"
#include "game/promotion/share_page.h"
#include "game/promotion/web_view_controller.h"
#include "game/promotion/welcome_gift_page.h"
#include "platform/ad_services.h"
#include "scenes/remote_framework.h"
#include "scenes/page_ui.h"
#include "scenes/promo_scenes.h"
#include "scenes/publisher_settings.h"

namespace scenes {

using namespace page;
using engine::Vec2;

namespace {

// Gives every sound its own child object under one root and hands the resulting source to the
// matching field of the manager. Clips are set by name, and nothing is started here, so this only
// decides what each field will play and whether it repeats.
void BuildSoundManager(engine::Engine& e) {
  auto* root = e.CreateObject("Sound_Manager");
  auto* sm = root->AddComponent<game::Sound_Manager>();
  // Returns the new source so that the caller can store it at once. With a source per sound, the
  // clip, loop flag and volume of one can change without touching another.
  auto add = [&](const char* name, const char* clip, bool loop) {
    auto* s = e.CreateObject(name, root)->AddComponent<engine::AudioSource>();
    s->clip = clip;
    s->loop = loop;
    return s;
  };
  sm->Sound_menu = add("Sound_menu", "menu_music", true);
  sm->Sound_playarea = add("Sound_playarea", "play_music", true);
  // The music sits under the truck, the horn and the indicators, which must be heard over it.
  for (auto* music : {sm->Sound_menu, sm->Sound_playarea}) {
    // Just the two music tracks are flagged and turned down; the other sources keep the
    // component's default volume.
    music->music = true;
    music->volume = 0.4f;
  }
  sm->Sound_Button = add("Sound_Button", "click", false);
  sm->Sound_Fail = add("Sound_Fail", "fail", false);
  sm->Sound_Win = add("Sound_Win", "win", false);
  sm->sound_trailerAttach = add("sound_trailerAttach", "trailer_attach", false);
  // Rain, wipers, reverse and indicator loop, so whatever starts one of them must also stop it,
  // unlike the one-shot clips around them.
  sm->Sound_Rain = add("Sound_Rain", "rain", true);
  sm->sound_Wipers = add("sound_Wipers", "wipers", true);
  sm->sound_Reverse = add("sound_Reverse", "reverse", true);
  // Easily confused with sound_trailerAttach above: the two fields hold separate sources with
  // different clips, so swapping them changes what is heard.
  sm->trailerAttach_Sound = add("trailerAttach_Sound", "trailer_attach2", false);
  sm->horn_sound = add("horn_sound", "horn", false);
  sm->indicator_sound = add("indicator_sound", "indicator", true);
}

// Puts the ad, callback and web view components on a single root object, filling them from the
// publisher settings and the platform's services. The returned manager is needed by
// BuildFirstScene, which hangs the canvas under its object and gives it the loading panel.
game::AdManager* BuildFramework(engine::Engine& e) {
  const auto& pub = Publisher();
  const auto& svc = platform::GetAdServices(e);
  auto* root = e.CreateObject("AdManager");

  auto* ad = root->AddComponent<game::AdManager>();
  ad->Game_Category = pub.category;
  ad->ConfigBaseUrl = pub.configBaseUrl;
  ad->PackageName = pub.packageName;
  ad->ShareUrl = pub.shareUrl;
  ad->YoutubeChannelUrl = pub.youtubeChannelUrl;
  ad->TwitterPageUrl = pub.twitterPageUrl;
  ad->FacebookPageUrl = pub.facebookPageUrl;
  ad->InstagramPageUrl = pub.instagramPageUrl;
  ad->WelcomeGiftReward = pub.welcomeGiftReward;
  ad->RewardToWatchAnotherVideo = pub.rewardToWatchAnotherVideo;
  ad->menuAdDelay = pub.menuAdDelay;
  ad->PopUpDelayTime = pub.popUpDelayTime;
  ad->AdDelay = pub.adDelay;

  auto* ac = root->AddComponent<game::AdController>();
  // The service objects come from the platform while their keys and ids come from the publisher
  // settings, so the numbering must agree on both sides: net2 has to be the service that
  // Net2RewardUnitId belongs to.
  ac->net1 = svc.net1;
  ac->net2 = svc.net2;
  ac->net3 = svc.net3;
  ac->Net1AppKey = pub.net1AppKey;
  ac->Net2InterstitialUnitId = pub.net2InterstitialUnitId;
  ac->Net2RewardUnitId = pub.net2RewardUnitId;
  ac->Net3GameId = pub.net3GameId;
  ac->Net3RewardPlacementId = pub.net3RewardPlacementId;

  root->AddComponent<game::CallbacksController>();

  auto* web = root->AddComponent<game::WebViewController>();
  web->bridge = svc.bridge;
  // The same setting the manager received above, so both components work with one package name.
  web->PackageName = pub.packageName;

  AddRemoteFramework(e, root);

  return ad;
}

// The component is added before its widgets because the button's lambda captures the pointer; the
// widget fields are filled in once the widgets exist. The other page builders follow the same
// pattern.
void BuildWelcomeGift(engine::GameObject* canvas) {
  auto* page = MakeGroup(canvas, "WelcomeGiftPage");
  MakeShade(page);
  auto* gift = page->AddComponent<game::WelcomeGiftPage>();
  page->AddComponent<engine::ModalPage>();  // the gift is claimed, not dismissed
  auto* popup = MakeImage(page, "PopUp", {0, 0}, {1000, 640}, kPanel, "panel")->gameObject();
  MakeText(popup, "Title", "Welcome Gift", {0, 220}, 72, {900, 100}, kAccent);
  // The amount is written into the text once, at build time, from the same setting that
  // BuildFramework gives to the manager as WelcomeGiftReward. Changing one source without the
  // other would make the text promise a different sum.
  gift->Desc = MakeText(popup, "Desc", "A welcome gift of " + std::to_string(Publisher().welcomeGiftReward) +
                                           " coins to start your trucking career!",
                        {0, 60}, 44, {900, 160});
  auto* claim = MakeButton(popup, "ClaimBtn", "Claim", {0, -180}, {380, 120}, kGreen,
                           "WelcomeGiftPage.claimBtnClick", [gift] { gift->claimBtnClick(); });
  gift->PopUp = popup;
  gift->ClaimBtn = claim->gameObject();
}

void BuildCoinsAdded(engine::GameObject* canvas) {
  auto* page = MakeGroup(canvas, "CoinsAddedPopUp");
  MakeShade(page);
  auto* pop = page->AddComponent<game::CoinsAddedPopUp>();
  // The back key takes the same route as the X button, so closing behaves alike either way.
  page->AddComponent<engine::ModalPage>()->onBack = [pop] { pop->Close(); };
  auto* panel = MakeImage(page, "PopUp", {0, 0}, {1000, 640}, kPanel, "panel")->gameObject();
  pop->Desc = MakeText(panel, "Desc", "Congratulations!", {0, 200}, 60, {900, 100}, kAccent);
  // Starts out blank, as the reward line has no fixed wording at build time.
  pop->RewardDesc = MakeText(panel, "RewardDesc", "", {0, 80}, 48, {900, 90});
  MakeButton(panel, "WatchVideoBtn",
             "Watch a video for " + std::to_string(Publisher().rewardToWatchAnotherVideo) + " more coins", {0, -70},
             {760, 120}, kBlue, "CoinsAddedPopUp.WatchVideoClick", [pop] { pop->WatchVideoClick(); });
  auto* close = MakeButton(panel, "CloseBtn", "X", {440, 260}, {110, 110}, kRed, "CoinsAddedPopUp.Close",
                           [pop] { pop->Close(); });
  pop->PopUp = panel;
  pop->CloseBtn = close->gameObject();
}

// Unlike the pop-ups, this page has neither a shade nor a ModalPage, so no back handler is set
// here.
void BuildMenuAd(engine::GameObject* canvas) {
  auto* page = MakeGroup(canvas, "MenuAdPage");
  auto* menuAd = page->AddComponent<game::MenuAdPage>();
  // White with zero alpha: the picture stays invisible until its colour is changed.
  auto* img = MakeImage(page, "MenuAdImg", {0, 0}, {1600, 900}, {1, 1, 1, 0}, "");
  // The picture itself becomes the button, and copying its size makes the whole 1600 by 900 area
  // clickable.
  img->gameObject()->AddComponent<engine::Button>()->size = img->size;
  img->gameObject()->GetComponent<engine::Button>()->Bind("MenuAdPage.MenuAdClick", [menuAd] { menuAd->MenuAdClick(); });
  auto* close = MakeButton(page, "CloseBtn", "X", {760, 410}, {110, 110}, kRed, "MenuAdPage.Close",
                           [menuAd] {
                             game::PlayButtonSound();  // the button's click; Close itself is also a step
                             menuAd->Close();
                           });
  menuAd->MenuAdImg = img;
  menuAd->CloseBtn = close->gameObject();
}

// Builds five tappable stars, each an outline button with a separate filled picture on top, and
// two alternative buttons below them.
void BuildRate(engine::GameObject* canvas) {
  auto* page = MakeGroup(canvas, "RatePage");
  MakeShade(page);
  auto* rate = page->AddComponent<game::RatePage>();
  page->AddComponent<engine::ModalPage>()->onBack = [rate] { rate->Close(); };
  auto* panel = MakeImage(page, "PopUp", {0, 0}, {1100, 700}, kPanel, "panel")->gameObject();
  MakeText(panel, "Title", "Enjoying the game?", {0, 250}, 64, {1000, 100}, kAccent);
  rate->Desc = MakeText(panel, "Desc", "Rate us 5 stars and help us make more levels!", {0, 130}, 42, {1000, 120});
  for (int i = 0; i < 5; ++i) {
    // Centres the row on the panel: i = 0 gives -360, i = 2 gives 0 and i = 4 gives 360. Stars 150
    // wide at steps of 180 leave gaps of 30.
    const float x = -360.0f + 180.0f * i;
    // Names and clicks count from 1 while i counts from 0, so the first star is Star1 and calls
    // StarClick(1). The lambda captures i by value, which keeps each star's own number after the
    // loop moves on.
    const std::string n = std::to_string(i + 1);
    // Each star is a button shaped as a star: an outline until it is filled.
    auto* star = MakeButton(panel, "Star" + n, "", {x, -10}, {150, 150}, engine::style::kTextDim, "RatePage.StarClick",
                            [rate, i] { rate->StarClick(i + 1); }, n);
    auto* outline = star->gameObject()->GetComponent<engine::Image>();
    outline->sprite = engine::style::icon::kStarEmpty;
    outline->cornerRadius = 0;
    auto* fill = MakeImage(panel, "FillStar" + n, {x, -10}, {150, 150}, kAccent, "star");
    // The fill covers its button exactly, so it must let taps through; otherwise a filled star
    // could no longer be tapped to change the rating.
    fill->raycastTarget = false;
    // Pushed in order, so index 0 is the fill of star 1 and index 4 that of star 5.
    rate->FillStars.push_back(fill->gameObject());
  }
  rate->RateBtn = MakeButton(panel, "RateBtn", "Rate", {0, -220}, {380, 120}, kGreen, "RatePage.RateClick",
                             [rate] { rate->RateClick(); })->gameObject();
  // Has the same place and size as the Rate button, so the two are meant to take turns rather than
  // show together.
  rate->ThankYouBtn = MakeButton(panel, "ThankYouBtn", "Thank you", {0, -220}, {380, 120}, kBlue,
                                 "RatePage.ThankYouClick", [rate] { rate->ThankYouClick(); })->gameObject();
  MakeButton(panel, "CloseBtn", "X", {500, 300}, {100, 100}, kRed, "RatePage.Close", [rate] {
    // The click sound belongs to the button alone: the back key calls Close directly and stays
    // silent here.
    game::PlayButtonSound();
    rate->Close();
  });
  rate->PopUp = panel;
}

void BuildShare(engine::GameObject* canvas) {
  auto* page = MakeGroup(canvas, "SharePage");
  MakeShade(page);
  auto* share = page->AddComponent<game::SharePage>();
  page->AddComponent<engine::ModalPage>()->onBack = [share] { share->Close(); };
  auto* panel = MakeImage(page, "PopUp", {0, 0}, {1000, 600}, kPanel, "panel")->gameObject();
  MakeText(panel, "Title", "Share with friends", {0, 200}, 64, {900, 100}, kAccent);
  share->Desc = MakeText(panel, "Desc", "Share the game with your friends and earn coins!", {0, 60}, 42, {900, 120});
  MakeButton(panel, "ShareBtn", "Share", {0, -150}, {380, 120}, kBlue, "SharePage.ShareClick",
             [share] { share->ShareClick(); });
  auto* close = MakeButton(panel, "CloseBtn", "X", {440, 240}, {100, 100}, kRed, "SharePage.Close",
                           [share] {
                             game::PlayButtonSound();
                             share->Close();
                           });
  share->PopUp = panel;
  share->CloseBtn = close->gameObject();
}

// The component sits on the outer holder and the visible prompt on a child group, so the prompt
// can be hidden without switching off the object that runs it.
void BuildExitPopUp(engine::GameObject* canvas) {
  auto* holder = MakeGroup(canvas, "ExitPopUp");
  auto* exit = holder->AddComponent<game::ExitPopUp>();
  auto* root = MakeGroup(holder, "ExitInNoNet");
  root->AddComponent<engine::ModalPage>();  // the back key reaches the prompt itself, which closes it
  MakeShade(root);
  auto* panel = MakeImage(root, "PopUp", {0, 0}, {1000, 560}, kPanel, "panel")->gameObject();
  MakeText(panel, "Title", "Do you really want to exit?", {0, 150}, 56, {900, 100}, kAccent);
  auto* yes = MakeButton(panel, "YesBtn", "Exit", {-220, -120}, {320, 120}, kRed, "ExitPopUp.YesClick",
                         [exit] { exit->YesClick(); });
  auto* no = MakeButton(panel, "NoBtn", "Stay", {220, -120}, {320, 120}, kGreen, "ExitPopUp.NoClick",
                        [exit] { exit->NoClick(); });
  exit->ExitInNoNet = root;
  exit->PopUp = panel;
  exit->YesBtn = yes->gameObject();
  exit->NoBtn = no->gameObject();
}

}  // namespace

// The framework must be built before the canvas, which is created as a child of the manager's
// object.
void BuildFirstScene(engine::Engine& e) {
  BuildSoundManager(e);
  auto* ad = BuildFramework(e);
  // Under the orchestrator's object, so it persists with it; above every scene's own canvas, so the
  // framework's pop-ups open over any page.
  auto* canvas = e.CreateObject("FrameworkCanvas", ad->gameObject());
  canvas->AddComponent<engine::Canvas>()->sortOrder = 100;
  // The order of these calls is also the drawing order within the canvas, later ones on top, so a
  // new page belongs before the loading panel unless it should cover it.
  BuildMenuAd(canvas);
  BuildRate(canvas);
  BuildShare(canvas);
  BuildCoinsAdded(canvas);
  BuildWelcomeGift(canvas);
  // Drawn over the pop-ups it waits with; only the exit prompt goes above it.
  ad->Loading = MakeLoadingPanel(canvas, "Loading");
  BuildExitPopUp(canvas);
}

}  // namespace scenes
