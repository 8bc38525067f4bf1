#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kite/GameFixture.h"
#include "kite/addons/ui/FontFixer.h"
#include "kite/addons/ui/KtUIState.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui::testing {

// A running game over an in-memory default library that tests fill with fonts (DejaVu faces
// of fonts-dejavu-core under test ids) and images; the font registry and the platform's asset
// caches start and end empty.
class AssetFixture : public kite::testing::GameFixture {
 protected:
  static constexpr const char* DEJAVU = "/usr/share/fonts/truetype/dejavu/";

  void SetUp() override {
    GameFixture::SetUp();
    _previous = loom::Assets::getLibrary("default");
    _library = vellum::core::make<loom::AssetLibrary>();
    loom::Assets::registerLibrary("default", _library);
    vellum::Assets::cache.clear();
    start();
    frame(0);
  }
  void TearDown() override {
    GameFixture::TearDown();
    vellum::Assets::cache.clear();
    if (_previous)
      loom::Assets::registerLibrary("default", _previous);
    else
      loom::Assets::unregisterLibrary("default");
  }
  // A DejaVu face ("DejaVuSans-Bold") under the id.
  void addFont(const std::string& id, const std::string& face) {
    std::ifstream in(std::string(DEJAVU) + face + ".ttf", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << face;
    _library->entries[id] = {"FONT", std::move(bytes), ""};
  }
  void addImage(const std::string& id, const vellum::core::Ref<vellum::display::BitmapData>& b) {
    _library->entries[id] = {"IMAGE", b->encode(b->rect()), ""};
  }
  // A w × h image whose pixel (x, y) is opaque with red x and green y.
  static vellum::core::Ref<vellum::display::BitmapData> gradient(int32_t w, int32_t h) {
    auto b = vellum::core::make<vellum::display::BitmapData>(w, h, true, 0);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        b->setPixel32(x, y,
                      0xFF000000u | uint32_t(x * 255 / std::max(1, w - 1)) << 16 |
                          uint32_t(y * 255 / std::max(1, h - 1)) << 8);
    return b;
  }
  void addText(const std::string& id, const std::string& text) {
    _library->entries[id] = {"TEXT", std::vector<uint8_t>(text.begin(), text.end()), ""};
  }

  vellum::core::Ref<loom::AssetLibrary> _previous;
  vellum::core::Ref<loom::AssetLibrary> _library;
};

}  // namespace kite::addons::ui::testing
