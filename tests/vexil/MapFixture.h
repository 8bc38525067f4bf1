#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kite/graphics/GraphicsTestUtil.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Object.h"
#include "vellum/display/BitmapData.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/IndexData.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"

namespace com::corvanta::vexil::test {

// A hub with the art heights and the map index the battle map steps read, an empty bitmap
// cache and a default asset library of images made in the test.
class MapFixture : public kite::test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    saved = OmniData::OMNI;
    savedLibrary = loom::Assets::getLibrary("default");
    hub = vellum::core::make<OmniData>();
    hub->GRAPHICS = vellum::core::make<GraphicStyleData>();
    for (auto [id, h] : {std::pair{"square", 32}, {"tile", 32}, {"square_hd", 128}, {"tile_hd", 128}})
      hub->GRAPHICS->addHeight(id, h);
    useTerrain("<legal><type id=\"meadow\"/></legal><water><type id=\"pond\"/></water>");
    OmniData::OMNI = hub;
    library = vellum::core::make<loom::AssetLibrary>();
    loom::Assets::registerLibrary("default", library);
  }
  void TearDown() override {
    OmniData::OMNI = saved;
    if (savedLibrary)
      loom::Assets::registerLibrary("default", savedLibrary);
    else
      loom::Assets::unregisterLibrary("default");
    CacheTest::TearDown();
  }
  // A map index of 2 tiles a square, "ev2", with this terrain table.
  void useTerrain(const std::string& terrain) {
    hub->index = vellum::core::make<IndexData>(
        vellum::xml::XmlElement::parse("<index><battle><tiles_per_square value=\"2\"/>"
                                       "<tileset_style value=\"ev2\"/><casual hp=\"1\" atk=\"1\"/>"
                                       "<terrain>" + terrain + "</terrain></battle></index>",
                                       "test/index.xml")
            .firstElement());
  }
  // The default library becomes the source tree's assets folder (the sample content).
  void useSourceAssets() {
    auto files = vellum::core::make<loom::AssetLibrary>();
    files->roots.push_back(std::string(EV_SOURCE_DIR) + "/assets");
    loom::Assets::registerLibrary("default", files);
  }
  // Puts the image into the library under the id, as a PNG file would be.
  void addImage(const std::string& id, const vellum::core::Ref<vellum::display::BitmapData>& image) {
    library->entries[id] = {"IMAGE", image->encode(image->rect()), ""};
  }
  // A sheet of w x h pixels whose every pixel is the colour.
  void addSheet(const std::string& id, int32_t w, int32_t h, uint32_t argb = 0xFF336699u) {
    addImage(id, vellum::core::make<vellum::display::BitmapData>(w, h, true, argb));
  }

  vellum::core::Ref<OmniData> hub;
  vellum::core::Ref<OmniData> saved;
  vellum::core::Ref<loom::AssetLibrary> library;
  vellum::core::Ref<loom::AssetLibrary> savedLibrary;
};

}  // namespace com::corvanta::vexil::test
