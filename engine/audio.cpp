/*
 * Playback is only bookkeeping: Play notes the engine's real time, and a non-looping source counts
 * as playing until its clip's length has passed since.
 */
#include "engine/audio.h"

#include "engine/engine.h"

namespace engine {

void AudioSource::Play() {
  playing_ = true;
  startedAt_ = engine().time().realTime;
  ++plays_;
}

void AudioSource::Stop() { playing_ = false; }

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  if (loop) return true;
  return engine().time().realTime - startedAt_ < engine().audioClips().Length(clip);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
