#include "evig1/DefaultAssetLibrary.h"

#include <filesystem>

#include "kite/system/EngineSounds.h"
#include "kite/system/KtResources.h"
#include "loom/Assets.h"
#include "vellum/core/Reflect.h"

void DefaultAssetLibrary::init() {
  loom::AssetLibrary::init();
  std::error_code ec;
  auto cwd = std::filesystem::current_path(ec);
  if (!ec) roots.push_back((cwd / "assets").string());
#ifdef EV_SOURCE_DIR
  roots.push_back(std::string(EV_SOURCE_DIR) + "/assets");
#endif
  // The engine's two sounds, made by code and encoded at the first request.
  using kite::system::EngineSounds;
  using kite::system::KtResources;
  entries["kite/sounds/kite.ogg"] = {"SOUND", *KtResources::get(EngineSounds::KITE), {}};
  entries["kite/sounds/beep.ogg"] = {"SOUND", *KtResources::get(EngineSounds::BEEP), {}};
  // The engine's fonts are found by their family names ("Kite Pixel", "Kite Sans"), which the
  // platform's default fonts serve with stand-in faces.
  entries["kite/fonts/kitepixel.ttf"] = {"FONT", {}, {}};
  entries["kite/fonts/kitesans.ttf"] = {"FONT", {}, {}};
}

namespace {

[[maybe_unused]] const bool g_registered =
    (loom::Assets::setDefaultLibraryFactory([] {
       return vellum::core::Ref<loom::AssetLibrary>(vellum::core::make<DefaultAssetLibrary>());
     }),
     true);

}  // namespace

VELLUM_DEFINE_CLASS(DefaultAssetLibrary, "DefaultAssetLibrary", loom::AssetLibrary) {
  c.constructor();
}
