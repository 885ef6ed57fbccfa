// The back key's exit prompt and the native bridge: web pages, messages back, addresses opened.
#include <string>
#include <vector>

#include "engine/input.h"
#include "game/promotion/exit_pop_up.h"
#include "game/promotion/web_view_controller.h"
#include "promo_fixture.h"

namespace promo_test {
namespace {

using WebView = platform::NativeBridgeHost::WebView;

// Drives the back key and the native bridge on a booted first scene, then compares what the player
// would see with what the bridge recorded. A key tap or bridge message is followed by one frame
// before its effect is checked. Reachability, the exit link and an already open web page decide
// whether a press shows a page, hides one or toggles the app's own pop-up, so the tests set these
// up before pressing.
class ExitTest : public PromoTest {
 protected:
  // The base set-up must run first: it gives the engine its store, fakes and scene list. BootQuiet
  // then builds the scene whose objects the accessors below dereference without a null check.
  void SetUp() override {
    PromoTest::SetUp();
    BootQuiet();
  }
  void Back() {
    engine.input().TapKey(engine::Key::Back);
    Frame();
  }
  game::ExitPopUp& exit() { return *game::ExitPopUp::instance; }
  game::WebViewController& web() { return *game::WebViewController::instance; }
  bool PopUpShown() { return exit().ExitInNoNet->activeInHierarchy(); }
};

TEST_F(ExitTest, OfflineBackOpensThenClosesTheOwnPopUp) {
  SetOnline(false);
  ad().ExitLink = "https://exit.example/page";  // ignored offline
  EXPECT_FALSE(PopUpShown());
  Back();
  EXPECT_TRUE(PopUpShown());
  EXPECT_TRUE(exit().isNativeExtiOpened);
  EXPECT_EQ(exit().YesBtn->localScale().x, 0) << "the buttons pop in after the panel";
  Run(0.45);
  EXPECT_GT(exit().YesBtn->localScale().x, 0);
  EXPECT_EQ(exit().NoBtn->localScale().x, 0) << "stay pops in 0.1 s after exit";
  Back();
  EXPECT_FALSE(PopUpShown());
  EXPECT_EQ(bridge->CallCount("showExitView"), 0);
}

TEST_F(ExitTest, OnlineWithAnExitPageTheBackKeyTogglesTheWebPage) {
  ad().ExitLink = "https://exit.example/page";
  Back();
  EXPECT_TRUE(web().showExitView);
  EXPECT_EQ(bridge->webView(), WebView::Exit);
  EXPECT_EQ(bridge->webViewAddress(), "https://exit.example/page");
  ASSERT_EQ(bridge->calls().back().method, "showExitView");
  EXPECT_EQ(bridge->calls().back().args, (std::vector<std::string>{"https://exit.example/page", ad().PackageName}));
  Back();
  EXPECT_FALSE(web().showExitView);
  EXPECT_EQ(bridge->calls().back().method, "hideWebView");
  EXPECT_EQ(bridge->webView(), WebView::None);
  EXPECT_FALSE(PopUpShown()) << "the app's own pop-up never shows";
}

TEST_F(ExitTest, BackWithTheMoreGamesPageOpenOnlyHidesIt) {
  ad().ExitLink = "https://exit.example/page";
  // Both links are set so that the press has a choice: hiding the open page must win, and the zero
  // count of showExitView proves that the same press did not go on to the exit page.
  ad().MgLink = "https://more.example/games";
  ad().ShowMoreGames();
  EXPECT_TRUE(web().showWebView);
  EXPECT_EQ(bridge->webView(), WebView::MoreGames);
  Back();
  EXPECT_FALSE(web().showWebView);
  EXPECT_EQ(bridge->CallCount("showExitView"), 0);
  EXPECT_EQ(bridge->webView(), WebView::None);
}

TEST_F(ExitTest, OnlineWithoutAnExitPageTheOwnPopUpToggles) {
  Back();
  EXPECT_TRUE(PopUpShown());
  Back();
  EXPECT_FALSE(PopUpShown());
  // This third press reopens the pop-up so that NoClick has something to close. YesClick is then
  // called directly and requests the quit even though the pop-up is hidden.
  Back();
  exit().NoClick();
  EXPECT_FALSE(PopUpShown());
  exit().YesClick();
  EXPECT_TRUE(engine.app().quitRequested());
}

TEST_F(ExitTest, MessagesFromTheNativeSide) {
  ad().ExitLink = "https://exit.example/page";
  Back();
  // The player closes the page on the native side.
  bridge->CloseWebViewClick();
  Frame();
  EXPECT_TRUE(log.Contains("appHideWebView"));
  EXPECT_FALSE(web().showExitView);
  // The native close has cleared showExitView, so this press takes the showing branch; with a
  // stale flag it would be spent on hiding a page that is already gone.
  Back();
  EXPECT_TRUE(web().showExitView) << "the next press shows the page again";

  bridge->SendMessage("OpenLink", "com.other.game");
  Frame();
  EXPECT_TRUE(log.Contains("---------- OpenLink=com.other.game"));
  EXPECT_EQ(engine.app().openedUrls().back(), "market://details?id=com.other.game");

  // A package id that would make a malformed address is refused by the opener and logged.
  const size_t opened = engine.app().openedUrls().size();
  // The space and line break in the id make the address malformed. Comparing with the count taken
  // just before shows that nothing was opened, whatever earlier messages had added.
  bridge->SendMessage("OpenLink", "bad id\nrm -rf");
  Frame();
  EXPECT_EQ(engine.app().openedUrls().size(), opened);
  EXPECT_TRUE(log.Contains("Refused to open the address"));

  bridge->ExitClick();
  Frame();
  EXPECT_TRUE(log.Contains("----------ExitApp---"));
  EXPECT_TRUE(engine.app().quitRequested());
}

TEST_F(ExitTest, BridgeCallsByTheirNativeNames) {
  // The front entry is the oldest recorded call, so SetToastObj has to reach the bridge during
  // boot before any other call.
  EXPECT_EQ(bridge->calls().front().method, "SetToastObj");
  ad().ExitLink = "https://exit.example/e";
  ad().MgLink = "https://more.example/m";
  web().LoadDummyUrls();
  EXPECT_EQ(bridge->preloadedExit(), "https://exit.example/e");
  EXPECT_EQ(bridge->preloadedMoreGames(), "https://more.example/m");
  ad().ShareIT();
  EXPECT_EQ(bridge->calls().back().method, "shareIt");
  EXPECT_EQ(bridge->calls().back().args, std::vector<std::string>{"2"});
  ad().FacebookShare(0);
  EXPECT_EQ(bridge->calls().back().method, "FBShare");
  EXPECT_EQ(bridge->calls().back().args, std::vector<std::string>{ad().ShareUrl});
}

}  // namespace
}  // namespace promo_test
