#pragma once
// The game's sounds, synthesized: no sound files ship. A clip name chooses its sound by what it says
// ("menu" music, "click", "horn", "engine", ...); a name we do not recognise gets a soft blip.
#include <string>
#include <vector>

namespace frontend {

enum class ClipKind {
  MenuMusic, PlayMusic, Click, Win, Fail, Rain, Wipers, Horn, Tick, Coupling, Engine, Crash, Siren, Reverse,
  AirBrake, TyreSqueal, Generic, Count
};

class ClipSynth {
 public:
  static ClipKind KindFor(const std::string& clipName);
  static const char* Name(ClipKind k);
  // Mono samples in -1..1 at the given rate; looping kinds are made to join without a click.
  static std::vector<float> Render(ClipKind k, int sampleRate);
  // Whether the sound is made for looping (music, rain, engine, siren, tyres).
  static bool Loops(ClipKind k);
};

}  // namespace frontend
