// The native bridge host: web pages as overlays with the address and a browser button, toasts, shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "platform/ad_services.h"
#include "platform/native_bridge_host.h"

namespace {

// Keeps what the app would have opened or copied, so no browser or system clipboard is touched.
class RecordingBackend : public engine::AppBackend {
 public:
  void OpenURL(const std::string& url) override { opened.push_back(url); }
  void CopyToClipboard(const std::string& text) override { clipboard = text; }
  std::vector<std::string> opened;
  std::string clipboard;
};

class BridgeHostTest : public ::testing::Test {
 protected:
  // The host goes into the bridge slot, and its messages are delivered by the engine's frames.
  // They are noted as name:argument, so a message with an empty argument ends in a colon.
  void SetUp() override {
    engine.app().SetBackend(backend);
    host->SetMessageHandler([this](const std::string& m, const std::string& a) { messages.push_back(m + ":" + a); });
    platform::InstallAdServices(engine, {nullptr, nullptr, nullptr, host});
  }
  void Frame() { engine.Frame(1.0 / 60); }
  // Call it only while a web page is open: it looks below webViewRoot() and takes the root and the
  // button to be there.
  engine::Button* Btn(const char* name) {
    return host->webViewRoot()->Find(name)->GetComponent<engine::Button>();
  }
  // Declared before host, which is built from it, so the engine is constructed first and destroyed
  // after it.
  engine::Engine engine;
  std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
  std::shared_ptr<platform::NativeBridgeHost> host = std::make_shared<platform::NativeBridgeHost>(engine);
  std::vector<std::string> messages;
};

TEST_F(BridgeHostTest, MoreGamesPageShowsItsAddressOpensItAndSaysWhenClosed) {
  host->CallStatic("showMoreGamesView", {"https://more.example/g?a=1&b=2", "com.pkg"});
  ASSERT_NE(host->webViewRoot(), nullptr);
  EXPECT_EQ(host->webViewRoot()->Find("Address")->GetComponent<engine::Text>()->text, "https://more.example/g?a=1&b=2");
  Btn("OpenBtn")->Press();
  EXPECT_EQ(backend->opened, std::vector<std::string>{"https://more.example/g?a=1&b=2"});
  Btn("CloseBtn")->Press();
  // The page is gone at once; the message about it comes with the next frame.
  EXPECT_EQ(host->webView(), platform::NativeBridgeHost::WebView::None);
  EXPECT_TRUE(messages.empty()) << "messages arrive at the pump";
  Frame();
  EXPECT_EQ(messages, std::vector<std::string>{"appHideWebView:"});
}

// A megabyte of address took minutes to lay out: the page shows one line of it, and opens all of it.
TEST_F(BridgeHostTest, ALongAddressShowsAsOneLineOfIt) {
  const std::string address = "https://more.example/" + std::string(1'000'000, 'a');
  host->CallStatic("showExitView", {address, "com.pkg"});
  const std::string shown = host->webViewRoot()->Find("Address")->GetComponent<engine::Text>()->text;
  // The address is 1,000,021 bytes long. The page shows the first 89, which are the 21 up to the
  // slash and 68 letters, and then one ellipsis character, 90 characters in all. The button still
  // opens the full text.
  EXPECT_EQ(shown, address.substr(0, 89) + "\xE2\x80\xA6");
  Btn("OpenBtn")->Press();
  EXPECT_EQ(backend->opened, std::vector<std::string>{address});
}

TEST_F(BridgeHostTest, ExitPageSendsExitAppAndRefusesNonWebAddresses) {
  engine::LogCapture log;
  // A file address still gets its page; it is refused when the button is pressed, and nothing
  // reaches the backend.
  host->CallStatic("showExitView", {"file:///etc/passwd", "com.pkg"});
  Btn("OpenBtn")->Press();
  EXPECT_TRUE(backend->opened.empty());
  EXPECT_TRUE(log.Contains("Refused to open the address"));
  Btn("ExitBtn")->Press();
  Frame();
  EXPECT_EQ(messages, std::vector<std::string>{"ExitApp:"});
}

TEST_F(BridgeHostTest, SharesCopyTheLinkAndToastAndUnknownCallsAreLogged) {
  engine::LogCapture log;
  host->shareLink = "https://bit.ly/x";
  host->CallStatic("FBShare", {"https://share.example/s"});
  EXPECT_EQ(backend->clipboard, "https://share.example/s");
  // shareIt copies the host's shareLink and not its argument, whereas FBShare above copies what it
  // is given.
  host->CallStatic("shareIt", {"2"});
  EXPECT_EQ(backend->clipboard, "https://bit.ly/x");
  // toasts() keeps past messages too, so both shares are listed although their texts are the same.
  EXPECT_EQ(host->toasts(), (std::vector<std::string>{"Link copied to the clipboard", "Link copied to the clipboard"}));
  host->CallStatic("ShowToastMessage", {"hello"});
  EXPECT_EQ(host->toasts().back(), "hello");
  Frame();  // the earlier toasts' overlays are freed at the end of the frame
  ASSERT_NE(engine.FindObject("NativeToast"), nullptr);
  EXPECT_EQ(engine.FindObject("NativeToast")->Find("Message")->GetComponent<engine::Text>()->text, "hello");
  // 200 frames are about 3.3 seconds, longer than a toast stays.
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(engine.FindObject("NativeToast"), nullptr) << "toasts go away by themselves";
  host->CallStatic("launchRockets", {});
  EXPECT_TRUE(log.Contains("Native bridge: no method \"launchRockets\""));
}

}  // namespace
