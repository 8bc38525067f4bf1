// A mod's file over arbitrary bytes, read through the mod's library as the game's loaders read
// it: the first byte picks the kind (a data document, a layout, a JSON document, a table, a
// plain text, a picture, a font, a sound, a dialogue project, a locale table, an art definition,
// a mouth file, a stitched picture, a layout and a stitched picture of the mod's own), the rest
// is the file. The game's own file stands
// beside it, so the checks of kind and structure run whole. Each read must end in the mod's
// file, the game's own or a vellum::core::Error; any other exception or a crash is a finding.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "loom/AssetLibrary.h"
#include "loom/text/Font.h"
#include "vellum/display/BitmapData.h"
#include "vexil/data/ModAssetLibrary.h"

namespace {

using com::corvanta::vexil::ModAssetLibrary;
using vellum::core::make;
using vellum::core::Ref;

struct Kind {
  const char* id;
  const char* type;
  std::string own;
};

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> table = [] {
    auto picture = make<vellum::display::BitmapData>(4, 4, true, 0xFF336699u);
    const std::vector<uint8_t> png = picture->encode(picture->rect());
    return std::vector<Kind>{
        {"assets/xml/items.xml", "TEXT", "<items><definition class='weapon'/><item/></items>\n"},
        {"assets/xml/ui/popup.xml", "TEXT",
         "<layout><include name='ui/units'/><sprite name='back'/><text name='text_title'/></layout>\n"},
        {"assets/xml/actions.json", "TEXT", "{\"actionSets\": [{\"name\": \"menu\"}]}\n"},
        {"assets/tables/exp.tsv", "TEXT", "level\texp_add\texp_total\n1\t0\t0\n2\t10\t10\n"},
        {"assets/xml/meta.txt", "TEXT", "kite\n"},
        {"assets/gfx/rat.png", "IMAGE", std::string(png.begin(), png.end())},
        {"assets/fonts/vera.ttf", "FONT", std::string()},
        {"assets/audio/sfx/click.ogg", "SOUND", std::string("OggS")},
        {"assets/colloquy/talk.mpf", "TEXT",
         "{\"project\": {\"name\": \"talk\", \"variables\": [{\"id\": 0, \"displayName\": "
         "\"event\"}]}, \"trees\": [{\"id\": 0, \"displayName\": \"mods\", \"nodes\": [{\"type\": "
         "\"branch\", \"id\": 0, \"variable\": 0, \"value\": \"\", \"condition\": \"==\", "
         "\"trueLink\": 1, \"falseLink\": -1}, {\"type\": \"set\", \"id\": 1, \"variable\": 0, "
         "\"operation\": \"=\", \"value\": \"go\", \"link\": -1}]}]}\n"},
        {"assets/locales/en-US/items.tsv", "TEXT", "FLAG\tTEXT\n$ITEM_A\tA sword\n$ITEM_B\tAn axe\n"},
        {"assets/xml/entities/rat.xml", "TEXT",
         "<data><graphic name='rat'><skin name='plain'/><anim name='idle'/></graphic></data>\n"},
        {"assets/gfx/char/mouth.txt", "TEXT", "wren:135,208\nbrannoc:135,208\n"},
        {"assets/gfx/bkg/night.stitch.txt", "TEXT", "sky.png\nwater.png:0,440\n"},
        {"assets/gfx/bkg/sky.png", "IMAGE", std::string(png.begin(), png.end())},
        // The mod's own, with no file of the game's beside it.
        {"assets/xml/ui/part.xml", "OWN", std::string()},
        {"assets/gfx/bkg/mine.stitch.txt", "OWN", std::string()},
    };
  }();
  return table;
}

struct Setup {
  std::filesystem::path mod;
  Ref<ModAssetLibrary> library;
  // The mod's folder goes with the process.
  ~Setup() {
    std::error_code ec;
    if (!mod.empty()) std::filesystem::remove_all(mod.parent_path(), ec);
  }
};

Setup& setup() {
  static Setup s;
  if (s.library) return s;
  char folder[] = "/tmp/fuzz-mod-file-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  s.mod = std::filesystem::path(folder) / "m";
  auto game = make<loom::AssetLibrary>();
  for (const Kind& k : kinds())
    if (std::string(k.type) != "OWN")
      game->entries[k.id] = {k.type, std::vector<uint8_t>(k.own.begin(), k.own.end()), ""};
  s.library = make<ModAssetLibrary>(s.mod.string(), game);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const Kind& kind = kinds()[data[0] % kinds().size()];
  Setup& s = setup();
  const std::filesystem::path file = s.mod / std::string(kind.id).substr(std::string("assets/").size());
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  const std::string type = kind.type;
  fuzz::guarded([&] {
    if (type == "IMAGE") {
      (void)s.library->getImage(kind.id);
      (void)s.library->imageFile(kind.id);
    } else if (type == "FONT") {
      (void)s.library->getFont(kind.id);
    } else if (type == "SOUND") {
      (void)s.library->getBytes(kind.id);
      (void)s.library->getAudioBuffer(kind.id);
    } else {
      (void)s.library->getText(kind.id);
    }
  });
  (void)ModAssetLibrary::takeDamagedFiles();
  return 0;
}
