#pragma once
// Application services: open a web address, quit, vibrate, network reachability, full screen.
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// What a platform provides (desktop: xdg-open, SDL window). The default does nothing but record.
class AppBackend {
 public:
  virtual ~AppBackend() = default;
  // Called only with an address that passed IsOpenableUrl.
  virtual void OpenURL(const std::string& url) {}
  virtual void Quit() {}
  virtual void Vibrate() {}
  virtual NetworkReachability reachability() { return NetworkReachability::NotReachable; }
  virtual void SetFullScreen(bool on) {}
  virtual void CopyToClipboard(const std::string& text) {}
  // Opens the desktop's controls page (keys and steering); headless there is none.
  virtual void ShowControls() {}
  // The windowed size, in window pixels (kept to what the display can show).
  virtual void SetWindowSize(int width, int height) {}
};

// The player's window choices, kept in the store across launches (integers): full screen 1 or 0, and
// the windowed size. Missing: a window of the default size.
inline constexpr const char* kWindowFullScreenKey = "WindowFullScreen";
inline constexpr const char* kWindowWidthKey = "WindowWidth";
inline constexpr const char* kWindowHeightKey = "WindowHeight";

// True for http://, https:// and market:// addresses with no blank or control characters.
bool IsOpenableUrl(const std::string& url);

class Application {
 public:
  Application();
  // Opens the address through the backend; a refused address is logged and false returned.
  bool OpenURL(const std::string& url);
  void Quit();
  bool quitRequested() const { return quit_; }
  void Vibrate();
  int vibrations() const { return vibrations_; }
  // Settable in tests; otherwise asks the backend.
  NetworkReachability internetReachability();
  void SetReachabilityOverride(NetworkReachability r) { override_ = true; reach_ = r; }
  void ClearReachabilityOverride() { override_ = false; }
  bool fullScreen() const { return fullScreen_; }
  void SetFullScreen(bool on);
  void CopyToClipboard(const std::string& text);
  void ShowControls() { backend_->ShowControls(); }
  // The window's size when not full screen (what the player picked, or the window's own).
  void SetWindowSize(int width, int height);
  // The platform tells the window's size as it opened, without resizing it.
  void NoteWindowSize(int width, int height) {
    if (width > 0 && height > 0) windowWidth_ = width, windowHeight_ = height;
  }
  int windowWidth() const { return windowWidth_; }
  int windowHeight() const { return windowHeight_; }
  // A touch screen is attached (the desktop tells; headless there is none).
  bool touchScreen() const { return touchScreen_; }
  void SetTouchScreen(bool on) { touchScreen_ = on; }
  const std::vector<std::string>& openedUrls() const { return opened_; }
  void SetBackend(std::shared_ptr<AppBackend> b) { backend_ = std::move(b); }
  AppBackend& backend() { return *backend_; }
  // The backend itself, so a platform can wrap it and hand on what it does not do.
  std::shared_ptr<AppBackend> backendPtr() const { return backend_; }

 private:
  std::shared_ptr<AppBackend> backend_;
  bool quit_ = false;
  int vibrations_ = 0;
  bool override_ = false;
  NetworkReachability reach_ = NetworkReachability::NotReachable;
  bool fullScreen_ = false;
  bool touchScreen_ = false;
  int windowWidth_ = 1280, windowHeight_ = 720;
  std::vector<std::string> opened_;
};

}  // namespace engine
