#include "kite/system/EngineSounds.h"

#include <cmath>
#include <numbers>

#include "kite/system/KtResources.h"

namespace kite::system {

namespace {

constexpr double kRate = 44100;

// Adds a bell-like tone: a fundamental and a softer octave, a 5 ms attack and an
// exponential decay, placed by `balance` (-1 left .. 1 right).
void addTone(std::vector<float>& out, double start, double length, double freq, double gain,
             double decay, double balance) {
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(length * kRate);
  const double left = gain * (balance > 0 ? 1 - balance : 1);
  const double right = gain * (balance < 0 ? 1 + balance : 1);
  for (size_t i = 0; i < count && (first + i) * 2 + 1 < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = t < 0.005 ? t / 0.005 : 1;
    // The last 10 ms fade to zero so the tone never ends on a click.
    const double tail = std::fmin(1.0, (length - t) / 0.01);
    const double w = 2 * std::numbers::pi * freq * t;
    const double v = (std::sin(w) + 0.3 * std::sin(2 * w)) * attack * tail * std::exp(-t * decay);
    out[(first + i) * 2] += static_cast<float>(v * left);
    out[(first + i) * 2 + 1] += static_cast<float>(v * right);
  }
}

[[maybe_unused]] const bool g_kite = KtResources::addSound(EngineSounds::KITE, EngineSounds::kite);
[[maybe_unused]] const bool g_beep = KtResources::addSound(EngineSounds::BEEP, EngineSounds::beep);

}  // namespace

std::vector<float> EngineSounds::kite() {
  std::vector<float> out(static_cast<size_t>(1.2 * kRate) * 2, 0.0f);
  addTone(out, 0.0, 0.9, 659.25, 0.35, 4.0, -0.3);   // E5
  addTone(out, 0.18, 1.02, 987.77, 0.35, 3.5, 0.3);  // B5
  return out;
}

std::vector<float> EngineSounds::beep() {
  std::vector<float> out(static_cast<size_t>(0.15 * kRate) * 2, 0.0f);
  addTone(out, 0.0, 0.15, 880.0, 0.4, 6.0, 0.0);
  return out;
}

}  // namespace kite::system
