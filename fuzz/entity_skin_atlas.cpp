// The road from an entity skin to the atlas readers over arbitrary bytes: the first line is the
// skin's path, the second its meta (the atlas description's file name), the rest that file's
// text, held as the asset "assets/gfx/<path>/<meta>". The sprite finds and reads it as a skin
// does (an id from data that would leave the assets is refused with the system's error), and
// the text goes through the Sparrow reader over a fresh sheet, as the skin's frames load.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "kite/editors/EntitySprite.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using kite::editors::EntitySprite;
  const std::string input = fuzz::text(data, size);
  const size_t first = input.find('\n');
  const size_t second = first == std::string::npos ? first : input.find('\n', first + 1);
  if (second == std::string::npos) return 0;
  const std::string path = input.substr(0, first);
  const std::string meta = input.substr(first + 1, second - first - 1);
  const std::string body = input.substr(second + 1);

  auto library = vellum::core::make<loom::AssetLibrary>();
  library->roots.push_back("/nonexistent-fuzz-root");
  library->entries["assets/gfx/" + path + "/" + meta] = {
      "TEXT", std::vector<uint8_t>(body.begin(), body.end()), ""};
  loom::Assets::registerLibrary("default", library);
  static const auto sprite = vellum::core::make<EntitySprite>();
  fuzz::guarded([&] {
    const bool has = sprite->checkHasAtlas(path, meta);
    const std::string text = sprite->getAtlasXmlStr(path, meta);
    if (!has && !text.empty()) fuzz::broken("an atlas text read where there is no atlas");
    if (text.size() > EntitySprite::MAX_ATLAS_BYTES) fuzz::broken("an atlas text over its cap");
    if (has && text != body) fuzz::broken("the atlas text is not the file's");
    if (text.empty()) return;
    fuzz::readAtlas(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                    &kite::graphics::frames::KtAtlasFrames::fromSparrow);
  });
  loom::Assets::unregisterLibrary("default");
  return 0;
}
