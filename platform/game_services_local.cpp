// Desktop game services kept in the store, with the leaderboard and achievements drawn as pages.
#include <algorithm>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "platform/game_services.h"

namespace platform {
namespace {

// Sign-in and reports are queued and do their work in Poll, in the order they were called. A
// report made right after Authenticate therefore already sees the result of that sign-in, even in
// the same frame. The two screens open at once and show what the store holds at that moment.
class LocalGameServices : public GameServicesBase {
 public:
  explicit LocalGameServices(engine::Engine& engine) : engine_(engine) {}

  void Initialize(const GameServicesConfig& c) override { config_ = c; }
  void SetDefaultLeaderboard(const std::string& id) override { defaultLeaderboard_ = id; }
  bool IsAuthenticated() const override { return authenticated_; }

  void Authenticate(bool silent, SuccessCallback done) override {
    Later([this, silent, done = std::move(done)] {
      auto& store = engine_.store();
      bool known = store.HasKey(kLocalPlayerKey);
      // The desktop has no account screen: an interactive sign-in makes the local profile.
      if (!silent && !known) {
        const char* user = std::getenv("USER");
        // A missing or empty USER gives the name "Player".
        store.SetString(kLocalPlayerKey, user && *user ? user : "Player");
        known = true;
      }
      authenticated_ = known;
      if (config_.debugLog) engine::Log(std::string("Game services: sign-in ") + (known ? "succeeded" : "failed"));
      if (done) done(known);
    });
  }

  void ReportProgress(const std::string& id, double percent, SuccessCallback done) override {
    Later([this, id, percent, done = std::move(done)] {
      // Checked when the callback runs, not when the report was made; a refused report still calls
      // done, with false.
      bool ok = authenticated_ && !id.empty();
      if (ok) {
        auto& store = engine_.store();
        double before = std::atof(store.GetString(kLocalAchievementPrefix + id, "0").c_str());
        // Progress only rises: with 50 stored, a report of 30 changes nothing and still succeeds.
        if (percent > before) store.SetString(kLocalAchievementPrefix + id, std::to_string(percent));
        // Done even when the percentage was not raised, so an id first reported at 0 is still
        // listed, as locked.
        AddToIndex(id);
      }
      if (done) done(ok);
    });
  }

  void ReportScore(int64_t score, const std::string& lb, SuccessCallback done) override {
    Later([this, score, lb, done = std::move(done)] {
      bool ok = authenticated_ && !lb.empty();
      if (ok) {
        auto& store = engine_.store();
        std::string key = kLocalBestScorePrefix + lb;
        // The first score is stored whatever its value, even 0 or below; later ones must beat it.
        // Scores are kept as text and compared as 64-bit integers, so large ones lose no
        // precision.
        if (!store.HasKey(key) || score > std::strtoll(store.GetString(key).c_str(), nullptr, 10))
          store.SetString(key, std::to_string(score));
      }
      if (done) done(ok);
    });
  }

  void ShowLeaderboardUI() override {
    std::vector<std::string> lines;
    auto& store = engine_.store();
    std::string key = kLocalBestScorePrefix + defaultLeaderboard_;
    // The name is only a label here: the page opens without a sign-in too.
    std::string player = store.GetString(kLocalPlayerKey, "Player");
    lines.push_back(store.HasKey(key) ? "1.  " + player + "   " + store.GetString(key) : "No scores yet");
    ShowPage("Leaderboard", lines);
  }

  void DescribeAchievements(const std::vector<AchievementInfo>& all) override { described_ = all; }

  void ShowAchievementsUI() override {
    std::vector<std::string> lines;
    auto& store = engine_.store();
    // Partial progress counts as locked: 99.5 is locked, 100 is unlocked. An id with nothing
    // stored reads as 0.
    auto unlocked = [&](const std::string& id) {
      return std::atof(store.GetString(kLocalAchievementPrefix + id, "0").c_str()) >= 100;
    };
    // Every achievement the game named, then any reported that it did not name.
    std::vector<std::string> named;
    for (auto& a : described_) {
      named.push_back(a.id);
      lines.push_back((unlocked(a.id) ? "Unlocked  " : "Locked    ") + a.title);
    }
    // These ids have no title, so the id itself is shown.
    for (auto& id : Index())
      if (std::find(named.begin(), named.end(), id) == named.end())
        lines.push_back((unlocked(id) ? "Unlocked  " : "Locked    ") + id);
    if (lines.empty()) lines.push_back("No achievements unlocked yet");
    ShowPage("Achievements", lines);
  }

 private:
  // The store has no key listing, so the reported ids are kept in one index entry, one per line.
  std::vector<std::string> Index() {
    // Splits the entry at newlines and skips blank lines: "a\nb\n" gives a and b. A last id
    // without a newline is kept too.
    std::vector<std::string> out;
    std::string all = engine_.store().GetString(kLocalAchievementIndexKey), cur;
    for (char c : all) {
      if (c == '\n') {
        if (!cur.empty()) out.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
  }
  void AddToIndex(const std::string& id) {
    // Each id is listed once, so repeated reports don't make the entry grow.
    auto ids = Index();
    for (auto& s : ids)
      if (s == id) return;
    std::string all = engine_.store().GetString(kLocalAchievementIndexKey);
    engine_.store().SetString(kLocalAchievementIndexKey, all + id + "\n");
  }

  void ShowPage(const std::string& title, const std::vector<std::string>& lines) {
    // One page at a time: opening a page removes the one still showing.
    if (page_ && !page_->destroyed()) engine_.Destroy(page_);
    auto* root = engine_.CreateObject("GameServicesPage");
    // Keeps the page open across a scene load.
    root->DontDestroyOnLoad();
    root->AddComponent<engine::Canvas>()->sortOrder = 800;
    // A shade over the whole game, then the page itself.
    auto* shade = root->AddComponent<engine::Image>();
    shade->size = {engine::kCanvasWidth, engine::kCanvasHeight};
    shade->color = {0, 0, 0, 0.75f};
    auto* bg = engine_.CreateObject("Panel", root)->AddComponent<engine::Image>();
    bg->size = {1400, 900};
    bg->color = {0.08f, 0.1f, 0.14f, 1.0f};
    auto* t = engine_.CreateObject("Title", root)->AddComponent<engine::Text>();
    t->text = title;
    t->fontSize = 64;
    t->size = {1200, 100};
    t->gameObject()->SetLocalPosition({0, 360, 0});
    float y = 240;
    // Rows start at 240 and go down by 56, so the third sits at 128. Rows past the twelfth are not
    // drawn.
    for (size_t i = 0; i < lines.size() && i < 12; ++i, y -= 56) {
      auto* l = engine_.CreateObject("Line" + std::to_string(i), root)->AddComponent<engine::Text>();
      l->text = lines[i];
      l->size = {1200, 50};
      l->align = engine::TextAlign::Left;
      l->gameObject()->SetLocalPosition({0, y, 0});
    }
    auto* close = engine_.CreateObject("CloseBtn", root);
    close->SetLocalPosition({0, -380, 0});
    auto* b = close->AddComponent<engine::Button>();
    b->size = {300, 90};
    b->Bind("GameServicesPage.Close", [this] {
      if (page_ && !page_->destroyed()) engine_.Destroy(page_);
      // Cleared so that the next ShowPage finds no old page to remove.
      page_ = nullptr;
    });
    auto* label = engine_.CreateObject("Label", close)->AddComponent<engine::Text>();
    label->text = "Close";
    label->size = {300, 90};
    page_ = root;
  }

  engine::Engine& engine_;
  // Read only for the sign-in log line.
  GameServicesConfig config_;
  std::string defaultLeaderboard_;
  // Set by each sign-in when it runs in Poll; reports are refused while it is false.
  bool authenticated_ = false;
  // The page now showing; null before the first one and after its Close button.
  engine::GameObject* page_ = nullptr;
  // Titles for the achievements page, in the order the game gave them; a new description replaces
  // the whole list.
  std::vector<AchievementInfo> described_;
};

}  // namespace

// Callers get only the interface. The client keeps a reference to the engine, so the engine must
// outlive its use.
std::shared_ptr<GameServicesClient> MakeLocalGameServices(engine::Engine& engine) {
  return std::make_shared<LocalGameServices>(engine);
}

}  // namespace platform
