// The persistent sound manager: its list of sources, Stop_AllSounds, and scenes without it.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/engine.h"
#include "game/core/sound_manager.h"

using namespace engine;
using game::Sound_Manager;

namespace {

// Builds the sound manager's object as the first scene does, then checks its source list, its
// stopping of sounds and its life across scene loads. The fixture registers that scene as 0 and a
// bare menu as 1, and Load switches between them. This array sets the child names and their order;
// BuildFirstScene assigns the named fields by position, so moving a name means moving its index
// too. Sound_Manager::_instance is static and outlives a test, so the tests rely on it being
// cleared when an engine goes.
const char* kSources[] = {"Sound_menu", "Sound_playarea", "Sound_Button", "Sound_Fail", "Sound_Win",
                          "sound_trailerAttach", "Sound_Rain", "sound_Wipers", "sound_Reverse",
                          "trailerAttach_Sound", "horn_sound", "indicator_sound"};

// The first scene as the game builds it: the manager's object with one child per source, and the
// named fields pointing at them.
void BuildFirstScene(Engine& e) {
  auto* root = e.CreateObject("Sound_Manager");
  std::vector<AudioSource*> src;
  for (const char* n : kSources) {
    auto* a = e.CreateObject(n, root)->AddComponent<AudioSource>();
    a->clip = n;
    a->loop = true;
    src.push_back(a);
  }
  // The manager comes after its children because it takes its list when it is created; added
  // before the loop, it would find none of the twelve sources.
  auto* m = root->AddComponent<Sound_Manager>();
  m->Sound_menu = src[0];
  m->Sound_playarea = src[1];
  m->Sound_Button = src[2];
  m->Sound_Fail = src[3];
  m->Sound_Win = src[4];
  m->sound_trailerAttach = src[5];
  m->Sound_Rain = src[6];
  m->sound_Wipers = src[7];
  m->sound_Reverse = src[8];
  m->trailerAttach_Sound = src[9];
  m->horn_sound = src[10];
  m->indicator_sound = src[11];
}

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e.RegisterScene("First", 0, BuildFirstScene);
    e.RegisterScene("0_MenuScene", 1, [](Engine& en) { en.CreateObject("Menu"); });
  }
  void Load(int index) {
    e.LoadScene(index);
    // Carries out the queued load at once, so a test can read _instance on its next line without
    // running a frame.
    e.ApplyPendingLoad();
  }
  Engine e;
};

TEST_F(SoundManagerTest, ListHoldsEveryChildSourceInChildOrder) {
  Load(0);
  auto* m = Sound_Manager::_instance;
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->mlist_Sounds.size(), std::size(kSources));
  for (size_t i = 0; i < std::size(kSources); ++i) EXPECT_EQ(m->mlist_Sounds[i]->gameObject()->name, kSources[i]);
  EXPECT_EQ(m->mlist_Sounds[10], m->horn_sound);
}

TEST_F(SoundManagerTest, StopAllSoundsStopsMusicAndHornButNotLaterSources) {
  Load(0);
  auto* m = Sound_Manager::_instance;
  auto* late = e.CreateObject("late", m->gameObject())->AddComponent<AudioSource>();
  late->loop = true;
  m->Sound_menu->Play();
  m->horn_sound->Play();
  late->Play();
  m->Stop_AllSounds();
  EXPECT_FALSE(m->Sound_menu->isPlaying());
  EXPECT_FALSE(m->horn_sound->isPlaying());
  // The list was made at creation; a source added afterwards is not the manager's to stop.
  EXPECT_TRUE(late->isPlaying());
  EXPECT_EQ(m->mlist_Sounds.size(), std::size(kSources));
}

TEST_F(SoundManagerTest, SurvivesSceneLoadsStillPlaying) {
  Load(0);
  auto* m = Sound_Manager::_instance;
  m->Sound_menu->Play();
  // The first round leaves scene 0 and the next two reload the menu, so the manager has to outlive
  // repeated loads.
  for (int i = 0; i < 3; ++i) {
    Load(1);
    e.Frame(1.0 / 60);
  }
  EXPECT_EQ(Sound_Manager::_instance, m);
  EXPECT_TRUE(m->gameObject()->persistent());
  EXPECT_NE(e.FindObject("Sound_Manager/horn_sound"), nullptr);
  EXPECT_TRUE(m->Sound_menu->isPlaying());
  game::PlayButtonSound();
  EXPECT_EQ(m->Sound_Button->playCount(), 1);
}

TEST_F(SoundManagerTest, SceneStartedOnItsOwnIsSilent) {
  Load(1);
  EXPECT_EQ(Sound_Manager::_instance, nullptr);
  game::PlayButtonSound();  // skipped, no crash
  e.Frame(1.0 / 60);
  EXPECT_EQ(e.activeSceneName(), "0_MenuScene");
}

// Uses no fixture, whose engine would still be alive at the last check; the inner block ends this
// engine first.
TEST(SoundManager, InstanceClearedWhenDestroyed) {
  {
    Engine e;
    BuildFirstScene(e);
    ASSERT_NE(Sound_Manager::_instance, nullptr);
  }
  EXPECT_EQ(Sound_Manager::_instance, nullptr);
}

}  // namespace
