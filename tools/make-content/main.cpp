// make-content: run in a folder, it makes the generated sample content below the folder's
// "assets/" and writes the folder's "manifest", which lists every file under "assets/" but the
// assets built into the program. Each kind of generated content has its own function below;
// everything is made the same way on every machine (fixed sources and seeds), and a file is
// only rewritten when its bytes change.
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
#include "evig1/DefaultAssetLibrary.h"
#include "evig1/FontAsset.h"
#include "loom/AssetLibrary.h"
#include "loom/media/VorbisEncoder.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/DefaultFonts.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes through a temporary file and a rename, so a reader never sees half a file.
bool writeIfChanged(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  if (fs::is_regular_file(file, ec) && readAll(file) == bytes) return true;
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
  return !ec;
}

bool has(std::string_view text, std::string_view word) {
  std::string lower(text);
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find(word) != std::string::npos;
}

// The thirty game fonts, as copies of DejaVu faces: serif for the serif fonts, mono for the
// mono ones, sans for the rest, each in the style its stored name gives.
bool makeFonts(const fs::path& folder) {
  bool ok = true;
  for (const auto& row : FontAsset::table()) {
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

// The title track (an intro rising to the first chord, then a loop that returns to it) and the
// world map's brighter "happy".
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
  bool ok = writeIfChanged(dir / "title_intro.ogg", encodeStereo(intro));
  ok = writeIfChanged(dir / "title.ogg", encodeStereo(title)) && ok;
  return writeIfChanged(dir / "happy.ogg", encodeStereo(happy)) && ok;
}

// Short effects: clicks and scrolls for the interface, hits and clangs for battles, each
// variant from its own seed.
bool makeEffects(const fs::path& folder) {
  const fs::path dir = folder / "assets/audio/sfx";
  std::error_code ec;
  fs::create_directories(dir, ec);
  bool ok = true;
  auto write = [&](const std::string& name, const Mono& m) {
    ok = writeIfChanged(dir / (name + ".ogg"), encodeStereo(m)) && ok;
  };
  for (int v = 1; v <= 2; ++v) {
    Mono click = silence(0.08);
    addNote(click, 0, 0.06, v == 1 ? 1400 : 1100, 0.4);
    write("click_" + std::to_string(v), click);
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
    write("scroll_" + std::to_string(v), scroll);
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
  return writeIfChanged(folder / "assets/locales/_flags/en-US.png", png) && ok;
}

// Every file under "assets/" but the built-in ids, sorted by id, typed by its extension;
// music under "assets/audio/music/".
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
    records.push_back({id, id, type});
  }
  std::sort(
      records.begin(), records.end(),
      [](const AssetManifest::Record& a, const AssetManifest::Record& b) { return a.id < b.id; });
  std::string text = AssetManifest::write(records);
  return writeIfChanged(folder / DefaultAssetLibrary::MANIFEST,
                        std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv) {
  fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::current_path();
  bool ok = makeFonts(folder);
  ok = makeMusic(folder) && ok;
  ok = makeEffects(folder) && ok;
  ok = makeFlags(folder) && ok;
  // Last: the manifest lists what the functions above made.
  ok = writeManifest(folder) && ok;
  return ok ? 0 : 1;
}
