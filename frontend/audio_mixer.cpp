#include "frontend/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

#include "engine/engine.h"
#include "engine/log.h"

namespace frontend {
namespace {
void Callback(void* user, Uint8* stream, int len) {
  static_cast<AudioMixer*>(user)->Mix(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
}
}  // namespace

AudioMixer::AudioMixer() = default;

AudioMixer::~AudioMixer() {
  if (device_) SDL_CloseAudioDevice(device_);
}

bool AudioMixer::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::LogWarning(std::string("Sound is off: no audio output (") + SDL_GetError() + ")");
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    engine::LogWarning(std::string("Sound is off: the audio device did not open (") + SDL_GetError() + ")");
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

float AudioMixer::DistanceGain(float minD, float maxD, float d) {
  minD = std::max(minD, 0.01f);
  if (maxD <= minD) return d <= minD ? 1.f : 0.f;
  if (d <= minD) return 1;
  if (d >= maxD) return 0;
  float fade = engine::Clamp01((maxD - d) / (0.1f * (maxD - minD)));
  return std::min(1.f, minD / d) * fade;
}

float AudioMixer::DopplerFactor(float sourceClosing, float listenerClosing, float level) {
  constexpr float kSpeedOfSound = 343;
  if (!(level > 0) || !std::isfinite(sourceClosing) || !std::isfinite(listenerClosing)) return 1;
  // Speeds near the speed of sound are kept well below it: the shift stays within an octave.
  float vs = std::clamp(sourceClosing, -0.5f * kSpeedOfSound, 0.5f * kSpeedOfSound);
  float vl = std::clamp(listenerClosing, -0.5f * kSpeedOfSound, 0.5f * kSpeedOfSound);
  float f = (kSpeedOfSound + vl) / (kSpeedOfSound - vs);
  return 1 + (f - 1) * std::min(level, 5.f);
}

void AudioMixer::Motion::Track(engine::Vec3 p, double now) {
  // Faster than any vehicle is a jump (a teleport to the next map, a camera change), not motion.
  constexpr float kMaxSpeed = 120;
  constexpr double kWindow = 0.05;
  if (since < 0 || now < since) {
    at = p;
    since = now;
    velocity = engine::Vec3(0);
    return;
  }
  if (now - since < kWindow) return;  // a pause keeps the last speed: its time does not pass
  velocity = (p - at) / float(now - since);
  if (!(glm::length(velocity) <= kMaxSpeed)) velocity = engine::Vec3(0);
  at = p;
  since = now;
}

const std::vector<float>* AudioMixer::Clip(ClipKind k) {
  auto& c = clips_[size_t(k)];
  if (!c) c = std::make_unique<std::vector<float>>(ClipSynth::Render(k, kRate));
  return c.get();
}

void AudioMixer::FindSources(engine::Engine& engine) {
  const Found now{&engine, engine.hierarchyEpoch, engine.componentEpoch, engine.scenesLoaded()};
  if (now.engine == found_.engine && now.hierarchy == found_.hierarchy && now.components == found_.components &&
      now.scenes == found_.scenes)
    return;
  found_ = now;
  sources_.clear();
  cameras_.clear();
  // Only the active objects: a level keeps most of its content switched off.
  auto visit = [&](auto&& self, engine::GameObject* o) -> void {
    if (!o->activeSelf() || o->destroyed()) return;
    for (auto& c : o->components()) {
      if (auto* k = dynamic_cast<engine::Camera*>(c.get())) cameras_.push_back(k);
      else if (auto* s = dynamic_cast<const engine::AudioSource*>(c.get())) sources_.emplace_back(o, s);
    }
    for (auto* k : o->children()) self(self, k);
  };
  for (auto* scene : engine.openScenes())
    for (auto* root : scene->roots) visit(visit, root);
}

void AudioMixer::Update(engine::Engine& engine) {
  // Every list here is kept from frame to frame, so a steady frame allocates nothing.
  FindSources(engine);
  engine::Camera* cam = nullptr;
  for (auto* k : cameras_) cam = engine::Camera::PreferMain(cam, k);
  engine::Vec3 ear(0), right(1, 0, 0);
  if (cam) {
    ear = cam->gameObject()->position();
    right = cam->gameObject()->right();
  }
  // Under a full-screen advertisement only the advertisement is heard; the game's sounds hold where
  // they are and go on when it closes.
  const bool covered = engine.covered();
  held_.clear();
  const double now = engine.time().time;
  const engine::AudioLevels levels = engine.audioLevels();
  ear_.Track(ear, now);
  wants_.clear();
  motionNext_.clear();
  for (auto [o, s] : sources_) {
    if (!s->enabled() || !s->isPlaying()) continue;
    const bool heldHere = covered && !engine.InCover(o);
    if (heldHere) {
      held_.push_back(s);
      continue;
    }
    // The player's levels: music or effects, and the music switch.
    float gain = engine::Clamp01(s->volume) * engine::Clamp01(levels.For(s->music));
    float pan = 0;
    float blend = engine::Clamp01(s->spatialBlend);
    if (blend > 0) {
      engine::Vec3 d = o->position() - ear;
      float dist = glm::length(d);
      gain *= engine::Lerp(1, DistanceGain(s->minDistance, s->maxDistance, dist), blend);
      if (dist > 0.01f) pan = blend * 0.8f * glm::dot(d / dist, right);
    }
    float pitch = std::isfinite(s->pitch) ? std::clamp(s->pitch, 0.1f, 4.f) : 1.f;
    if (blend > 0) {
      // Traffic engines and sirens rise as they come and fall as they go.
      engine::Vec3 p = o->position();
      auto last = std::lower_bound(motion_.begin(), motion_.end(), s,
                                   [](const auto& e, const engine::AudioSource* k) { return e.first < k; });
      motionNext_.emplace_back(s, last != motion_.end() && last->first == s ? last->second : Motion{});
      Motion& m = motionNext_.back().second;
      m.Track(p, now);
      engine::Vec3 toEar = ear - p;
      float dist = glm::length(toEar);
      if (dist > 0.01f) {
        engine::Vec3 u = toEar / dist;
        pitch *= DopplerFactor(glm::dot(m.velocity, u), -glm::dot(ear_.velocity, u), s->dopplerLevel * blend);
      }
    }
    wants_.push_back({s, s->playCount(), ClipSynth::KindFor(s->clip), s->loop, pitch,
                      gain * (1 - std::max(pan, 0.f)), gain * (1 + std::min(pan, 0.f))});
  }
  // Sorted by source, so the next frame finds each one's motion by binary search.
  std::sort(motionNext_.begin(), motionNext_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  motion_.swap(motionNext_);
  for (auto& w : wants_) Clip(w.kind);  // synthesize outside the lock
  std::lock_guard<std::mutex> lock(mu_);
  for (auto& [_, entry] : voices_) {
    entry.seen = false;
    entry.voice.held = false;
  }
  for (auto* src : held_)
    if (auto it = voices_.find(src); it != voices_.end()) {
      it->second.seen = true;
      it->second.voice.held = true;
    }
  for (auto& w : wants_) {
    auto it = voices_.find(w.src);
    // A new Play() restarts the sound; so does a new clip on the same source.
    if (it == voices_.end() || it->second.plays != w.plays || it->second.voice.kind != w.kind) {
      Voice v;
      v.kind = w.kind;
      v.samples = clips_[size_t(w.kind)].get();
      it = voices_.insert_or_assign(w.src, Playing{w.plays, v}).first;
    }
    it->second.seen = true;
    Voice& v = it->second.voice;
    v.loop = w.loop;
    v.pitch = w.pitch;
    v.gainL = w.l;
    v.gainR = w.r;
  }
  std::erase_if(voices_, [](const auto& e) { return !e.second.seen; });
}

void AudioMixer::Mix(float* out, int frames) {
  std::fill(out, out + size_t(frames) * 2, 0.f);
  std::lock_guard<std::mutex> lock(mu_);
  const float ramp = 1.0f / 256;
  for (auto& [_, pv] : voices_) {
    Voice& v = pv.voice;
    if (!v.samples || v.samples->empty() || v.finished || v.held) continue;
    const auto& s = *v.samples;
    const double n = double(s.size());
    if (!v.started) {
      v.started = true;
      v.curL = v.gainL;
      v.curR = v.gainR;
    }
    for (int i = 0; i < frames; ++i) {
      if (v.pos >= n) {
        if (!v.loop) {
          v.finished = true;
          break;
        }
        v.pos = std::fmod(v.pos, n);
      }
      size_t a = size_t(v.pos);
      size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
      float f = float(v.pos - double(a));
      float x = s[a] + (s[b] - s[a]) * f;
      v.curL += std::clamp(v.gainL - v.curL, -ramp, ramp);
      v.curR += std::clamp(v.gainR - v.curR, -ramp, ramp);
      out[2 * i] += x * v.curL;
      out[2 * i + 1] += x * v.curR;
      v.pos += v.pitch;
    }
  }
  for (int i = 0; i < frames * 2; ++i) {
    // Soft clipping keeps many loud sources from cracking.
    float x = out[i] * masterVolume;
    out[i] = x / (1 + std::fabs(x) * 0.3f);
  }
}

int AudioMixer::voices() const {
  std::lock_guard<std::mutex> lock(mu_);
  return int(voices_.size());
}

}  // namespace frontend
