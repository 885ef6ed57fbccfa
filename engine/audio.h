#pragma once
// Audio sources. Headless they keep their state without sound; the desktop mixer reads them.
#include <map>
#include <string>

#include "engine/component.h"

namespace engine {

// Known clips and their lengths (seconds); a source of a clip not listed plays for 1 s.
class AudioClips {
 public:
  void Register(const std::string& name, double seconds) { lengths_[name] = seconds; }
  double Length(const std::string& name) const {
    auto it = lengths_.find(name);
    return it == lengths_.end() ? 1.0 : it->second;
  }

 private:
  std::map<std::string, double> lengths_;
};

// The player's sound levels, which the desktop mixer applies: music (the sources marked as music) and
// effects (every other source), 0..1 each; with music off the music is silent everywhere.
struct AudioLevels {
  bool musicOn = true;
  float music = 1;
  float effects = 1;
  float For(bool isMusic) const { return isMusic ? (musicOn ? music : 0.f) : effects; }
};

class AudioSource : public Component {
 public:
  std::string clip;
  bool music = false;  // a music track: the music level and the music setting apply to it
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1;
  float pitch = 1;
  float dopplerLevel = 1;
  float minDistance = 1;
  float maxDistance = 500;
  float spatialBlend = 0;  // 0 = flat (interface), 1 = positional

  void Play();
  void Stop();
  // Playing until stopped, or until a non-looping clip has run its length in real time.
  bool isPlaying() const;
  int playCount() const { return plays_; }
  double startedAt() const { return startedAt_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool playing_ = false;
  double startedAt_ = 0;
  int plays_ = 0;
};

}  // namespace engine
