#pragma once
// Plays every playing AudioSource of the open scenes through SDL2 audio: each frame the main loop
// hands the mixer the sources' clips, volumes, pitches and (for positional sources) their loudness
// and side as heard from the main camera; the audio thread mixes the synthesized clips.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/math.h"
#include "frontend/clip_synth.h"

namespace engine {
class GameObject;
class Engine;
class AudioSource;
class Camera;
}  // namespace engine

namespace frontend {

class AudioMixer {
 public:
  static constexpr int kRate = 44100;

  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Opens the default output device; false with a log line when there is none (the game goes on).
  bool Open();
  // Main loop, once per frame: which sources play and how loud.
  void Update(engine::Engine& engine);
  // Mixes frames of interleaved stereo into out (the device callback; tests call it directly).
  void Mix(float* out, int frames);
  int voices() const;
  float masterVolume = 0.8f;

  // Loudness of a positional source at distance d: full inside minDistance, falling as minDistance / d
  // beyond it, and fading to silence at maxDistance.
  static float DistanceGain(float minDistance, float maxDistance, float d);
  // The Doppler shift of a positional source: the pitch factor for a source and a listener closing
  // at closingSpeed m/s along the line between them (negative: drawing apart), scaled by level.
  static float DopplerFactor(float sourceClosing, float listenerClosing, float level);

 private:
  struct Voice {
    ClipKind kind = ClipKind::Generic;
    const std::vector<float>* samples = nullptr;
    double pos = 0;
    bool loop = false;
    float pitch = 1;
    float gainL = 0, gainR = 0;      // targets
    float curL = 0, curR = 0;        // ramped towards the targets, so changes never click
    bool started = false;
    bool finished = false;
    bool held = false;  // its source stands still under a cover: silent, its place kept
  };
  const std::vector<float>* Clip(ClipKind k);

  // Main loop only: the speeds of the positional sources and of the listener, each measured over at
  // least a twentieth of a second, so frames that ran no physics step (or two) do not make them
  // stutter.
  struct Motion {
    engine::Vec3 at{0};
    double since = -1;  // game time of at
    engine::Vec3 velocity{0};
    void Track(engine::Vec3 p, double now);
  };
  // By source, sorted; motionNext_ is the next frame's, built beside it.
  std::vector<std::pair<const engine::AudioSource*, Motion>> motion_, motionNext_;
  Motion ear_;
  struct Want {
    const engine::AudioSource* src;
    int plays;
    ClipKind kind;
    bool loop;
    float pitch, l, r;
  };
  std::vector<Want> wants_;  // this frame's playing sources
  std::vector<const engine::AudioSource*> held_;  // playing sources held under a cover this frame
  struct Playing {
    int plays;  // the source's play count when the voice started
    Voice voice;
    bool seen = false;
  };

  // The sources and cameras of the active objects, found by a walk of the open scenes that runs
  // again only when objects or components came, went, moved between parents or were switched on or
  // off: a level holds thousands of objects and a handful of sources.
  void FindSources(engine::Engine& engine);
  struct Found {
    const engine::Engine* engine = nullptr;
    uint64_t hierarchy = 0, components = 0;
    int scenes = -1;
  } found_;
  std::vector<std::pair<engine::GameObject*, const engine::AudioSource*>> sources_;
  std::vector<engine::Camera*> cameras_;

  mutable std::mutex mu_;
  std::map<const engine::AudioSource*, Playing> voices_;  // by source
  std::array<std::unique_ptr<std::vector<float>>, size_t(ClipKind::Count)> clips_;
  uint32_t device_ = 0;
};

}  // namespace frontend
