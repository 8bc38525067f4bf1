// make-content: run in a folder, it makes the generated sample content below the folder's
// "assets/" and writes the folder's "manifest", which lists every file under "assets/" but the
// assets built into the program. Each kind of generated content has its own function below;
// everything is made the same way on every machine (fixed sources and seeds), and a file is
// only rewritten when its bytes change. Into a folder other than the game's own it first copies
// the committed assets the folder lacks (the locales, layouts, data), so it holds a whole
// content folder; a file the folder has already is never overwritten (a mod's edits stay).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "evig1/AssetManifest.h"
#include "evig1/ContentFolder.h"
#include "evig1/DefaultAssetLibrary.h"
#include "evig1/FontAsset.h"
#include "loom/AssetLibrary.h"
#include "loom/graphics/Image.h"
#include "loom/media/VorbisEncoder.h"
#include "vellum/core/ArgReader.h"
#include "vellum/core/Ascii.h"
#include "EffectArt.h"
#include "ShopArt.h"
#include "SkillArt.h"
#include "HeroArt.h"
#include "SweepArt.h"
#include "EntityArt.h"
#include "WorldMapArt.h"
#include "MapImages.h"
#include "ShapeArt.h"
#include "UIImages.h"
#include "SymbolFont.h"
#include "CutsceneArt.h"
#include "TownArt.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/DefaultFonts.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the run made, for its summary line.
struct Made {
  int written = 0;
  int unchanged = 0;
  int copied = 0;
};
Made made;

// Writes through a temporary file and a rename, so a reader never sees half a file.
bool writeIfChanged(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  if (fs::is_regular_file(file, ec) && readAll(file) == bytes) {
    ++made.unchanged;
    return true;
  }
  fs::create_directories(file.parent_path(), ec);
  fs::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "make-content: cannot write %s\n", temp.string().c_str());
      return false;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) std::fprintf(stderr, "make-content: cannot write %s\n", file.string().c_str());
  if (!ec) ++made.written;
  return !ec;
}

bool has(std::string_view text, std::string_view word) {
  return vellum::core::Ascii::lower(text).find(word) != std::string::npos;
}

// The thirty game fonts: the symbol face drawn here (SymbolFont.cpp), the others copies of
// DejaVu faces: serif for the serif fonts, mono for the mono ones, sans for the rest, each in
// the style its stored name gives.
bool makeFonts(const fs::path& folder) {
  bool ok = true;
  for (const auto& row : FontAsset::table()) {
    if (has(row.name, "glagolitsa")) {
      ok = writeIfChanged(folder / std::string(row.id), symbolFont::bytes()) && ok;
      continue;
    }
    const bool serif = has(row.name, "georgia") || has(row.name, "serif");
    const bool mono = has(row.name, "mono");
    const bool bold = has(row.name, "bold");
    const bool slanted = has(row.name, "italic") || has(row.name, "oblique");
    std::string file = serif ? "DejaVuSerif" : mono ? "DejaVuSansMono" : "DejaVuSans";
    if (bold || slanted) file += "-";
    if (bold) file += "Bold";
    if (slanted) file += serif ? "Italic" : "Oblique";
    fs::path source = fs::path(std::string(vellum::text::DefaultFonts::FOLDER)) / (file + ".ttf");
    auto bytes = readAll(source);
    if (bytes.empty()) {
      std::fprintf(stderr, "make-content: %s is missing (fonts-dejavu-core)\n",
                   source.string().c_str());
      ok = false;
      continue;
    }
    ok = writeIfChanged(folder / std::string(row.id), bytes) && ok;
  }
  return ok;
}

// Sound synthesis: 44,100 Hz stereo, written as Ogg Vorbis. Noise comes from fixed seeds and
// its integers are turned into fractions here (the standard distributions differ by library).

constexpr int32_t RATE = 44100;
constexpr double TAU = 2 * std::numbers::pi;

struct Noise {
  explicit Noise(uint32_t seed) : engine(seed) {}
  double next() { return static_cast<double>(engine()) / 2147483648.0 - 1.0; }  // -1 .. 1
  std::mt19937 engine;
};

using Mono = std::vector<double>;

Mono silence(double seconds) {
  return Mono(static_cast<size_t>(seconds * RATE), 0.0);
}

// A soft tone: a fundamental with two quiet partials under an attack and an exponential decay.
void addNote(Mono& out, double start, double length, double freq, double level) {
  const auto from = static_cast<size_t>(start * RATE);
  const auto count = static_cast<size_t>(length * RATE);
  for (size_t i = 0; i < count && from + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    const double env = std::min(1.0, t / 0.01) * std::exp(-3.0 * t / length) *
                       std::min(1.0, (length - t) / 0.01);
    const double w = TAU * freq * t;
    out[from + i] += level * env * (std::sin(w) + 0.3 * std::sin(2 * w) + 0.1 * std::sin(3 * w));
  }
}

double midi(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Levels in dB of full scale, so that at equal music and effect volumes an effect stands a few
// dB over the track it plays with and neither drowns the other: a track's whole RMS, an
// effect's loudest 50 ms (the interface's and a loop's quieter, beneath the game's own).
constexpr double MUSIC_LEVEL = -20, EFFECT_LEVEL = -12, QUIET_LEVEL = -16;
// The most a level's gain may lift a peak to.
constexpr double MOST_PEAK = 0.9;

double decibels(double meanSquare) { return 10 * std::log10(std::max(meanSquare, 1e-20)); }

double wholeLevel(const Mono& m) {
  double sum = 0;
  for (double v : m) sum += v * v;
  return decibels(m.empty() ? 0 : sum / static_cast<double>(m.size()));
}

double loudest50ms(const Mono& m) {
  const size_t window = RATE / 20;
  double best = 0, sum = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    sum += m[i] * m[i];
    if (i >= window) sum -= m[i - window] * m[i - window];
    best = std::max(best, sum / static_cast<double>(std::min(window, m.size())));
  }
  return decibels(best);
}

// The sound scaled from the level it has to the level asked, its peaks kept under MOST_PEAK.
Mono atLevel(Mono m, double has, double wanted) {
  double peak = 0;
  for (double v : m) peak = std::max(peak, std::abs(v));
  double gain = std::pow(10.0, (wanted - has) / 20);
  if (peak > 0) gain = std::min(gain, MOST_PEAK / peak);
  for (double& v : m) v *= gain;
  return m;
}

Mono track(const Mono& m) { return atLevel(m, wholeLevel(m), MUSIC_LEVEL); }

// Stereo with a little width: the right side a few samples behind the left.
std::vector<uint8_t> encodeStereo(const Mono& mono) {
  std::vector<float> samples(mono.size() * 2);
  for (size_t i = 0; i < mono.size(); ++i) {
    const double right = i >= 12 ? mono[i - 12] : 0.0;
    samples[2 * i] = static_cast<float>(std::clamp(mono[i], -1.0, 1.0));
    samples[2 * i + 1] = static_cast<float>(std::clamp(right, -1.0, 1.0));
  }
  return loom::media::VorbisEncoder::encode(samples, 2, RATE, 0.1);
}

// Chords of four beats each: a bass note, then the chord's notes rising one a beat.
Mono progression(const std::vector<std::vector<int>>& chords, double beat, double level) {
  Mono out = silence(static_cast<double>(chords.size()) * 4 * beat);
  for (size_t c = 0; c < chords.size(); ++c) {
    const double at = static_cast<double>(c) * 4 * beat;
    addNote(out, at, 4 * beat, midi(chords[c][0] - 12), level);
    for (size_t n = 1; n < chords[c].size(); ++n)
      addNote(out, at + static_cast<double>(n - 1) * beat, 2 * beat, midi(chords[c][n]),
              level * 0.7);
  }
  return out;
}

// The party screen's after-battle tracks: a bright major cadence for "victory", a slow falling
// minor line for "failure".
bool makePartyMusic(const fs::path& dir) {
  Mono victory = progression({{60, 64, 67, 72}, {65, 69, 72, 77}, {67, 71, 74, 79},
                              {72, 76, 79, 84}}, 0.22, 0.12);
  Mono failure = progression({{45, 48, 52, 57}, {44, 47, 52, 56}, {43, 46, 50, 55},
                              {40, 45, 48, 52}}, 0.36, 0.1);
  bool ok = writeIfChanged(dir / "victory.ogg", encodeStereo(track(victory)));
  return writeIfChanged(dir / "failure.ogg", encodeStereo(track(failure))) && ok;
}

// The title track (an intro rising to the first chord, then a loop that returns to it), the
// world map's brighter "happy", the battles' "battle" and the credits' "ending_credits".
bool makeMusic(const fs::path& folder) {
  const fs::path dir = folder / "assets/audio/music";
  std::error_code ec;
  fs::create_directories(dir, ec);
  Mono intro = silence(2.0);
  const int rise[] = {57, 60, 64, 67, 69, 72, 76, 79};
  for (int i = 0; i < 8; ++i) addNote(intro, i * 0.25, 0.5, midi(rise[i]), 0.12);
  Mono title = progression({{57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67},
                            {52, 56, 59, 64}}, 0.3, 0.12);
  Mono happy = progression({{60, 64, 67, 72}, {65, 69, 72, 77}, {67, 71, 74, 79},
                            {60, 64, 67, 72}}, 0.25, 0.12);
  // The battle's own: a low minor march.
  Mono battle = progression({{45, 52, 57, 60}, {43, 50, 55, 58}, {41, 48, 53, 57},
                             {40, 47, 52, 56}}, 0.2, 0.12);
  bool ok = writeIfChanged(dir / "title_intro.ogg", encodeStereo(track(intro)));
  ok = writeIfChanged(dir / "title.ogg", encodeStereo(track(title))) && ok;
  ok = writeIfChanged(dir / "battle.ogg", encodeStereo(track(battle))) && ok;
  ok = writeIfChanged(dir / "happy.ogg", encodeStereo(track(happy))) && ok;
  // The credits after the ending: a slow, warm descent.
  Mono ending = progression({{60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65},
                             {55, 59, 62, 67}}, 0.4, 0.1);
  ok = writeIfChanged(dir / "ending_credits.ogg", encodeStereo(track(ending))) && ok;
  // The sample town scene's: a lilting major "town_theme" and, after dark, a hushed minor
  // "river_night".
  Mono town = progression({{62, 66, 69, 74}, {67, 71, 74, 79}, {64, 67, 71, 76},
                           {69, 73, 76, 81}}, 0.28, 0.11);
  Mono river = progression({{50, 53, 57, 62}, {46, 50, 53, 58}, {48, 52, 55, 60},
                            {45, 49, 52, 57}}, 0.45, 0.09);
  ok = writeIfChanged(dir / "town_theme.ogg", encodeStereo(track(town))) && ok;
  ok = writeIfChanged(dir / "river_night.ogg", encodeStereo(track(river))) && ok;
  return makePartyMusic(dir) && ok;
}

// Short effects: clicks and scrolls for the interface, hits and clangs for battles, each
// variant from its own seed.
bool makeEffects(const fs::path& folder) {
  const fs::path dir = folder / "assets/audio/sfx";
  std::error_code ec;
  fs::create_directories(dir, ec);
  bool ok = true;
  auto write = [&](const std::string& name, const Mono& m, double level = EFFECT_LEVEL) {
    ok = writeIfChanged(dir / (name + ".ogg"), encodeStereo(atLevel(m, loudest50ms(m), level))) &&
         ok;
  };
  for (int v = 1; v <= 2; ++v) {
    Mono click = silence(0.08);
    addNote(click, 0, 0.06, v == 1 ? 1400 : 1100, 0.4);
    write("click_" + std::to_string(v), click, QUIET_LEVEL);
    // A filtered noise sweep.
    Noise noise(100 + v);
    Mono scroll = silence(0.3);
    double low = 0;
    for (size_t i = 0; i < scroll.size(); ++i) {
      const double t = static_cast<double>(i) / RATE;
      const double a = 0.02 + 0.2 * t / 0.3 * (v == 1 ? 1 : 0.6);
      low += a * (noise.next() - low);
      scroll[i] = 0.6 * low * std::sin(std::numbers::pi * t / 0.3);
    }
    write("scroll_" + std::to_string(v), scroll, QUIET_LEVEL);
  }
  // A stone block set down (the redesign dialog opens and closes with it): a dull knock over a
  // short gritty rattle.
  {
    Noise noise(150);
    Mono chunk = silence(0.35);
    double low = 0;
    for (size_t i = 0; i < chunk.size(); ++i) {
      const double t = static_cast<double>(i) / RATE;
      low += 0.15 * (noise.next() - low);
      chunk[i] = 0.7 * std::exp(-t * 22) * std::sin(TAU * 95 * t) +
                 0.5 * std::exp(-t * 12) * low;
    }
    write("stone_chunk_1", chunk);
  }
  // The town secret's flute: a short and a long breathy note (the Morse dot and dash).
  for (const auto& [name, length] : {std::pair{"flute_short", 0.18}, std::pair{"flute_long", 0.6}}) {
    Mono note = silence(length + 0.05);
    addNote(note, 0, length, 880, 0.35);
    write(name, note);
  }
  // A reward shown: a short major fanfare. The reward screen plays it looping until it is left,
  // so a long rest follows and the fanfare comes back only now and then.
  {
    Mono fanfare = silence(4.5);
    const int notes[] = {67, 72, 76, 79};
    for (int i = 0; i < 3; ++i) addNote(fanfare, i * 0.1, 0.15, midi(notes[i]), 0.22);
    addNote(fanfare, 0.3, 0.5, midi(notes[3]), 0.25);
    addNote(fanfare, 0.3, 0.5, midi(notes[1]), 0.12);
    write("get", fanfare);
  }
  // The town scene's ferry bell: a low bell's inharmonic partials ringing out.
  {
    Mono bell = silence(1.6);
    const double ratios[] = {0.5, 1.0, 1.19, 1.56, 2.0, 2.66};
    for (size_t i = 0; i < bell.size(); ++i) {
      const double t = static_cast<double>(i) / RATE;
      double s = 0;
      for (int p = 0; p < 6; ++p)
        s += std::sin(TAU * 392 * ratios[p] * t) * std::exp(-t * (1.5 + 1.2 * p)) / (p + 1);
      bell[i] = 0.3 * s * std::min(1.0, t / 0.003);
    }
    write("bell", bell);
  }
  // Its thunder under the flash: a crack of bright noise rolling off into low rumble.
  {
    Noise noise(160);
    Mono thunder = silence(2.2);
    double low = 0, lower = 0;
    for (size_t i = 0; i < thunder.size(); ++i) {
      const double t = static_cast<double>(i) / RATE;
      const double n = noise.next();
      low += 0.05 * (n - low);
      lower += 0.01 * (low - lower);
      thunder[i] = 0.6 * n * std::exp(-t * 25) + 2.5 * lower * std::exp(-t * 1.6) * (1 + 0.4 * std::sin(TAU * 3 * t));
    }
    write("thunder", thunder);
  }
  // A level gained on the party screen: a bright rising arpeggio.
  {
    Mono chime = silence(0.6);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) addNote(chime, i * 0.08, 0.3, midi(notes[i]), 0.25);
    write("level_up_1", chime);
  }
  // A map hint's twinkle: two high, soft bell notes.
  {
    Mono hint = silence(0.5);
    addNote(hint, 0, 0.3, midi(88), 0.16);
    addNote(hint, 0.09, 0.35, midi(95), 0.12);
    write("hint", hint, QUIET_LEVEL);
  }
  for (int v = 1; v <= 5; ++v) {
    Noise noise(200 + v);
    Mono hit = silence(0.25);
    const double thump = 70 + 12 * v;
    for (size_t i = 0; i < hit.size(); ++i) {
      const double t = static_cast<double>(i) / RATE;
      hit[i] = 0.5 * std::exp(-t * 30) * noise.next() +
               0.6 * std::exp(-t * 14) * std::sin(TAU * thump * t);
    }
    write("hit_" + std::to_string(v), hit);
  }
  for (int v = 1; v <= 3; ++v) {
    // A hit the armour takes: a muffled, shorter thud (the battle asks for three variants).
    Noise noise(250 + v);
    Mono hit = silence(0.18);
    const double thump = 55 + 8 * v;
    double low = 0;
    for (size_t i = 0; i < hit.size(); ++i) {
      const double t = static_cast<double>(i) / RATE;
      low += 0.15 * (noise.next() - low);
      hit[i] = 0.6 * std::exp(-t * 40) * low + 0.4 * std::exp(-t * 22) * std::sin(TAU * thump * t);
    }
    write("hit_weak_" + std::to_string(v), hit);
  }
  for (int enter = 0; enter <= 1; ++enter) {
    // Water: a low plop under a hiss of spray; leaving is shorter and brighter.
    Noise noise(300 + enter);
    const double length = enter ? 0.45 : 0.3;
    Mono splash = silence(length);
    double low = 0;
    for (size_t i = 0; i < splash.size(); ++i) {
      const double t = static_cast<double>(i) / RATE;
      low += (enter ? 0.08 : 0.2) * (noise.next() - low);
      const double plop = std::sin(TAU * (enter ? 180 : 260) * t * (1 - t)) * std::exp(-t * 18);
      splash[i] = 0.5 * low * std::exp(-t * (enter ? 7 : 11)) + 0.4 * plop;
    }
    write(enter ? "splash_enter" : "splash_exit", splash);
  }
  for (int v = 1; v <= 3; ++v) {
    // Metal: inharmonic partials that ring on.
    Mono clang = silence(0.6);
    const double base = 520 + 90 * v;
    const double ratios[] = {1.0, 2.76, 5.4, 8.93};
    for (size_t i = 0; i < clang.size(); ++i) {
      const double t = static_cast<double>(i) / RATE;
      double s = 0;
      for (int p = 0; p < 4; ++p)
        s += std::sin(TAU * base * ratios[p] * t) * std::exp(-t * (5 + 4 * p)) / (p + 1);
      clang[i] = 0.35 * s * std::min(1.0, t / 0.002);
    }
    write("clang_" + std::to_string(v), clang);
  }
  for (int v = 1; v <= 2; ++v) {
    // Embers of a splash: short crackles of sparse noise clicks.
    Noise noise(400 + v);
    Mono crackle = silence(0.2);
    for (size_t i = 0; i < crackle.size(); ++i) {
      const double t = static_cast<double>(i) / RATE;
      const double n = noise.next();
      crackle[i] = (std::abs(n) > 0.97 ? n : 0.05 * n) * std::exp(-t * (12 + 4 * v)) * 0.7;
    }
    write("ember_" + std::to_string(v), crackle);
  }
  {
    // The splash itself: a rising whoosh; and its loop, a low hum that repeats seamlessly.
    Noise noise(410);
    Mono whoosh = silence(0.4);
    double low = 0;
    for (size_t i = 0; i < whoosh.size(); ++i) {
      const double t = static_cast<double>(i) / RATE;
      low += (0.03 + 0.3 * t) * (noise.next() - low);
      whoosh[i] = 0.8 * low * std::sin(std::numbers::pi * t / 0.4);
    }
    write("ember_splash_1", whoosh);
    Mono hum = silence(1.0);
    for (size_t i = 0; i < hum.size(); ++i) {
      const double t = static_cast<double>(i) / RATE;
      hum[i] = 0.2 * std::sin(TAU * 110 * t) + 0.1 * std::sin(TAU * 220 * t + 0.5 * std::sin(TAU * 3 * t));
    }
    write("ember_loop", hum, QUIET_LEVEL);
  }
  {
    // A defender falls: a tone sliding down under a dull thud.
    Noise noise(400);
    Mono fall = silence(0.7);
    double phase = 0;
    for (size_t i = 0; i < fall.size(); ++i) {
      const double t = static_cast<double>(i) / RATE;
      phase += TAU * (440 - 380 * t / 0.7) / RATE;
      fall[i] = 0.4 * std::sin(phase) * std::exp(-t * 3) +
                0.3 * std::exp(-t * 25) * noise.next();
    }
    write("defender_killed_1", fall);
  }
  // A hero summoned: a soft rising swell; boosts: a chime that climbs with the level.
  {
    Mono summon = silence(0.5);
    for (int i = 0; i < 3; ++i) addNote(summon, i * 0.06, 0.35, midi(60 + 7 * i), 0.2);
    write("summon", summon);
  }
  // The battle's own: an axe's swing through the air, an enemy's death, the keeper's zap and
  // a stun's ring, each a sound a player should hear from the sample battle.
  for (int v = 1; v <= 2; ++v) {
    Noise noise(500 + v);
    Mono swing = silence(0.22);
    double low = 0;
    for (size_t i = 0; i < swing.size(); ++i) {
      const double t = static_cast<double>(i) / RATE;
      low += (0.05 + 0.5 * t) * (noise.next() - low);
      swing[i] = 0.9 * low * std::sin(std::numbers::pi * t / 0.22) +
                 0.25 * std::exp(-t * 40) * std::sin(TAU * (150 + 30 * v) * t);
    }
    write("axe_each_" + std::to_string(v), swing);
  }
  for (int v = 1; v <= 3; ++v) {
    // A squeal falling into a soft thud.
    Noise noise(600 + v);
    Mono death = silence(0.45);
    double phase = 0;
    for (size_t i = 0; i < death.size(); ++i) {
      const double t = static_cast<double>(i) / RATE;
      phase += TAU * (900 + 120 * v - 1500 * t) / RATE;
      death[i] = 0.35 * std::sin(phase) * std::exp(-t * 7) +
                 0.3 * std::exp(-std::abs(t - 0.3) * 60) * noise.next();
    }
    write("death_" + std::to_string(v), death);
  }
  {
    // Lightning: a crackle of bright noise over a falling buzz.
    Noise noise(700);
    Mono zap = silence(0.5);
    double phase = 0;
    for (size_t i = 0; i < zap.size(); ++i) {
      const double t = static_cast<double>(i) / RATE;
      phase += TAU * (1200 - 1600 * t) / RATE;
      const double n = noise.next();
      zap[i] = 0.45 * (std::abs(n) > 0.6 ? n : 0.2 * n) * std::exp(-t * 6) +
               0.25 * (std::sin(phase) > 0 ? 1.0 : -1.0) * std::exp(-t * 9);
    }
    write("spell_zap_1", zap);
    Mono stun = silence(0.5);
    addNote(stun, 0, 0.45, 1568, 0.18);
    addNote(stun, 0.04, 0.4, 2093, 0.12);
    write("stun", stun);
  }
  for (int v = 1; v <= 5; ++v) {
    Mono boost = silence(0.4);
    addNote(boost, 0, 0.25, midi(64 + 2 * v), 0.25);
    addNote(boost, 0.07, 0.25, midi(71 + 2 * v), 0.2);
    write("boost_" + std::to_string(v), boost);
  }
  return ok;
}

// Flag pictures: a few coloured bands, 48 by 32, for the flag icons of the language chooser
// ("assets/gfx/locales/") and the locale index ("assets/locales/_flags/").
bool makeFlags(const fs::path& folder) {
  auto flag = vellum::core::make<vellum::display::BitmapData>(48, 32, true, 0xFFFFFFFFu);
  const uint32_t bands[] = {0xFFB22234u, 0xFFFFFFFFu, 0xFFB22234u, 0xFFFFFFFFu};
  for (int32_t i = 0; i < 4; ++i) flag->fillRect({0, i * 8.0, 48, 8}, bands[i]);
  flag->fillRect({0, 0, 20, 16}, 0xFF3C3B6Eu);
  const auto png = flag->encode(flag->rect());
  std::error_code ec;
  fs::create_directories(folder / "assets/gfx/locales", ec);
  fs::create_directories(folder / "assets/locales/_flags", ec);
  bool ok = writeIfChanged(folder / "assets/gfx/locales/en_us.png", png);
  ok = writeIfChanged(folder / "assets/locales/_flags/en-US.png", png) && ok;
  // The sample's other two locales: three upright bands, and green with a white corner star.
  auto bandsFlag = vellum::core::make<vellum::display::BitmapData>(48, 32, true, 0xFFFFFFFFu);
  bandsFlag->fillRect({0, 0, 16, 32}, 0xFF0055A4u);
  bandsFlag->fillRect({32, 0, 16, 32}, 0xFFEF4135u);
  const auto bandsPng = bandsFlag->encode(bandsFlag->rect());
  ok = writeIfChanged(folder / "assets/gfx/locales/fr_fr.png", bandsPng) && ok;
  ok = writeIfChanged(folder / "assets/locales/_flags/fr-FR.png", bandsPng) && ok;
  auto greenFlag = vellum::core::make<vellum::display::BitmapData>(48, 32, true, 0xFF009900u);
  greenFlag->fillRect({0, 0, 18, 16}, 0xFFFFFFFFu);
  greenFlag->fillRect({7, 6, 4, 4}, 0xFF009900u);
  const auto greenPng = greenFlag->encode(greenFlag->rect());
  ok = writeIfChanged(folder / "assets/gfx/locales/eo.png", greenPng) && ok;
  return writeIfChanged(folder / "assets/locales/_flags/eo.png", greenPng) && ok;
}

// Achievement badges for the achievements page and the banner ("<art>/ui/achievements/<id>" and
// the locked "<id>_null", 88 by 88 under "_hd", 44 by 44 under "_orig"): a disc in the id's own
// colour with a lighter core; locked, in greys. "blank" is the empty ring a row shows before it
// is filled and a banner shows for a missing picture; "achievement_back" (only "_hd") is the
// banner's plate. The ids are those of the sample "assets/xml/achievements.xml".
bool makeAchievementBadges(const fs::path& folder) {
  static const char* const ids[] = {"menu_tips",   "menu_controls", "menu_access", "use_targets",
                                    "boost_tech_1", "boost_tech_2", "boost_tech_3", "win_first",
                                    "beat_game",    "sword_bearer", "first_star",  "two_banners",
                                    "keen_edge",    "keeper_grown", "no_leaks"};
  const uint32_t hues[] = {0xFFC08030u, 0xFF3080C0u, 0xFF40A050u, 0xFFB04060u, 0xFF8060C0u};
  bool ok = true;
  for (const char* art : {"_hd", "_orig"}) {
    const int32_t size = std::string(art) == "_hd" ? 88 : 44;
    const double half = size / 2.0, unit = size / 48.0;
    const fs::path dir = folder / "assets/gfx" / art / "ui/achievements";
    std::error_code ec;
    fs::create_directories(dir, ec);
    // 0 a badge, 1 its locked form, 2 the blank ring.
    auto badge = [&](uint32_t hue, int kind) {
      auto b = vellum::core::make<vellum::display::BitmapData>(size, size, true, 0);
      for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
          const double dx = x + 0.5 - half, dy = y + 0.5 - half;
          const double r = std::sqrt(dx * dx + dy * dy) / unit;
          if (r >= 22) continue;
          uint32_t c = r < 11 ? 0xFFF0E8C0u : (r < 19 ? hue : 0xFF202030u);
          if (kind == 1) c = r < 11 ? 0xFF707070u : (r < 19 ? 0xFF484848u : 0xFF202020u);
          if (kind == 2) c = r < 19 ? 0x40FFFFFFu : 0xFF606060u;
          b->setPixel32(x, y, c);
        }
      return b->encode(b->rect());
    };
    int32_t n = 0;
    for (const char* id : ids) {
      const uint32_t hue = hues[n++ % 5];
      ok = writeIfChanged(dir / (std::string(id) + ".png"), badge(hue, 0)) && ok;
      ok = writeIfChanged(dir / (std::string(id) + "_null.png"), badge(hue, 1)) && ok;
    }
    ok = writeIfChanged(dir / "blank.png", badge(0, 2)) && ok;
  }
  // The plate: 560 by 140 (280 by 70 in a game 600 pixels tall), dark blue with a gold rim.
  auto plate = vellum::core::make<vellum::display::BitmapData>(560, 140, true, 0xF0202A3Cu);
  plate->fillRect({0, 0, 560, 4}, 0xFFD8B050u);
  plate->fillRect({0, 136, 560, 4}, 0xFFD8B050u);
  plate->fillRect({0, 0, 4, 140}, 0xFFD8B050u);
  plate->fillRect({556, 0, 4, 140}, 0xFFD8B050u);
  ok = writeIfChanged(folder / "assets/gfx/_hd/ui/achievements/achievement_back.png",
                      plate->encode(plate->rect())) && ok;
  return ok;
}

// Every file under "assets/" but the built-in ids, sorted by id, typed by its extension;
// music under "assets/audio/music/".
// ---- icons: item strips (one square per level, level 1 first) and stat icons, in both art
// styles. Shapes are drawn by coverage of a few primitives over a unit square, so each style
// is the same picture at its own height.

using Argb = uint32_t;

struct Canvas {
  int32_t w = 0, h = 0;
  std::vector<Argb> px;
  Canvas(int32_t width, int32_t height) : w(width), h(height), px(size_t(width) * height, 0) {}
  void put(int32_t x, int32_t y, Argb c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
  }
};

// One icon of `size` pixels at (ox, oy): `inside(u, v)` in unit coordinates picks the colour
// of each pixel centre (0 for none).
template <typename F>
void drawIcon(Canvas& c, int32_t ox, int32_t size, F inside) {
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      double u = (x + 0.5) / size, v = (y + 0.5) / size;
      Argb colour = inside(u, v);
      if (colour) c.put(ox + x, y, colour);
    }
}

double dist(double u, double v, double cu, double cv) {
  return std::hypot(u - cu, v - cv);
}

// The distance of (u, v) from the segment a-b.
double segment(double u, double v, double au, double av, double bu, double bv) {
  double du = bu - au, dv = bv - av;
  double t = std::clamp(((u - au) * du + (v - av) * dv) / (du * du + dv * dv), 0.0, 1.0);
  return dist(u, v, au + t * du, av + t * dv);
}

Argb shade(Argb base, double f) {
  auto ch = [&](int shift) {
    return uint32_t(std::clamp(int(((base >> shift) & 0xFF) * f), 0, 255)) << shift;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// The glyph of an item kind or stat, by name; the frame and level pips are added around it.
Argb glyph(const std::string& name, double u, double v, Argb colour) {
  if (name.find("sword") != std::string::npos || name == "attack")
    return segment(u, v, 0.25, 0.75, 0.75, 0.25) < 0.08 || segment(u, v, 0.3, 0.55, 0.45, 0.7) < 0.05
               ? colour
               : 0;
  if (name.find("axe") != std::string::npos)
    return segment(u, v, 0.3, 0.82, 0.62, 0.22) < 0.05 ||
                   (dist(u, v, 0.6, 0.32) < 0.22 && u > 0.58 && v < 0.5)
               ? colour
               : 0;
  if (name.find("bow") != std::string::npos || name == "range") {
    double d = dist(u, v, 0.2, 0.5);
    return (std::fabs(d - 0.45) < 0.06 && u > 0.3) || std::fabs(u - 0.42) < 0.03 ? colour : 0;
  }
  if (name.find("helm") != std::string::npos || name == "defense")
    return (dist(u, v, 0.5, 0.6) < 0.32 && v < 0.62) || (std::fabs(v - 0.66) < 0.05 && std::fabs(u - 0.5) < 0.36)
               ? colour
               : 0;
  // A leather jerkin: a body narrowing to the waist, short sleeves, a lacing down the front.
  if (name.find("leather") != std::string::npos)
    return ((std::fabs(u - 0.5) < 0.22 - 0.06 * v && v > 0.25 && v < 0.85) ||
            (v > 0.25 && v < 0.45 && std::fabs(u - 0.5) < 0.36)) &&
                   !(std::fabs(u - 0.5) < 0.025 && v > 0.3)
               ? colour
               : 0;
  if (name.find("shield") != std::string::npos || name == "armor")
    return std::fabs(u - 0.5) < 0.3 * (1.2 - v) && v > 0.2 && v < 0.85 ? colour : 0;
  // A red-threaded charm: a cord from the top corners to a stone with a hole.
  if (name.find("charm") != std::string::npos)
    return segment(u, v, 0.28, 0.18, 0.5, 0.45) < 0.035 || segment(u, v, 0.72, 0.18, 0.5, 0.45) < 0.035 ||
                   (dist(u, v, 0.5, 0.62) < 0.2 && dist(u, v, 0.5, 0.62) > 0.07)
               ? colour
               : 0;
  if (name.find("ring") != std::string::npos || name == "dodge")
    return std::fabs(dist(u, v, 0.5, 0.55) - 0.25) < 0.06 || dist(u, v, 0.5, 0.28) < 0.07 ? colour : 0;
  if (name.find("herb") != std::string::npos)
    return dist(u, v, 0.42, 0.42) < 0.22 && dist(u, v, 0.58, 0.58) < 0.22 ? colour
           : segment(u, v, 0.5, 0.5, 0.3, 0.8) < 0.04                    ? colour
                                                                          : 0;
  if (name == "heal")
    return (std::fabs(u - 0.5) < 0.1 && std::fabs(v - 0.5) < 0.3) ||
                   (std::fabs(v - 0.5) < 0.1 && std::fabs(u - 0.5) < 0.3)
               ? colour
               : 0;
  if (name == "speed")
    return segment(u, v, 0.2, 0.3, 0.5, 0.5) < 0.06 || segment(u, v, 0.5, 0.5, 0.2, 0.7) < 0.06 ||
                   segment(u, v, 0.5, 0.3, 0.8, 0.5) < 0.06 || segment(u, v, 0.8, 0.5, 0.5, 0.7) < 0.06
               ? colour
               : 0;
  if (name == "regen")
    return std::fabs(dist(u, v, 0.5, 0.5) - 0.27) < 0.07 && !(u > 0.5 && v < 0.5) ? colour : 0;
  // Target modes: an arrow to the front or the back, a fist, a cracked ring, a coin, a star,
  // a die, a cross-hair, a shield's cross.
  if (name == "first" || name == "last") {
    const double tip = name == "first" ? 0.8 : 0.2, tail = 1 - tip;
    return segment(u, v, tail, 0.5, tip, 0.5) < 0.06 || segment(u, v, tip, 0.5, 0.5, 0.3) < 0.06 ||
                   segment(u, v, tip, 0.5, 0.5, 0.7) < 0.06
               ? colour
               : 0;
  }
  if (name == "strong")
    return std::fabs(u - 0.5) < 0.22 && v > 0.3 && v < 0.72 ? colour : 0;
  if (name == "weak")
    return std::fabs(dist(u, v, 0.5, 0.5) - 0.25) < 0.06 && std::fabs(u - v) > 0.08 ? colour : 0;
  if (name == "cheap")
    return dist(u, v, 0.5, 0.5) < 0.27 && std::fabs(dist(u, v, 0.5, 0.5) - 0.2) > 0.03 ? colour : 0;
  if (name == "effect") {
    const double a = std::atan2(v - 0.5, u - 0.5), r = dist(u, v, 0.5, 0.5);
    return r < 0.16 + 0.14 * std::fabs(std::cos(2.5 * a)) ? colour : 0;
  }
  if (name == "chance")
    return std::fabs(u - 0.5) < 0.26 && std::fabs(v - 0.5) < 0.26 &&
                   !(dist(u, v, 0.38, 0.38) < 0.06 || dist(u, v, 0.62, 0.62) < 0.06 ||
                     dist(u, v, 0.5, 0.5) < 0.06)
               ? colour
               : 0;
  if (name == "specific")
    return std::fabs(dist(u, v, 0.5, 0.5) - 0.24) < 0.05 || (std::fabs(u - 0.5) < 0.04 && std::fabs(v - 0.5) < 0.34) ||
                   (std::fabs(v - 0.5) < 0.04 && std::fabs(u - 0.5) < 0.34)
               ? colour
               : 0;
  if (name == "save")
    return std::fabs(u - 0.5) < 0.3 * (1.2 - v) && v > 0.2 && v < 0.85 &&
                   !(std::fabs(u - 0.5) < 0.05 || std::fabs(v - 0.45) < 0.05)
               ? colour
               : 0;
  // The defender panel's other target modes: sword and cross, a locked jaw, the shield
  // struck through, a crown.
  if (name == "attack_heal")
    return glyph("attack", u, v, colour) ||
                   ((std::fabs(u - 0.72) < 0.05 && std::fabs(v - 0.72) < 0.16) ||
                    (std::fabs(v - 0.72) < 0.05 && std::fabs(u - 0.72) < 0.16))
               ? colour
               : 0;
  if (name == "bulldog")
    return (std::fabs(dist(u, v, 0.5, 0.5) - 0.26) < 0.06 && v > 0.4) ||
                   (std::fabs(v - 0.42) < 0.05 && std::fabs(u - 0.5) < 0.3) ||
                   (v > 0.42 && v < 0.58 && std::fmod(u * 10, 2) < 1 && std::fabs(u - 0.5) < 0.22)
               ? colour
               : 0;
  if (name == "unsaved") {
    const bool shield = std::fabs(u - 0.5) < 0.3 * (1.2 - v) && v > 0.2 && v < 0.85;
    const bool inner = std::fabs(u - 0.5) < 0.3 * (1.2 - v) - 0.07 && v > 0.27 && v < 0.78;
    return (shield && !inner) || segment(u, v, 0.2, 0.2, 0.8, 0.8) < 0.05 ? colour : 0;
  }
  if (name == "boss")
    return (v > 0.55 && v < 0.72 && std::fabs(u - 0.5) < 0.3) ||
                   (v > 0.3 && v <= 0.55 && std::fabs(u - 0.5) < 0.3 &&
                    (std::fabs(u - 0.2) < 0.08 * (v - 0.3) / 0.25 + 0.02 ||
                     std::fabs(u - 0.5) < 0.08 * (v - 0.3) / 0.25 + 0.02 ||
                     std::fabs(u - 0.8) < 0.08 * (v - 0.3) / 0.25 + 0.02))
               ? colour
               : 0;
  // The unknown stat: a question of a dot under a bar.
  return (std::fabs(u - 0.5) < 0.08 && v > 0.25 && v < 0.6) || dist(u, v, 0.5, 0.75) < 0.08 ? colour : 0;
}

std::vector<uint8_t> png(const Canvas& c) {
  return loom::graphics::Image::encodePNG(c.px.data(), c.w, c.h, true, false);
}

struct IconKind {
  const char* kind;
  Argb colour;
};

// The sample item kinds and the stat icons (an icon name with a colour).
constexpr IconKind ITEM_KINDS[] = {{"weapon_sword", 0xFFC8CCD8u},
                                   {"weapon_axe", 0xFFC8B8A0u},
                                   {"weapon_bow", 0xFFC89A5Au},
                                   {"armor_helm", 0xFF8E9AAFu},
                                   {"armor_leather", 0xFFA8784Au},
                                   {"accessory_ring", 0xFFE3B23Cu},
                                   {"accessory_charm", 0xFFD8643Cu},
                                   {"nonequip_herb", 0xFF5DB84Au}};
constexpr IconKind STAT_ICONS[] = {{"heal", 0xFF43C45Au},   {"attack", 0xFFE0473Cu},
                                   {"speed", 0xFFF0D040u},  {"defense", 0xFF7A8CA8u},
                                   {"armor", 0xFF4F7BC4u},  {"regen", 0xFF3CC4B0u},
                                   {"range", 0xFFB07A3Cu},  {"dodge", 0xFFB46CE0u},
                                   {"unknown", 0xFF9A9A9Au},
                                   // The battle screen's target modes.
                                   {"first", 0xFFE8E0C8u},  {"last", 0xFFE8E0C8u},
                                   {"strong", 0xFFE0473Cu}, {"weak", 0xFF8CC43Cu},
                                   {"cheap", 0xFFF0C040u},  {"effect", 0xFFB46CE0u},
                                   {"chance", 0xFF3CC4B0u}, {"specific", 0xFFF08C3Cu},
                                   {"save", 0xFF4F7BC4u},
                                   // The defender panel's healer modes and the rest.
                                   {"attack_heal", 0xFFE08C3Cu}, {"bulldog", 0xFFC8A070u},
                                   {"unsaved", 0xFF9A9A9Au}, {"boss", 0xFFF0C040u}};
constexpr int32_t ITEM_LEVELS = 3;

// Item icon heights of the two styles, plain and big; they match the art-style table.
constexpr struct {
  const char* style;
  int32_t normal, big;
} ITEM_STYLES[] = {{"_orig", 24, 48}, {"_hd", 64, 128}};
constexpr struct {
  const char* style;
  int32_t size;
} STAT_STYLES[] = {{"_orig", 16}, {"_hd", 64}};

bool makeIcons(const fs::path& folder) {
  bool ok = true;
  for (const auto& style : ITEM_STYLES) {
    fs::path dir = folder / "assets" / "gfx" / style.style / "items";
    fs::create_directories(dir);
    for (const auto& kind : ITEM_KINDS) {
      for (bool big : {false, true}) {
        int32_t s = big ? style.big : style.normal;
        Canvas c(s * ITEM_LEVELS, s);
        for (int32_t level = 1; level <= ITEM_LEVELS; ++level) {
          // Higher levels glow warmer behind a brighter glyph, with a pip per level.
          Argb back = shade(0xFF30405Cu, 0.7 + 0.15 * level);
          Argb fore = shade(kind.colour, 0.6 + 0.1 * level);
          std::string name = kind.kind;
          drawIcon(c, (level - 1) * s, s, [&](double u, double v) -> Argb {
            bool edge = u < 0.06 || v < 0.06 || u > 0.94 || v > 0.94;
            if (edge) return 0xFF101018u;
            for (int32_t p = 0; p < level; ++p)
              if (dist(u, v, 0.14 + 0.15 * p, 0.88) < 0.05) return 0xFFFFFFFFu;
            if (Argb g = glyph(name, u, v, fore)) return g;
            return back;
          });
        }
        ok = writeIfChanged(dir / (std::string(kind.kind) + (big ? "_big" : "") + ".png"), png(c)) &&
             ok;
      }
    }
  }
  for (const auto& style : STAT_STYLES) {
    fs::path dir = folder / "assets" / "gfx" / style.style / "ui" / "doodads";
    fs::create_directories(dir);
    for (const auto& icon : STAT_ICONS) {
      Canvas c(style.size, style.size);
      std::string name = icon.kind;
      drawIcon(c, 0, style.size, [&](double u, double v) -> Argb {
        Argb g = glyph(name, u, v, icon.colour);
        if (g) return g;
        // A dark round backing, transparent outside.
        return dist(u, v, 0.5, 0.5) < 0.48 ? 0xFF202030u : 0;
      });
      ok = writeIfChanged(dir / ("stat_" + name + ".png"), png(c)) && ok;
    }
  }
  return ok;
}

// Images drawn in code, by path below the folder, as PNG files.
bool writeImages(const fs::path& folder,
                 const std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>>& images) {
  bool ok = true;
  for (const auto& [path, bitmap] : images)
    ok = writeIfChanged(folder / path, bitmap->encode(bitmap->rect())) && ok;
  return ok;
}

// The sample creatures' skin sheets, colour layers and the archer's atlas (see EntityArt.cpp).
bool makeEntityArt(const fs::path& folder) {
  bool ok = writeImages(folder, entityArt::images());
  for (const auto& [path, text] : entityArt::texts())
    ok = writeIfChanged(folder / path, std::vector<uint8_t>(text.begin(), text.end())) && ok;
  return ok;
}

bool writeManifest(const fs::path& folder) {
  std::set<std::string> builtIn;
  for (const auto& row : DefaultAssetLibrary::builtIns()) builtIn.insert(std::string(row.id));
  std::vector<AssetManifest::Record> records;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder / "assets", ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string id = fs::relative(it->path(), folder, ec).generic_string();
    std::string name = it->path().filename().string();
    if (ec || name.empty() || name[0] == '.' || name.ends_with(".tmp")) continue;
    if (builtIn.count(id)) continue;
    std::string type =
        id.rfind("assets/audio/music/", 0) == 0 ? "MUSIC" : loom::AssetLibrary::typeOfPath(id);
    records.push_back({uiImages::manifestId(id), id, type});
  }
  std::sort(
      records.begin(), records.end(),
      [](const AssetManifest::Record& a, const AssetManifest::Record& b) { return a.id < b.id; });
  std::string text = AssetManifest::write(records);
  return writeIfChanged(folder / DefaultAssetLibrary::MANIFEST,
                        std::vector<uint8_t>(text.begin(), text.end()));
}

// A folder the tool cannot write into is one error, not one per file.
bool writable(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder / "assets", ec);
  const fs::path probe = folder / ".make-content.tmp";
  bool ok = !ec;
  if (ok) {
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    ok = static_cast<bool>(out << 'x');
  }
  fs::remove(probe, ec);
  if (!ok)
    std::fprintf(stderr, "make-content: cannot write into %s\n", fs::absolute(folder, ec).c_str());
  return ok;
}

// The committed assets of the game's own content folder that `folder` lacks, copied in after
// the generated ones are made (so only the committed half is copied). The game's own folder is
// looked for from the program alone: the working folder may be `folder` itself, whose assets
// just made would stand in for the game's and nothing would be copied.
bool copyCommitted(const fs::path& folder) {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  const ContentFolder::Found source = ContentFolder::find(fs::path(), ec ? fs::path() : program);
  if (source.folder.empty()) {
    std::fprintf(stderr,
                 "make-content: %s, so %s holds the generated assets only (no locales, layouts "
                 "or data)\n",
                 ContentFolder::notFoundText(source).c_str(), fs::absolute(folder, ec).c_str());
    return false;
  }
  if (fs::equivalent(source.folder, folder, ec)) return true;
  const fs::path from = source.folder / "assets";
  bool ok = true;
  for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.' || name.ends_with(".tmp")) continue;
    const fs::path to = folder / "assets" / fs::relative(it->path(), from, ec);
    if (ec || fs::exists(to, ec)) continue;
    const int before = made.written;
    ok = writeIfChanged(to, readAll(it->path())) && ok;
    made.copied += made.written - before;
  }
  if (ec) {
    std::fprintf(stderr, "make-content: cannot read %s: %s\n", from.c_str(), ec.message().c_str());
    return false;
  }
  return ok;
}

int make(const fs::path& folder, bool generatedOnly) {
  if (!writable(folder)) return 1;
  bool ok = makeFonts(folder);
  ok = makeMusic(folder) && ok;
  ok = makeEffects(folder) && ok;
  ok = makeIcons(folder) && ok;
  ok = makeFlags(folder) && ok;
  ok = makeAchievementBadges(folder) && ok;
  // The stock widget images and white rectangles (UIImages.cpp), the sample creatures
  // (EntityArt.cpp), the sample battle map's picture and the battle map art (MapImages.cpp).
  ok = writeImages(folder, uiImages::all()) && ok;
  ok = makeEntityArt(folder) && ok;
  ok = writeImages(folder, mapImages::all()) && ok;
  // The sample effects and the floating numbers' glyph sheets (EffectArt.cpp).
  ok = writeImages(folder, effectArt::images()) && ok;
  // The range rings' outline quarters (ShapeArt.cpp).
  ok = writeImages(folder, shapeArt::circleOutlines()) && ok;
  // The skill orbs, their boxes and outlines, and the sample skills' icons (SkillArt.cpp).
  ok = writeImages(folder, skillArt::images()) && ok;
  // The shop's money icon, equip marks and upgrade arrow (ShopArt.cpp).
  ok = writeImages(folder, shopArt::images()) && ok;
  // The hero panel's dial, the spells' icons and cursor, the keeper's portraits (HeroArt.cpp).
  ok = writeImages(folder, heroArt::images()) && ok;
  // The world map's node spheres and marker (WorldMapArt.cpp).
  ok = writeImages(folder, worldMapArt::images()) && ok;
  // The Tiled overworld of the HD style, its base pieces and the features' images.
  ok = writeImages(folder, worldMapArt::tiledImages()) && ok;
  for (const auto& [path, text] : worldMapArt::tiledTexts())
    ok = writeIfChanged(folder / path, std::vector<uint8_t>(text.begin(), text.end())) && ok;
  // The global spells' tile sweep strips (SweepArt.cpp).
  ok = writeImages(folder, sweepArt::images()) && ok;
  // The sample cutscene's bubble, arrows and town square (CutsceneArt.cpp).
  ok = writeImages(folder, cutsceneArt::images()) && ok;
  for (const auto& [path, text] : cutsceneArt::texts())
    ok = writeIfChanged(folder / path, std::vector<uint8_t>(text.begin(), text.end())) && ok;
  // The sample town's market and its secret panel's pieces (TownArt.cpp).
  ok = writeImages(folder, townArt::images()) && ok;
  if (!generatedOnly) ok = copyCommitted(folder) && ok;
  // Last: the manifest lists what the functions above made.
  ok = writeManifest(folder) && ok;
  std::error_code ec;
  const std::string copied =
      made.copied ? ", " + std::to_string(made.copied) + " of them copied from the game's own" : "";
  std::printf("make-content: %d files in %s (%d written, %d unchanged%s)%s\n",
              made.written + made.unchanged, fs::absolute(folder, ec).c_str(), made.written,
              made.unchanged, copied.c_str(), ok ? "" : ", with the errors above");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  vellum::core::ArgReader reader(
      "make-content",
      "usage: make-content [--generated] [FOLDER]\n"
      "  makes the generated assets and the manifest in FOLDER (default: the working folder);\n"
      "  into a folder other than the game's own it also copies the committed assets FOLDER\n"
      "  lacks, so FOLDER is a whole content folder (--generated: the generated half only)\n");
  reader.flag("--generated").words(0, 1);
  if (const int code = reader.read(argc, argv); code >= 0) return code;
  const fs::path folder =
      reader.words().empty() ? fs::current_path() : fs::path(reader.words().front());
  try {
    return make(folder, reader.has("--generated"));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-content: %s\n", e.what());
    return 1;
  }
}
