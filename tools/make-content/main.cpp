// make-content: run in a folder, it makes the generated sample content below the folder's
// "assets/" and writes the folder's "manifest", which lists every file under "assets/" but the
// assets built into the program. Each kind of generated content has its own function below;
// everything is made the same way on every machine (fixed sources and seeds), and a file is
// only rewritten when its bytes change.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "evig1/AssetManifest.h"
#include "evig1/DefaultAssetLibrary.h"
#include "evig1/FontAsset.h"
#include "loom/AssetLibrary.h"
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
  // Last: the manifest lists what the functions above made.
  ok = writeManifest(folder) && ok;
  return ok ? 0 : 1;
}
