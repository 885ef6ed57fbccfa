#pragma once
// A reason to drive well, beside the fixed score: each finished run is rated one to three stars from
// the time left, the damage taken and whether the trailer arrived, and the best time and the most
// stars of every level are kept in the store under keys of their own ("besttime<n>" in tenths of a
// second, "stars<n>"), next to the progress keys.
#include <string>

namespace game {

struct RunResult {
  int level = 0;
  float timeUsed = 0;     // seconds the countdown ran
  float timeLeft = 0;     // seconds left on it at the finish
  float timeLimit = 0;    // the level's limit
  float damageTaken = 0;  // health lost to crashes
  bool trailerArrived = false;
  int stars = 0;
  bool newBestTime = false;
  bool moreStars = false;  // more stars than this level had before
  float bestTime = 0;      // the level's best time after this run
  int bestStars = 0;
};

class RunRecords {
 public:
  // One star for finishing; a second with the trailer and a quarter of the time left; a third with
  // the trailer, two fifths of the time left and no more than a quarter of the health lost.
  static int Stars(float timeLeft, float timeLimit, float damageTaken, bool trailerArrived);
  // Rates the run, keeps any new best in the store and remembers it as the last run.
  static RunResult Finish(int level, float timeUsed, float timeLeft, float timeLimit, float damageTaken,
                          bool trailerArrived);
  // Rates the play scene's run as it stands (the finish zone calls this); nothing without a level.
  static void FinishPlayedRun();
  // The run finished last in this process, or nullptr.
  static const RunResult* Last();
  static void ClearLast();
  static float BestTime(int level);  // seconds; 0 when never finished
  static int BestStars(int level);   // 0 when never finished
  static std::string BestTimeText(int level);  // "2:05.4", or "--:--" when never finished
  static std::string FormatTime(float seconds);
};

namespace keys {
std::string BestTime(int level);
std::string Stars(int level);
}  // namespace keys

}  // namespace game
