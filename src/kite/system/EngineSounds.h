#pragma once

#include <vector>

namespace kite::system {

// The engine's two built-in sounds, made by code: interleaved stereo samples at 44100 Hz.
// Their encoded files are the embedded resources KITE and BEEP.
class EngineSounds {
 public:
  EngineSounds() = delete;

  static constexpr const char* KITE = "__ASSET__:file___ASSET__kite_sounds_kite_ogg";
  static constexpr const char* BEEP = "__ASSET__:file___ASSET__kite_sounds_beep_ogg";

  // The splash jingle: a rising two-tone chime, a little over a second.
  static std::vector<float> kite();
  // A short beep.
  static std::vector<float> beep();
};

}  // namespace kite::system
