#pragma once
// The game's one access point to its stored progress. Every get reads the store and every set writes
// it at once; nothing is cached.
#include <cstdint>
#include <string>

namespace game {

class GameEnums {
 public:
  static int32_t TotalCoins();
  static void SetTotalCoins(int32_t v);
  static std::string VehiclesUnlocked();
  static void SetVehiclesUnlocked(const std::string& v);
  static int32_t LevelsUnlocked();
  static void SetLevelsUnlocked(int32_t v);
  static int32_t LatestLevelUnlocked();
  static void SetLatestLevelUnlocked(int32_t v);
  static int32_t Sound();
  static void SetSound(int32_t v);
  static int32_t selectedTruck();
  static void SetselectedTruck(int32_t v);
  static int32_t Help();
  static void SetHelp(int32_t v);

  // Not stored: live for the process only.
  static int32_t currentVehicleNum;   // 1 at process start
  static int32_t currentLevelNumber;  // 1, never changed

  // Puts both process statics back to their start values (a new game process, or a test).
  static void ResetProcessState();
};

// Every stored key of the game, by its exact name.
namespace keys {
inline constexpr const char* kCoins = "coins";
inline constexpr const char* kVehicle = "vehicle";
inline constexpr const char* kLevels = "levels";
inline constexpr const char* kLatestLevelUnlocked = "latestlevelunlocked";
inline constexpr const char* kSound = "sound";
inline constexpr const char* kSelectedTruck = "selectedtruck";
inline constexpr const char* kHelp = "help";
inline constexpr const char* kEnableFullScreen = "EnableFullScreen";
inline constexpr const char* kSessionCount = "SessionCount";
inline constexpr const char* kIsGotWelcomeGift = "IsGotWelcomeGift";
inline constexpr const char* kIsRated = "IsRated";
inline constexpr const char* kIsFBShared = "IsFBShared";
inline constexpr const char* kFacebookUsed = "FacebookUsed";
inline constexpr const char* kInstagramUsed = "InstagramUsed";
inline constexpr const char* kTwitterUsed = "TwitterUsed";
inline constexpr const char* kYoutubeUsed = "YoutubeUsed";
inline constexpr const char* kScocialBtnType = "ScocialBtnType";
inline constexpr const char* kLastShownMGIndex = "LastShownMGIndex";
inline constexpr const char* kIsGoogleAuthenticate = "IsGoogleAuthenticate";
inline constexpr const char* kFirstTime = "firstTime";
inline constexpr const char* kNotificationTime = "NotificationTime";
inline constexpr const char* kLastUsedNotificationID = "LastUsedNotificationID";
inline constexpr const char* kMyCoins = "MyCoins";
inline constexpr const char* kDefaultVehicles = "100000000000000";
// The desktop player's settings (integers): sound levels 0..100, on-screen driving controls 1 on and
// 0 off (missing: on where the screen is a touch screen).
inline constexpr const char* kMusicVolume = "MusicVolume";
inline constexpr const char* kEffectsVolume = "EffectsVolume";
inline constexpr const char* kOnScreenControls = "OnScreenControls";
}  // namespace keys

}  // namespace game
