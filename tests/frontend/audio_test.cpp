#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "app/gallery.h"
#include "engine/engine.h"
#include "frontend/audio_mixer.h"
#include "frontend/clip_synth.h"
#include "game/core/sound_manager.h"

namespace {
using frontend::AudioMixer;
using frontend::ClipKind;
using frontend::ClipSynth;

TEST(ClipSynthTest, ClipNamesChooseTheirSound) {
  struct Case {
    const char* clip;
    ClipKind kind;
  } cases[] = {
      {"menu_music", ClipKind::MenuMusic}, {"playarea", ClipKind::PlayMusic}, {"ButtonClick", ClipKind::Click},
      {"level_win", ClipKind::Win},        {"LevelFail", ClipKind::Fail},     {"rain_loop", ClipKind::Rain},
      {"wipers", ClipKind::Wipers},        {"truck_horn", ClipKind::Horn},    {"indicator", ClipKind::Tick},
      {"trailerAttach", ClipKind::Coupling}, {"engine", ClipKind::Engine},    {"crash1", ClipKind::Crash},
      {"police_siren", ClipKind::Siren},   {"reverse_beep", ClipKind::Reverse}, {"zzz", ClipKind::Generic},
      {"air brake", ClipKind::AirBrake},   {"tyre squeal", ClipKind::TyreSqueal},
  };
  for (auto& c : cases) EXPECT_EQ(ClipSynth::KindFor(c.clip), c.kind) << c.clip;
}

TEST(ClipSynthTest, EverySoundIsAudibleAndInRange) {
  for (int k = 0; k < int(ClipKind::Count); ++k) {
    auto v = ClipSynth::Render(ClipKind(k), 8000);
    ASSERT_FALSE(v.empty()) << ClipSynth::Name(ClipKind(k));
    double energy = 0;
    float peak = 0;
    for (float x : v) {
      ASSERT_TRUE(std::isfinite(x));
      energy += double(x) * x;
      peak = std::max(peak, std::fabs(x));
    }
    EXPECT_GT(energy / double(v.size()), 1e-5) << ClipSynth::Name(ClipKind(k));
    EXPECT_LE(peak, 1.5f) << ClipSynth::Name(ClipKind(k));
  }
}

TEST(AudioMixerTest, DistanceGainFollowsMinAndMaxDistance) {
  EXPECT_FLOAT_EQ(AudioMixer::DistanceGain(5, 100, 2), 1);
  EXPECT_FLOAT_EQ(AudioMixer::DistanceGain(5, 100, 5), 1);
  EXPECT_NEAR(AudioMixer::DistanceGain(5, 100, 20), 0.25f, 1e-4);
  EXPECT_GT(AudioMixer::DistanceGain(5, 100, 20), AudioMixer::DistanceGain(5, 100, 40));
  EXPECT_FLOAT_EQ(AudioMixer::DistanceGain(5, 100, 100), 0);
  EXPECT_FLOAT_EQ(AudioMixer::DistanceGain(5, 100, 500), 0);
  EXPECT_FLOAT_EQ(AudioMixer::DistanceGain(5, 5, 6), 0);  // a degenerate range is not a division by zero
}

// A scene with a listener camera and sources: what plays, how loud, and on which side.
class MixerScene : public ::testing::Test {
 protected:
  engine::Engine e;
  AudioMixer mixer;
  engine::AudioSource* Source(const char* clip, engine::Vec3 at, float blend) {
    auto* o = e.CreateObject(clip);
    o->SetLocalPosition(at);
    auto* s = o->AddComponent<engine::AudioSource>();
    s->clip = clip;
    s->loop = true;
    s->spatialBlend = blend;
    s->minDistance = 2;
    s->maxDistance = 50;
    return s;
  }
  void SetUp() override {
    e.RegisterScene("S", 0, [](engine::Engine& en) {
      auto* cam = en.CreateObject("Cam");
      cam->tag = "MainCamera";
      cam->AddComponent<engine::Camera>();
    });
    e.LoadScene(0);
    e.ApplyPendingLoad();
  }
  // Left and right energy of a stretch of output.
  std::pair<double, double> Energy(int frames = 4096) {
    std::vector<float> out(size_t(frames) * 2);
    mixer.Mix(out.data(), frames);
    double l = 0, r = 0;
    for (int i = 0; i < frames; ++i) {
      l += double(out[size_t(2 * i)]) * out[size_t(2 * i)];
      r += double(out[size_t(2 * i + 1)]) * out[size_t(2 * i + 1)];
    }
    return {l, r};
  }
};

TEST_F(MixerScene, PlayingSourcesAreMixedAndStoppedOnesFall) {
  auto* horn = Source("horn", {0, 0, 0}, 0);
  e.Frame(1.0 / 60);
  mixer.Update(e);
  EXPECT_EQ(mixer.voices(), 0);
  EXPECT_EQ(Energy().first, 0);
  horn->Play();
  mixer.Update(e);
  EXPECT_EQ(mixer.voices(), 1);
  EXPECT_GT(Energy().first, 0.1);
  horn->Stop();
  mixer.Update(e);
  EXPECT_EQ(mixer.voices(), 0);
}

// The mixer keeps the sources it found from frame to frame: a source added to an object it has
// seen, one switched off with its object, and one destroyed must all be noticed.
TEST_F(MixerScene, SourcesThatComeAndGoBetweenFramesAreNoticed) {
  auto* radio = e.CreateObject("Radio");
  e.Frame(1.0 / 60);
  mixer.Update(e);
  EXPECT_EQ(mixer.voices(), 0);
  auto* s = radio->AddComponent<engine::AudioSource>();
  s->clip = "horn";
  s->loop = true;
  s->Play();
  mixer.Update(e);
  EXPECT_EQ(mixer.voices(), 1) << "a source added to an object already seen";
  radio->SetActive(false);
  mixer.Update(e);
  EXPECT_EQ(mixer.voices(), 0) << "its object switched off";
  radio->SetActive(true);
  s->Play();
  mixer.Update(e);
  EXPECT_EQ(mixer.voices(), 1) << "switched on again";
  e.Destroy(radio);
  e.Frame(1.0 / 60);
  mixer.Update(e);  // the source is freed: the mixer must not read it
  EXPECT_EQ(mixer.voices(), 0);
}

TEST_F(MixerScene, PositionalSourcesFadeWithDistanceAndPanToTheirSide) {
  auto* near = Source("siren", {3, 0, 0}, 1);  // to the camera's right
  near->Play();
  mixer.Update(e);
  Energy(2048);  // let the gain ramp settle
  auto [l, r] = Energy();
  EXPECT_GT(r, 2 * l);
  near->gameObject()->SetLocalPosition({0, 0, 30});
  mixer.Update(e);
  Energy(2048);
  auto [fl, fr] = Energy();
  EXPECT_LT(fl + fr, (l + r) * 0.2);
  near->gameObject()->SetLocalPosition({0, 0, 80});  // beyond the maximum distance
  mixer.Update(e);
  Energy(2048);
  auto [sl, sr] = Energy();
  EXPECT_LT(sl + sr, 1e-6);
}

TEST_F(MixerScene, PitchSpeedsPlaybackUp) {
  // The engine note follows the revolutions through pitch: at pitch 2 a 0.9 s horn is over in 0.45 s.
  auto* horn = Source("horn", {0, 0, 0}, 0);
  horn->loop = false;
  auto tailEnergy = [&](float pitch) {
    horn->pitch = pitch;
    horn->Play();
    mixer.Update(e);
    Energy(AudioMixer::kRate / 2);       // the first half second
    return Energy(AudioMixer::kRate / 4).first;  // the next quarter
  };
  EXPECT_GT(tailEnergy(1), 1.0);
  EXPECT_EQ(tailEnergy(2), 0);
}

TEST_F(MixerScene, MovingSourcesRiseAsTheyComeAndFallAsTheyGo) {
  // A 0.9 s horn 10 m from the camera, heard while it moves at 60 m/s: coming, it is over before
  // 0.78 s (pitch 343 / 283); going, it still sounds after 0.92 s (343 / 403); standing, to 0.9 s.
  struct Case {
    const char* what;
    float speed;  // towards the camera, m/s
    bool jerky;   // moves every other frame by twice as much, as with physics steps out of step
    bool soundsAt080, soundsAt095;
  } cases[] = {{"standing", 0, false, true, false},
               {"coming", 60, false, false, false},
               {"coming in steps", 60, true, false, false},
               {"going", -60, false, true, true},
               // 2 km in a frame (the truck moved on to the next map) is no motion at all.
               {"teleported", 120000, false, true, false}};
  constexpr int kFrames = 8;
  for (auto& c : cases) {
    AudioMixer m;
    auto* horn = Source("horn", {0, 0, -10}, 1);
    horn->loop = false;
    horn->minDistance = 40;  // no fading with distance in the way
    horn->Play();
    const float step = c.speed / 60;
    for (int i = 1; i <= kFrames; ++i) {
      // 10 m away at the last update.
      int moved = c.jerky ? (i + 1) / 2 * 2 : i;  // jerky: the last frame moved nothing
      horn->gameObject()->SetLocalPosition({0, 0, -10 - (kFrames - moved) * step});
      e.Frame(1.0 / 60);
      m.Update(e);
    }
    std::vector<float> out(size_t(AudioMixer::kRate) * 2);
    m.Mix(out.data(), AudioMixer::kRate);
    auto energy = [&](double from, double to) {
      double sum = 0;
      for (int i = int(from * AudioMixer::kRate); i < int(to * AudioMixer::kRate); ++i)
        sum += out[size_t(2 * i)] * out[size_t(2 * i)];
      return sum;
    };
    EXPECT_EQ(energy(0.78, 0.82) > 1e-3, c.soundsAt080) << c.what;
    EXPECT_EQ(energy(0.92, 0.96) > 1e-3, c.soundsAt095) << c.what;
    e.Destroy(horn->gameObject());
    e.Frame(1.0 / 60);
  }
  EXPECT_FLOAT_EQ(AudioMixer::DopplerFactor(0, 0, 1), 1);
  EXPECT_FLOAT_EQ(AudioMixer::DopplerFactor(60, 0, 0), 1) << "doppler level 0";
  EXPECT_NEAR(AudioMixer::DopplerFactor(0, 30, 1), 373.f / 343, 1e-4) << "the listener drives towards it";
  EXPECT_LT(AudioMixer::DopplerFactor(1e6f, 0, 1), 2.01f);
}

// The mix in play, heard from the chase camera with the first scene's music playing: loudness of the
// playing sources that pass `keep`, the others silenced for the measure, in dB of the output's RMS.
class PlayMix : public ::testing::Test {
 protected:
  engine::Engine e;
  AudioMixer mixer;
  void Reach(bool musicOn) {
    app::gallery::PrepareEngine(e);
    app::gallery::Stage s(e);
    s.Store("sound", musicOn ? 1 : 0).PlayFromMenu(1).StartEngine().Wait(1);
    ASSERT_FALSE(s.failed()) << s.failure();
  }
  double Level(const std::function<bool(const engine::AudioSource&)>& keep) {
    std::vector<std::pair<engine::AudioSource*, float>> muted;
    e.ForEachObject([&](engine::GameObject* o) {
      for (auto* src : o->GetComponents<engine::AudioSource>())
        if (!keep(*src)) muted.emplace_back(src, std::exchange(src->volume, 0.f));
    });
    AudioMixer m;
    m.Update(e);
    std::vector<float> out(size_t(AudioMixer::kRate) * 2);
    m.Mix(out.data(), AudioMixer::kRate);
    for (auto& [src, v] : muted) src->volume = v;
    double sum = 0;
    for (size_t i = out.size() / 4; i < out.size(); ++i) sum += double(out[i]) * out[i];  // past the gain ramp
    return 10 * std::log10(sum / double(out.size() * 3 / 4) + 1e-12);
  }
  static bool Music(const engine::AudioSource& s) { return s.music && s.isPlaying(); }
};

TEST_F(PlayMix, EngineHornAndIndicatorAreHeardOverTheMusic) {
  Reach(true);
  auto* sm = game::Sound_Manager::_instance;
  ASSERT_TRUE(sm && sm->Sound_playarea->isPlaying());
  double music = Level(Music);
  EXPECT_GT(music, -60) << "the play music is heard";
  double engineIdle = Level([](const engine::AudioSource& s) { return s.clip.find("engine") != std::string::npos; });
  sm->horn_sound->Play();
  sm->indicator_sound->Play();
  double horn = Level([sm](const engine::AudioSource& s) { return &s == sm->horn_sound; });
  double ticks = Level([sm](const engine::AudioSource& s) { return &s == sm->indicator_sound; });
  EXPECT_GT(engineIdle, music + 3) << "the idling engine";
  EXPECT_GT(horn, music + 6) << "the horn";
  EXPECT_GT(ticks, music - 3) << "the indicators";
}

// Music OFF is off everywhere: the level's music is silent, its other sounds are not; the volumes
// scale the music and the effects.
TEST_F(PlayMix, MusicSettingAndVolumesApplyInPlay) {
  Reach(false);
  auto all = [](const engine::AudioSource&) { return true; };
  EXPECT_LT(Level(Music), -100) << "music off";
  double effects = Level(all);
  EXPECT_GT(effects, -40);
  engine::Prefs::SetInt("EffectsVolume", 50);
  game::ApplySoundSettings();
  EXPECT_NEAR(Level(all), effects - 6.02, 0.5) << "effects at half";
  engine::Prefs::SetInt("sound", 1);
  engine::Prefs::SetInt("MusicVolume", 100);
  game::ApplySoundSettings();
  double full = Level(Music);
  engine::Prefs::SetInt("MusicVolume", 25);
  game::ApplySoundSettings();
  EXPECT_NEAR(Level(Music), full - 12.04, 0.5) << "music at a quarter";
}

}  // namespace
