#pragma once
// The game's sound clips, synthesised at start-up so no audio files ship: short mono samples in
// -1..1 at the given rate.
//   hitButton  a short click for buttons
//   tapClick   a softer, higher tick
//   rightmove  a soft pluck when a piece lands
//   victory    a short rising arpeggio
//   gameOver   a short falling pair of tones
#include <map>
#include <string>
#include <vector>

namespace vt {

using Clip = std::vector<float>;

std::map<std::string, Clip> synthesizeClips(int sampleRate);

}  // namespace vt
