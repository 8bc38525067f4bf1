/*
 * Gives the Tiled tests a common fixture and helpers to build maps and encoded tile data. SetUp
 * registers the fixtures folder as a library and redirects trace output into a list; TearDown
 * undoes both, so one test leaves nothing registered for the next. A map comes either from a
 * fixture file through load or from a string through mapText and fromText, and errorOf turns a
 * thrown error into text to compare.
 */
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

#include "kite/addons/editors/tiled/TiledData.h"
#include "kite/addons/editors/tiled/TiledMap.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vellum/xml/XmlElement.h"

namespace kite::test {

// The asset library "tmx" holds the TMX and TSX files of the fixtures folder, as "assets/...".
class TiledTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto fixtures = vellum::core::make<loom::AssetLibrary>();
    fixtures->roots.push_back(std::string(EV_SOURCE_DIR) +
                              "/tests/kite/addons/editors/tiled/fixtures");
    loom::Assets::registerLibrary("tmx", fixtures);
    vellum::core::Trace::set(
        [this](const vellum::core::Dynamic& value, const vellum::core::Trace::PosInfos*) {
          traced.push_back(value.asString());
        });
  }
  // The trace callback captures this, so it has to be removed before the fixture object is
  // destroyed.
  void TearDown() override {
    vellum::core::Trace::set(nullptr);
    loom::Assets::unregisterLibrary("tmx");
  }

  using TiledMap = kite::addons::editors::tiled::TiledMap;

  static vellum::core::Ref<TiledMap> load(const std::string& file) {
    return vellum::core::make<TiledMap>("tmx:assets/maps/" + file, std::string("tmx:assets/maps/"));
  }
  static vellum::core::Ref<TiledMap> fromText(const std::string& text,
                                              const std::string& rootPath = "tmx:assets/maps/") {
    return vellum::core::make<TiledMap>(vellum::xml::XmlElement::parse(text, "inline.tmx"),
                                        rootPath);
  }
  // A map of one tile set (gids 1 to 8) around the given layers and tile sets.
  static std::string mapText(const std::string& inside, int32_t width = 4, int32_t height = 1) {
    // The sheet of 32 x 16 pixels holds 4 x 2 tiles of 8 pixels, hence gids 1 to 8; gid 9 is the
    // first that belongs to no set.
    return "<map width='" + std::to_string(width) + "' height='" + std::to_string(height) +
           "' tilewidth='8' tileheight='8'><tileset firstgid='1' name='sheet' tilewidth='8' "
           "tileheight='8'><image source='s.png' width='32' height='16'/></tileset>" +
           inside + "</map>";
  }
  // An empty result means that nothing was thrown. Exceptions of other types pass through and fail
  // the test.
  static std::string errorOf(const std::function<void()>& body) {
    try {
      body();
    } catch (const vellum::core::Error& e) {
      return e.message();
    }
    return "";
  }
  static std::string base64(const std::vector<uint8_t>& bytes) { return tiled::base64(bytes); }
  static std::vector<uint8_t> cells(const std::vector<uint32_t>& gids) {
    return tiled::cells(gids);
  }
  static std::vector<uint8_t> zlib(const std::vector<uint8_t>& plain) {
    // size goes in as the capacity, with room for the worst case, and comes back as the number of
    // bytes written, so the buffer is cut to it afterwards.
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, plain.data(), static_cast<uLong>(plain.size()), 9);
    out.resize(size);
    return out;
  }

  std::vector<std::string> traced;
};

}  // namespace kite::test
