#pragma once
// The gallery: a fixed set of the game's states, each rendered in a window and saved as DIR/NAME.png
// (`truckgame --gallery DIR`, `./dev gallery DIR`). It is how the game's look is checked by eye and
// where the README's pictures come from.
//
// A state is one line in a list: its name and the steps that reach it, written with the Stage's verbs,
//   {"page-settings", [](Stage& s) { s.Menu().Press("menuPage.SettingsbtnClicked").Wait(1.2); }},
// The steps run headless on the fixed frame time (fast, and the same every run: offline, seed 1, a
// store in memory); then a window renders the state for a moment (Settle) and saves the frame. Each
// list lives beside what it shows (gallery_states_*.cpp) and is named in States().
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

class FrameDriver;

namespace gallery {

class Stage {
 public:
  explicit Stage(engine::Engine& engine);
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // Where a state starts; each opens its scene and runs until its page is up.
  Stage& FirstRun();                                  // the first scene on a first run: the welcome gift
  Stage& Menu();                                      // a returning player on the main menu
  Stage& Scene(const std::string& name);              // one scene on its own, without the first scene
  Stage& Play(int level, int truck = 0);              // a level's play scene, engine off, help read
  Stage& PlayFromMenu(int level, int truck = 0);      // the same, with the first scene's framework around it

  // Steps. A step that cannot be done fails the state (the gallery says why and goes on).
  Stage& Store(const std::string& key, int value);    // before the start: stored progress
  Stage& Press(const std::string& handler, const std::string& arg = {});
  Stage& Key(engine::Key key);
  Stage& Wait(double gameSeconds);
  Stage& Frames(int frames);
  Stage& Until(const std::function<bool()>& done, double gameSeconds, const std::string& what);
  Stage& StartEngine();
  // The autopilot drives the level until `done` (or for `gameSeconds`, when done is empty).
  Stage& Drive(double gameSeconds, const std::function<bool()>& done = {}, const std::string& what = {});
  Stage& Couple();                                    // the autopilot backs onto the trailer and couples it
  Stage& Do(const std::function<void(engine::Engine&)>& step);

  // How the shot is taken.
  Stage& Window(int width, int height);
  Stage& Settle(double gameSeconds);                  // rendered time before the frame is saved (0.3 s)
  // Runs in step 1 of every rendered frame (holding a key, turning the orbit view).
  Stage& EachFrame(std::function<void(engine::Engine&)> step);

  engine::Engine& engine() { return engine_; }
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }
  int width() const { return width_; }
  int height() const { return height_; }
  double settle() const { return settle_; }
  const std::function<void(engine::Engine&)>& eachFrame() const { return eachFrame_; }

 private:
  bool Ok() const { return failure_.empty(); }
  void Fail(const std::string& why);
  void Step();
  void Load(int buildPosition);
  void Load(const std::string& scene);

  engine::Engine& engine_;
  std::unique_ptr<FrameDriver> pilot_;
  int level_ = 1, truck_ = 0;
  std::string failure_;
  int width_ = 1920, height_ = 1080;
  double settle_ = 0.3;
  std::function<void(engine::Engine&)> eachFrame_;
};

struct State {
  std::string name;  // the picture's file name without ".png"; trucks are "truck-NN-..."
  std::function<void(Stage&)> reach;
};

// The lists, each beside what it shows.
std::vector<State> FrontEndStates();
std::vector<State> PlayStates();
std::vector<State> ArtStates();
std::vector<State> ReadmeStates();  // a few of the others, small, for the README
// Every state, in the order the gallery renders them.
std::vector<State> States();

// Readies a fresh engine as every state starts: no network, seed 1, a store in memory, every scene of
// the game and the demo registered, the process's statics (chosen level and truck) reset.
void PrepareEngine(engine::Engine& engine);
// Renders the reached state in a window and saves its frame to file; "" when saved, else why not.
std::string Shoot(Stage& stage, const std::string& file);

// Renders the states whose names contain one of `only` (every state when it is empty) into dir, one
// line each on out; returns 0 when every one was saved, 1 when one failed, 2 when dir cannot be made.
int RunGallery(const std::vector<State>& states, const std::string& dir, const std::vector<std::string>& only,
               std::ostream& out);

}  // namespace gallery
}  // namespace app
