// The cutscene's picture tables over any text: the text is both the mouth file of the hd
// character folder and the image aliases file. Each read ends with its table or a
// vellum::core::Error; a text over its cap is refused, and no entry holds a position that is
// not a number. A talking frame built from it keeps its portrait's size wherever the mouth is.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/display/BitmapData.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vexil/util/CutsceneAliases.h"
#include "vexil/util/MouthIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace com::corvanta::vexil;
  const std::string text = fuzz::text(data, size);
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  auto library = vellum::core::make<loom::AssetLibrary>();
  library->roots.push_back("/nonexistent-fuzz-root");
  library->entries["assets/gfx/_hd/cutscenes/char/mouth.txt"] = {"TEXT", bytes, ""};
  library->entries[std::string("assets/xml/") + CutsceneAliases::DATA_ID + ".xml"] = {"TEXT", bytes, ""};
  loom::Assets::registerLibrary("default", library);
  const auto trace = vellum::core::Trace::get();
  vellum::core::Trace::set([](const vellum::core::Dynamic&, const vellum::core::Trace::PosInfos*) {});
  fuzz::guarded([&] {
    auto mouths = vellum::core::make<MouthIndex>(true);
    if (size > MouthIndex::MAX_BYTES) fuzz::broken("a mouth file over its cap was read");
    for (const auto& [name, at] : mouths->index) {
      if (name.find('\n') != std::string::npos) fuzz::broken("a mouth name holds a line break");
      if (at && (!std::isfinite(at->x) || !std::isfinite(at->y)))
        fuzz::broken("a mouth position that is no number");
    }
    static const auto portrait = vellum::core::make<vellum::display::BitmapData>(8, 8, true, 0xFF808080u);
    static const auto mouth = vellum::core::make<vellum::display::BitmapData>(5, 5, true, 0xFFFF0000u);
    static const auto portraitPng = portrait->encode(portrait->rect());
    static const auto mouthPng = mouth->encode(mouth->rect());
    int built = 0;
    for (const auto& [name, at] : mouths->index) {
      if (!at || ++built > 3) continue;
      library->entries[mouths->path + name + ".png"] = {"IMAGE", portraitPng, ""};
      library->entries[mouths->path + name + "_mouth.png"] = {"IMAGE", mouthPng, ""};
      const std::string key = mouths->getTalkFrame(mouths->path + name + ".png");
      if (auto frame = kite::KtG::bitmap->get(key)) {
        if (frame->bitmap->width() != 8 || frame->bitmap->height() != 8)
          fuzz::broken("a talking frame larger than its portrait");
        kite::KtG::bitmap->removeByKey(key);
      }
    }
  });
  fuzz::guarded([&] {
    auto aliases = vellum::core::make<CutsceneAliases>(true);
    if (size > CutsceneAliases::MAX_BYTES) fuzz::broken("an aliases file over its cap was read");
    for (const auto& [id, src] : aliases->images)
      if (src.empty()) fuzz::broken("an alias to the empty name");
    aliases->destroy();
    if (!aliases->images.empty() || !aliases->lights.empty()) fuzz::broken("destroy left entries");
  });
  vellum::core::Trace::set(trace);
  loom::Assets::unregisterLibrary("default");
  return 0;
}
