#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/editors/tiled/TiledLayer.h"
#include "kite/addons/editors/tiled/TiledTile.h"
#include "vellum/utils/ByteArray.h"

namespace kite::addons::editors::tiled {

// A "layer" element: size, position and tile data (CSV, or base64, plain or zlib), decoded
// on the first request into one array of gids, row by row.
class TiledTileLayer : public TiledLayer {
 public:
  static const std::string BASE64_CHARS;
  // Inflated data above this is refused whatever the layer's size says (64 MiB, as a
  // whole document).
  static constexpr int64_t MAX_INFLATED_BYTES = int64_t{64} << 20;

  void init(const vellum::xml::XmlElement& source, const vellum::core::Ref<TiledMap>& map);

  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  // One entry per base64 cell resolved, empty where no tile set owns the gid.
  std::vector<std::optional<TiledTile>> tiles;
  vellum::xml::XmlElement xmlData;

  virtual vellum::core::Ref<vellum::utils::ByteArray> getByteArrayData();
  // The base64 alphabet, "=" as 64 and any other character as 0; spaces, tabs and line
  // breaks are skipped wherever they are.
  virtual vellum::core::Ref<vellum::utils::ByteArray> base64ToByteArray(const std::string& data);
  // The gid without flags when a tile set of the map owns it, else 0; appends to `tiles`.
  virtual int32_t resolveTile(int32_t gid);
  virtual std::string get_encoding();
  virtual const std::string& get_csvData();
  // Kept once built; a request that fails leaves nothing behind, so the next one fails too.
  virtual const std::vector<int32_t>& get_tileArray();

 protected:
  std::optional<std::string> _csvData;
  std::optional<std::vector<int32_t>> _tileArray;

 private:
  std::string describe() const;
};

}  // namespace kite::addons::editors::tiled
