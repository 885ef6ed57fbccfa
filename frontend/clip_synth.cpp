/*
 * Turns a clip name into a kind of sound and computes that sound's mono samples from sines, noise
 * and envelopes. KindFor picks the kind from words in the name; Render sends it to Music or to
 * Tone, which runs a small function once per sample. Looping kinds other than the engine then pass
 * through Seam, which blends the end into the start. Noise starts from the same seed for each
 * buffer, so a kind rendered twice at one rate gives the same samples.
 */
#include "frontend/clip_synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>

namespace frontend {
namespace {
constexpr float kTau = 6.2831853f;

// A xorshift generator. The state must never be zero, because zero shifts and xors to zero for
// good; a nonzero seed keeps it nonzero. Dividing by 2^31 and taking 1 away maps the state to
// -1..1.
struct Noise {
  uint32_t s = 0x12345678u;
  float Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return float(s) / 2147483648.f - 1.f;
  }
};

// Each semitone is a factor of 2^(1/12): Note(12) is 880 Hz and Note(-9) about 261.6 Hz, middle C.
float Note(int semitonesFromA4) { return 440.f * std::pow(2.f, float(semitonesFromA4) / 12.f); }
// Rises in a straight line to 1 over attack seconds, then falls by a factor of e every decay
// seconds. Both branches meet at 1 when t equals attack, so the turn makes no jump.
float Env(float t, float attack, float decay) { return t < attack ? t / attack : std::exp(-(t - attack) / decay); }

// A music loop: four bars of a chord progression with a bass line and a plucked arpeggio; the
// play-area loop is brighter and has a beat.
std::vector<float> Music(int rate, bool play) {
  // Sixteen beats last about 11.4 s at 84 beats a minute and about 8.6 s at 112.
  const float bpm = play ? 112.f : 84.f, beat = 60.f / bpm;
  const int bars = 4, beatsPerBar = 4;
  size_t n = size_t(float(bars * beatsPerBar) * beat * float(rate));
  std::vector<float> out(n, 0);
  // I V vi IV in C (semitones from A4): C E G, G B D, A C E, F A C
  const int chords[4][3] = {{-9, -5, -2}, {-2, 2, 5}, {0, 3, 7}, {-4, 0, 3}};
  Noise noise;
  for (size_t i = 0; i < n; ++i) {
    float t = float(i) / float(rate);
    int b = int(t / beat);
    // The modulo keeps the chord index in 0..3 even if rounding puts the last sample on beat 16.
    int bar = (b / beatsPerBar) % bars;
    float tb = t - float(b) * beat;
    const int* ch = chords[bar];
    float s = 0;
    for (int k = 0; k < 3; ++k) s += 0.05f * std::sin(kTau * Note(ch[k]) * t);              // pad
    // Two octaves under the chord's first tone: for the C chord -9 - 24 = -33, about 65 Hz.
    float bassF = Note(ch[0] - 24);
    s += 0.16f * std::sin(kTau * bassF * t) * Env(tb, 0.01f, beat * 0.8f);                 // bass
    // Half-beat steps in a pattern of four: steps 0 to 2 play the chord's three tones, and step 3
    // wraps to the first tone, raised an octave.
    int step = int(t / (beat / 2)) % 4;
    float ta = std::fmod(t, beat / 2);
    float arp = Note(ch[step % 3] + 12 * (step == 3 ? 1 : 0) + (play ? 12 : 0));
    // The inner sine at twice the pitch bends the phase of the outer one, which adds overtones.
    // Envelopes use the time since the step began, while the sines use the running time t.
    s += 0.09f * std::sin(kTau * arp * t + 0.5f * std::sin(kTau * arp * 2 * t)) * Env(ta, 0.005f, 0.12f);
    if (play) {
      // The pitch drops within the beat, from about 165 Hz at its start towards 55 Hz. Using tb
      // rather than t starts every kick at phase zero.
      if (b % 2 == 0) s += 0.35f * std::sin(kTau * 55 * tb * (1 + 2 * std::exp(-tb * 30))) * Env(tb, 0.002f, 0.08f);  // kick
      else s += 0.12f * noise.Next() * Env(tb, 0.001f, 0.05f);                                                  // snare
      s += 0.03f * noise.Next() * Env(ta, 0.001f, 0.015f);                                                     // hats
    }
    out[i] = s;
  }
  return out;
}

// Calls f once per sample, in order. The filters and phases that callers keep in their mutable
// lambdas depend on that order.
std::vector<float> Tone(int rate, float seconds, const std::function<float(float, Noise&)>& f) {
  std::vector<float> out(size_t(seconds * float(rate)));
  Noise n;
  for (size_t i = 0; i < out.size(); ++i) out[i] = f(float(i) / float(rate), n);
  return out;
}

// Fades the first and last few milliseconds of a loop into each other so it joins smoothly.
void Seam(std::vector<float>& v, int rate) {
  // At most 20 ms, 882 samples at 44100, and no more than a quarter of a short clip. An empty clip
  // gives 0 and stays as it is.
  size_t k = std::min(v.size() / 4, size_t(rate / 50));
  for (size_t i = 0; i < k; ++i) {
    // At i = 0 the result is wholly v[size - k], the sample that used to follow the last one kept.
    // Wrapping from end to start therefore continues the wave.
    float a = float(i) / float(k);
    v[i] = v[i] * a + v[v.size() - k + i] * (1 - a);
  }
  // The tail now lives in the head, so it is cut off and the loop gets k samples shorter.
  v.resize(v.size() - k);
}
}  // namespace

// The first matching line wins, so the order matters: "hitch" must be tested before "hit" or a
// hitch would sound like a crash, and "game over" gives Fail because "over" comes before "game".
// An empty name matches nothing and gives Generic.
ClipKind ClipSynth::KindFor(const std::string& clip) {
  // Case-blind search in place: the mixer asks for every playing source each frame.
  auto has = [&](std::string_view s) {
    // Only the clip's letters are lowered, so the words searched for must be written in lower
    // case. The cast keeps tolower defined for bytes above 127.
    return std::search(clip.begin(), clip.end(), s.begin(), s.end(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == b;
           }) != clip.end();
  };
  if (has("air brake") || has("airbrake") || has("hiss")) return ClipKind::AirBrake;
  if (has("squeal") || has("skid") || has("tyre")) return ClipKind::TyreSqueal;
  if (has("wiper")) return ClipKind::Wipers;
  if (has("rain")) return ClipKind::Rain;
  if (has("horn")) return ClipKind::Horn;
  if (has("siren") || has("police")) return ClipKind::Siren;
  if (has("indicator") || has("tick") || has("blink")) return ClipKind::Tick;
  if (has("attach") || has("coupl") || has("hitch") || has("trailer")) return ClipKind::Coupling;
  if (has("crash") || has("collision") || has("impact") || has("hit")) return ClipKind::Crash;
  if (has("reverse") || has("beep")) return ClipKind::Reverse;
  if (has("engine") || has("motor") || has("idle") || has("rpm")) return ClipKind::Engine;
  if (has("click") || has("button") || has("tap")) return ClipKind::Click;
  if (has("win") || has("complete") || has("success")) return ClipKind::Win;
  if (has("fail") || has("lose") || has("over")) return ClipKind::Fail;
  if (has("menu")) return ClipKind::MenuMusic;
  if (has("music") || has("play") || has("area") || has("bgm") || has("game")) return ClipKind::PlayMusic;
  return ClipKind::Generic;
}

const char* ClipSynth::Name(ClipKind k) {
  static const char* names[] = {"menu music", "play music", "click", "win", "fail", "rain", "wipers", "horn",
                                "tick", "coupling", "engine", "crash", "siren", "reverse", "air brake", "tyre squeal",
                                "blip"};
  // Checks the number of names only; their order has to follow ClipKind by hand.
  static_assert(sizeof(names) / sizeof(names[0]) == size_t(ClipKind::Count));
  return k < ClipKind::Count ? names[size_t(k)] : "?";
}

bool ClipSynth::Loops(ClipKind k) {
  return k == ClipKind::MenuMusic || k == ClipKind::PlayMusic || k == ClipKind::Rain || k == ClipKind::Engine ||
         k == ClipKind::Siren || k == ClipKind::TyreSqueal;
}

std::vector<float> ClipSynth::Render(ClipKind k, int rate) {
  std::vector<float> v;
  switch (k) {
    case ClipKind::MenuMusic: v = Music(rate, false); break;
    case ClipKind::PlayMusic: v = Music(rate, true); break;
    case ClipKind::Click:
      v = Tone(rate, 0.06f, [](float t, Noise&) { return 0.5f * std::sin(kTau * 1800 * t) * Env(t, 0.001f, 0.012f); });
      break;
    case ClipKind::Win:
      v = Tone(rate, 1.6f, [](float t, Noise&) {
        const int notes[] = {3, 7, 10, 15};
        // The last note starts at 0.54 s; the min holds it until the clip ends at 1.6 s, with a
        // longer decay.
        int i = std::min(3, int(t / 0.18f));
        float tt = t - float(i) * 0.18f;
        float f = Note(notes[i]);
        return 0.3f * (std::sin(kTau * f * t) + 0.3f * std::sin(kTau * 2 * f * t)) * Env(tt, 0.01f, i == 3 ? 0.5f : 0.15f);
      });
      break;
    case ClipKind::Fail:
      v = Tone(rate, 1.4f, [](float t, Noise&) {
        const int notes[] = {0, -1, -2, -6};
        int i = std::min(3, int(t / 0.25f));
        float tt = t - float(i) * 0.25f;
        float f = Note(notes[i] - 12);
        float saw = 2 * std::fmod(f * t, 1.f) - 1;
        return 0.18f * saw * Env(tt, 0.01f, i == 3 ? 0.45f : 0.2f);
      });
      break;
    case ClipKind::Rain:
      v = Tone(rate, 4.f, [lp = 0.f, lp2 = 0.f](float t, Noise& n) mutable {
        // Two low-pass filters at different speeds make the hiss and the rumble beneath it. A drop
        // needs a random value above 0.9993, about 0.035% of samples, or some 15 a second at
        // 44100.
        lp += 0.25f * (n.Next() - lp);
        lp2 += 0.05f * (n.Next() - lp2);
        float drop = n.Next() > 0.9993f ? 0.6f : 0.f;
        return 0.35f * lp + 0.5f * lp2 + drop * n.Next();
      });
      break;
    case ClipKind::Wipers:
      v = Tone(rate, 1.2f, [lp = 0.f](float t, Noise& n) mutable {
        lp += 0.1f * (n.Next() - lp);
        // Half a sine: silent at 0, loudest at 0.45 s, and about zero from 0.9 s to the end, which
        // leaves a pause after the stroke.
        float sweep = std::sin(3.14159f * std::clamp(t / 0.9f, 0.f, 1.f));
        return 0.6f * lp * sweep + 0.15f * std::sin(kTau * 60 * t) * sweep;
      });
      break;
    case ClipKind::Horn:
      v = Tone(rate, 0.9f, [](float t, Noise&) {
        float s = 0;
        for (float f : {311.f, 392.f})
          for (int h = 1; h <= 4; ++h) s += std::sin(kTau * f * float(h) * t) / float(h);
        // The 10 s decay hardly lowers the tone in 0.9 s, so the last factor brings it to zero
        // over the final 0.05 s; without it the horn would end in a click.
        return 0.12f * s * Env(t, 0.02f, 10.f) * std::min(1.f, (0.9f - t) * 20);
      });
      break;
    case ClipKind::Tick:
      v = Tone(rate, 0.05f, [](float t, Noise& n) { return (0.4f * std::sin(kTau * 2500 * t) + 0.3f * n.Next()) * Env(t, 0.0005f, 0.006f); });
      break;
    case ClipKind::Coupling:
      v = Tone(rate, 0.7f, [](float t, Noise& n) {
        float clank = std::sin(kTau * 180 * t) * 0.5f + std::sin(kTau * 523 * t) * 0.3f + n.Next() * 0.4f;
        float hiss = t > 0.25f ? n.Next() * 0.15f * Env(t - 0.25f, 0.02f, 0.15f) : 0.f;
        return 0.6f * clank * Env(t, 0.001f, 0.06f) + hiss;
      });
      break;
    case ClipKind::Engine:
      // One cycle pattern of a diesel at idle; the source's pitch speeds it up with the revolutions.
      v = Tone(rate, 2.f, [lp = 0.f](float t, Noise& n) mutable {
        const float f = 55.f;  // 2 s of whole cycles so the loop joins
        float ph = std::fmod(f * t, 1.f);
        float pulse = std::exp(-ph * 9.f) - 0.2f;
        lp += 0.2f * (n.Next() - lp);
        return 0.35f * pulse + 0.12f * std::sin(kTau * f * 0.5f * t) + 0.08f * lp;
      });
      // Returns before Seam on purpose: 55 Hz for 2 s is 110 whole cycles, and 55 of the
      // half-speed sine. Cutting 20 ms, about 1.1 cycles, would spoil that join.
      return v;
    case ClipKind::Crash:
      v = Tone(rate, 1.2f, [lp = 0.f](float t, Noise& n) mutable {
        lp += 0.3f * (n.Next() - lp);
        return (0.8f * lp + 0.3f * std::sin(kTau * 70 * t)) * Env(t, 0.002f, 0.25f) + 0.2f * n.Next() * Env(t, 0.001f, 0.04f);
      });
      break;
    case ClipKind::Siren:
      v = Tone(rate, 2.f, [ph = 0.f, r = float(rate)](float t, Noise&) mutable {
        float f = 700 + 250 * std::sin(kTau * 0.5f * t);
        // The pitch moves between 450 and 950 Hz, so the phase is summed sample by sample.
        // Multiplying the changing f by t would bend the pitch more and more as t grows.
        ph += f / r;
        return 0.25f * std::sin(kTau * ph);
      });
      break;
    case ClipKind::AirBrake:
      // The sharp burst of air as the brakes let go at a halt: bright noise that dies away.
      v = Tone(rate, 0.9f, [hp = 0.f, prev = 0.f](float t, Noise& n) mutable {
        float x = n.Next();
        // A high-pass filter: it follows the change from one sample to the next and lets any
        // steady part die away, leaving the bright end of the noise.
        hp = 0.85f * (hp + x - prev);
        prev = x;
        return 0.45f * hp * Env(t, 0.005f, 0.3f);
      });
      break;
    case ClipKind::TyreSqueal:
      // A rubbery whine that wavers; the source's volume follows how hard the tyres work.
      v = Tone(rate, 2.f, [ph = 0.f, lp = 0.f, r = float(rate)](float t, Noise& n) mutable {
        float f = 900 + 60 * std::sin(kTau * 3 * t) + 30 * std::sin(kTau * 7.5f * t);
        ph += f / r;
        lp += 0.3f * (n.Next() - lp);
        return 0.22f * std::sin(kTau * ph) * (0.8f + 0.2f * lp) + 0.05f * lp;
      });
      break;
    case ClipKind::Reverse:
      // Half a second of tone and half a second of silence; the tone fades over its last 20 ms so
      // that it stops without a click.
      v = Tone(rate, 1.f, [](float t, Noise&) { return t < 0.5f ? 0.3f * std::sin(kTau * 1000 * t) * std::min(1.f, (0.5f - t) * 50) : 0.f; });
      return v;
    default:
      v = Tone(rate, 0.15f, [](float t, Noise&) { return 0.3f * std::sin(kTau * 660 * t) * Env(t, 0.005f, 0.04f); });
      break;
  }
  if (Loops(k)) Seam(v, rate);
  return v;
}

}  // namespace frontend
