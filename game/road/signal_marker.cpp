/*
 * Polls the junction and writes the tag only when it differs; without a junction the marker reads
 * red.
 */
#include "game/road/signal_marker.h"

#include "game/road/traffic_signal_junction.h"

namespace game {

void SignalMarker::Apply() {
  bool green = junction && junction->greenGroup() == group;
  const char* tag = green ? "Greensignal" : "Redsignal";
  if (gameObject()->tag != tag) gameObject()->tag = tag;
}

}  // namespace game
