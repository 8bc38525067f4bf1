/*
 * Reads a tile layer element and turns its data text into one flat array of gids on the first
 * request. init only checks and stores the data element; get_tileArray does the decoding and keeps
 * the result. CSV text is split into numbers that are stored as parsed. Base64 text goes through
 * getByteArrayData, which may inflate it, and then through resolveTile cell by cell, which checks
 * each gid against the map and also fills tiles.
 */
#include "kite/addons/editors/tiled/TiledTileLayer.h"

#include <algorithm>
#include <array>

#include "kite/addons/editors/tiled/TiledMap.h"
#include "kite/addons/editors/tiled/TiledTileSet.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"

namespace kite::addons::editors::tiled {

using vellum::core::Error;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::utils::ByteArray;
using vellum::utils::Endian;
using vellum::xml::XmlElement;

const std::string TiledTileLayer::BASE64_CHARS =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

namespace {

const std::array<int32_t, 256>& base64Lookup() {
  static const std::array<int32_t, 256> table = [] {
    std::array<int32_t, 256> t{};
    // The "=" is last in the alphabet, at index 64, so base64ToByteArray can tell padding by
    // testing for values below 64.
    for (size_t i = 0; i < TiledTileLayer::BASE64_CHARS.size(); ++i)
      t[static_cast<unsigned char>(TiledTileLayer::BASE64_CHARS[i])] = static_cast<int32_t>(i);
    return t;
  }();
  return table;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Keeps empty pieces: "1,2," gives "1", "2" and "". The separator must not be empty, or start
// would never advance.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    if (end == std::string::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, end - start));
    start = end + separator.size();
  }
}

}  // namespace

void TiledTileLayer::init(const XmlElement& source, const Ref<TiledMap>& map) {
  TiledLayer::init(source, map);
  type = TiledLayerType::TILE;
  auto text = source.optionalAttribute("x");
  x = text ? Num::parseInt(*text) : 0;
  text = source.optionalAttribute("y");
  y = text ? Num::parseInt(*text) : 0;
  width = Num::parseInt(source.attribute("width"));
  height = Num::parseInt(source.attribute("height"));
  tiles.clear();
  if (!source.hasElement("data")) throw Error("Error loading TiledLayer level data");
  xmlData = source.element("data");
}

std::string TiledTileLayer::describe() const {
  return "TiledLayer \"" + name + "\"";
}

std::string TiledTileLayer::get_encoding() {
  return xmlData.attribute("encoding");
}

const std::string& TiledTileLayer::get_csvData() {
  if (!_csvData) {
    if (get_encoding() != "csv") throw Error("Must use CSV encoding in order to get CSV data.");
    std::string text = xmlData.innerText();
    const size_t first = text.find_first_not_of(" \t\n\v\f\r");
    // Text of nothing but blanks is kept as an empty string, so it counts as read and is not
    // fetched again.
    _csvData = first == std::string::npos ? std::string() : text.substr(first);
  }
  return *_csvData;
}

Ref<ByteArray> TiledTileLayer::base64ToByteArray(const std::string& data) {
  const auto& lookup = base64Lookup();
  // Blanks anywhere (tab indentation included) would shift every later group.
  std::string text;
  text.reserve(data.size());
  for (char c : data)
    if (!isBlank(c)) text += c;

  auto bytes = make<ByteArray>();
  // Four characters carry up to three bytes: "TWFu" looks up as 19, 22, 5, 46 and gives 77, 97,
  // 110. A tail of fewer than four characters is dropped.
  for (size_t i = 0; i + 3 < text.size(); i += 4) {
    const int32_t c1 = lookup[static_cast<unsigned char>(text[i])];
    const int32_t c2 = lookup[static_cast<unsigned char>(text[i + 1])];
    const int32_t c3 = lookup[static_cast<unsigned char>(text[i + 2])];
    const int32_t c4 = lookup[static_cast<unsigned char>(text[i + 3])];
    if (c2 < 64) bytes->writeByte(c1 << 2 | (c2 >> 4 & 3));
    // Padding suppresses its byte: "TQ==" has 64 in third and fourth place, so just the first
    // byte, 77, is written.
    if (c3 < 64) bytes->writeByte((c2 << 4 & 0xFF) | (c3 >> 2 & 0xF));
    if (c4 < 64) bytes->writeByte(c4 + ((c3 & 3) << 6));
  }
  bytes->position = 0;
  return bytes;
}

Ref<ByteArray> TiledTileLayer::getByteArrayData() {
  if (get_encoding() != "base64")
    throw Error("Must use base64 encoding in order to get tileArray data.");
  Ref<ByteArray> bytes = base64ToByteArray(xmlData.innerText());
  bytes->endian = Endian::LITTLE;
  if (auto compression = xmlData.optionalAttribute("compression")) {
    if (*compression != "zlib") throw Error("TiledLayer - data compression type not supported!");
    // A compressed layer holds four bytes a cell; more is a compression bomb.
    const int64_t cells = int64_t{std::max(width, 0)} * std::max(height, 0);
    // A negative width or height counts as zero. A layer of 100 x 50 cells may inflate to 20000
    // bytes.
    const int64_t cap = std::min(cells * 4, MAX_INFLATED_BYTES);
    try {
      bytes->uncompress("zlib", static_cast<size_t>(cap));
    } catch (const Error& e) {
      // Only the size failure is reworded with the layer's name and dimensions; other errors pass
      // through unchanged.
      if (e.errorID() != ByteArray::TOO_LARGE) throw;
      throw Error(describe() + ": the inflated tile data is larger than " + std::to_string(cap) +
                  " bytes (" + std::to_string(width) + " x " + std::to_string(height) +
                  " cells of 4 bytes)");
    }
  }
  // Gids are stored low byte first: the bytes 05 00 00 80 must read as 0x80000005.
  bytes->endian = Endian::LITTLE;
  return bytes;
}

// Appends exactly one entry to tiles on every path, so the entries stay in step with the cells
// that get_tileArray collects. For an owned gid of 0x80000005 it returns 5, while the stored tile
// keeps the flip.
int32_t TiledTileLayer::resolveTile(int32_t gid) {
  TiledTile tile(gid);
  // Gid 0 is an empty cell, whatever the tile sets' ranges say.
  if (tile.tilesetID == 0) {
    tiles.emplace_back(std::nullopt);
    return 0;
  }
  if (Ref<TiledMap> owner = map.lock()) {
    if (Ref<TiledTileSet> set = owner->getGidOwner(tile.tilesetID)) {
      tiles.emplace_back(tile);
      return tile.tilesetID;
    }
  }
  tiles.emplace_back(std::nullopt);
  return 0;
}

const std::vector<int32_t>& TiledTileLayer::get_tileArray() {
  if (_tileArray) return *_tileArray;
  if (xmlData.hasElement("chunk"))
    throw Error(describe() + ": chunked tile data (an infinite map) is not supported");
  std::vector<int32_t> cells;
  if (get_encoding() == "csv") {
    const std::string& csv = get_csvData();
    // One "\r\n" anywhere selects that separator for the whole text. A comma at the end of a row
    // leaves an empty piece, which is skipped below: "1,2,\n3,4" gives four cells.
    const std::string separator = csv.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    for (const std::string& row : split(csv, separator))
      for (const std::string& cell : split(row, ","))
        if (!cell.empty()) cells.push_back(Num::parseInt(cell));
  } else {
    // resolveTile treats a lost map like an unowned gid, so without this test the whole layer
    // would be decoded as zeros and kept.
    if (map.expired()) throw Error(describe() + ": the layer's map is gone");
    Ref<ByteArray> bytes = getByteArrayData();
    const size_t tilesBefore = tiles.size();
    try {
      cells.reserve(bytes->get_length() / 4);
      while (bytes->position < bytes->get_length())
        cells.push_back(resolveTile(static_cast<int32_t>(bytes->readUnsignedInt())));
    } catch (...) {
      // Takes back the entries added by the failed attempt; otherwise a repeated request would
      // pile up more of them.
      tiles.resize(tilesBefore, std::nullopt);
      throw;
    }
  }
  _tileArray = std::move(cells);
  return *_tileArray;
}

}  // namespace kite::addons::editors::tiled
