/*
 * Builds the map model from XML in a fixed order: attributes, properties, tile sets, layers. The
 * properties come before the last two because they fill noLoadHash, which both consult. The tile
 * sets are then indexed by gid, so that getGidOwner can answer by binary search. An error on the
 * way gets the map's name added to its stack and goes on to the caller.
 */
#include "kite/addons/editors/tiled/TiledMap.h"

#include <algorithm>
#include <cctype>
#include <queue>

#include "kite/addons/editors/tiled/TiledImageLayer.h"
#include "kite/addons/editors/tiled/TiledObjectLayer.h"
#include "kite/addons/editors/tiled/TiledTileLayer.h"
#include "loom/AssetPath.h"
#include "vellum/Assets.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Trace.h"

namespace kite::addons::editors::tiled {

using kite::util::KtColor;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

constexpr const char* BLANKS = " \t\n\v\f\r";

// Blank text gives the empty string. For " ab " the first kept index is 1 and the last is 2, so
// the length is 2 - 1 + 1 = 2.
std::string trim(const std::string& text) {
  const size_t first = text.find_first_not_of(BLANKS);
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

}  // namespace

void TiledMap::init(const std::string& path, const std::optional<std::string>& rootPath) {
  this->rootPath = rootPath.value_or("");
  // Set before anything is read, since the error reports use it.
  _mapName = path;
  std::optional<std::string> text = vellum::Assets::getText(path, XmlElement::MAX_BYTES);
  if (!text) throw Error("TiledMap: there is no text asset \"" + path + "\"");
  load(XmlElement::parse(*text, path));
}

void TiledMap::init(const XmlElement& document, const std::optional<std::string>& rootPath) {
  this->rootPath = rootPath.value_or("");
  _mapName = document.source().empty() ? std::string("(document)") : document.source();
  if (!document) throw Error("TiledMap: no XML document");
  load(document);
}

void TiledMap::load(const XmlElement& document) {
  properties = make<TiledPropertySet>();
  try {
    // A caller may pass the whole document or the map element itself.
    XmlElement source = document.isDocument() ? document.element("map") : document;
    loadAttributes(source);
    loadProperties(source);
    loadTilesets(source);
    loadLayers(source);
  } catch (Error& e) {
    // The text stays the reader's own; the report says which map it came from.
    e.stack().push_back("TiledMap \"" + _mapName + "\"");
    // The error is caught by reference, so the rethrown object carries the added stack entry.
    throw;
  }
}

void TiledMap::loadAttributes(const XmlElement& source) {
  version = source.optionalAttribute("version").value_or("unknown");
  orientation = source.optionalAttribute("orientation").value_or("orthogonal");
  backgroundColor = KtColor();
  if (auto text = source.optionalAttribute("backgroundcolor"))
    backgroundColor = KtColor::fromString(*text).value_or(KtColor());
  width = Num::parseInt(source.attribute("width"));
  height = Num::parseInt(source.attribute("height"));
  tileWidth = Num::parseInt(source.attribute("tilewidth"));
  tileHeight = Num::parseInt(source.attribute("tileheight"));
  // The factors come from the file, and a plain signed product that overflows would be undefined
  // behaviour. 100 tiles of 32 pixels give 3200.
  fullWidth = Num::wrapMul(width, tileWidth);
  fullHeight = Num::wrapMul(height, tileHeight);
}

// Splits "noload" at commas, semicolons and bars: "a, b;c" skips a, b and c. An empty piece, as
// after a trailing comma, enters the empty name, which then matches tile sets without a name.
void TiledMap::loadProperties(const XmlElement& source) {
  for (const XmlElement& set : source.elements("properties")) properties->extend(set);
  std::optional<std::string> noLoad = properties->get("noload");
  if (!noLoad) return;
  size_t start = 0;
  while (true) {
    const size_t end = noLoad->find_first_of(",;|", start);
    noLoadHash[trim(noLoad->substr(start, end == std::string::npos ? end : end - start))] = true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

void TiledMap::loadTilesets(const XmlElement& source) {
  for (const XmlElement& element : source.elements("tileset")) {
    // A nameless tile set is looked up under the empty name; loadLayers, in contrast, never skips
    // a layer that has no name attribute.
    if (noLoadHash.count(element.optionalAttribute("name").value_or(""))) continue;
    Ref<TiledTileSet> set;
    try {
      set = make<TiledTileSet>(element, rootPath);
    } catch (const Error& e) {
      // Only a refused path is reworded with the map's name, keeping its error ID; other errors
      // pass through unchanged.
      if (e.errorID() != loom::AssetPath::REFUSED) throw;
      throw Error("TiledMap \"" + _mapName + "\": " + e.message(), e.errorID());
    }
    if (!set->missingSource.empty())
      vellum::core::Trace::trace(std::string("TiledMap \"" + _mapName + "\": the tile set file \"" +
                                             set->missingSource +
                                             "\" is missing; the tile set owns no tiles"));
    // Of two sets with one name the later takes the map entry, while the array keeps both, so gid
    // lookups still reach the earlier one.
    tilesets[set->name.value_or("")] = set;
    tilesetArray.push_back(set);
  }
  indexGids();
}

// Goes over the elements twice: first to add up the declared cells, then to build the layers. Both
// passes skip "noload" names, so a skipped layer does not count towards the limit.
void TiledMap::loadLayers(const XmlElement& source) {
  auto self = this->self<TiledMap>();
  // Each layer's data is capped, but a small file may declare many large layers: the cells of
  // all of them together are bounded from the headers, before any data is inflated.
  int64_t cells = 0;
  for (const XmlElement& element : source.elements()) {
    if (vellum::core::Ascii::lower(element.name()) != "layer") continue;
    if (auto name = element.optionalAttribute("name"))
      if (noLoadHash.count(*name)) continue;
    // Negative sizes count as 0; otherwise a negative product could lower the sum and hide a large
    // layer.
    const int64_t w = std::max(Num::parseInt(element.optionalAttribute("width").value_or("0")), 0);
    const int64_t h = std::max(Num::parseInt(element.optionalAttribute("height").value_or("0")), 0);
    // The product is taken in 64 bits, since 65536 x 65536 would not fit in 32. The check after
    // each addition keeps the sum far from overflow. One 4096 x 4096 layer just fits, and one more
    // cell throws.
    cells += w * h;
    if (cells > MAX_CELLS)
      throw Error("TiledMap: the tile layers declare more than " + std::to_string(MAX_CELLS) +
                  " cells together (at layer \"" +
                  element.optionalAttribute("name").value_or("") + "\", " + std::to_string(w) +
                  " x " + std::to_string(h) + ")");
  }
  for (const XmlElement& element : source.elements()) {
    if (auto name = element.optionalAttribute("name"))
      if (noLoadHash.count(*name)) continue;
    const std::string kind = vellum::core::Ascii::lower(element.name());
    Ref<TiledLayer> layer;
    if (kind == "layer")
      layer = make<TiledTileLayer>(element, self);
    else if (kind == "objectgroup")
      layer = make<TiledObjectLayer>(element, self);
    else if (kind == "imagelayer")
      layer = make<TiledImageLayer>(element, self);
    else
      continue;
    layers.push_back(layer);
    // A later layer of the same name replaces the earlier one here, but both stay in `layers`.
    layerMap[layer->name] = layer;
  }
}

Ref<TiledTileSet> TiledMap::getTileSet(const std::string& name) const {
  auto it = tilesets.find(name);
  return it == tilesets.end() ? nullptr : it->second;
}

Ref<TiledLayer> TiledMap::getLayer(const std::string& name) const {
  auto it = layerMap.find(name);
  return it == layerMap.end() ? nullptr : it->second;
}

// Sweeps over the sorted range ends and gives each stretch between two neighbours to the earliest
// set covering it. Say set 0 holds gids 1 to 100 and set 1 holds 51 to 150. The bounds are 1, 51,
// 101 and 151; set 0 wins the first two stretches, which merge into [1, 101), and set 1 keeps
// [101, 151).
void TiledMap::indexGids() const {
  _gidSpans.clear();
  std::vector<std::pair<int64_t, size_t>> starts;
  std::vector<int64_t> bounds;
  for (size_t i = 0; i < tilesetArray.size(); ++i) {
    const auto& set = tilesetArray[i];
    if (!set || set->numTiles <= 0) continue;
    starts.emplace_back(set->firstGID, i);
    bounds.push_back(set->firstGID);
    // The end is exclusive and 64 bits wide, as the sum may pass the int32 range.
    bounds.push_back(int64_t{set->firstGID} + set->numTiles);
  }
  std::sort(starts.begin(), starts.end());
  std::sort(bounds.begin(), bounds.end());
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
  // Sets whose range has begun, earliest in document order on top; ended ones leave lazily.
  using Active = std::pair<size_t, int64_t>;
  // std::greater turns the queue into a min-heap, so the lowest array index is on top.
  std::priority_queue<Active, std::vector<Active>, std::greater<Active>> active;
  size_t next = 0;
  for (size_t b = 0; b + 1 < bounds.size(); ++b) {
    const int64_t lo = bounds[b], hi = bounds[b + 1];
    for (; next < starts.size() && starts[next].first <= lo; ++next) {
      const size_t i = starts[next].second;
      active.emplace(i, int64_t{tilesetArray[i]->firstGID} + tilesetArray[i]->numTiles);
    }
    while (!active.empty() && active.top().second <= lo) active.pop();
    // No set covers this stretch, so it gets no span and its gids have no owner.
    if (active.empty()) continue;
    const size_t owner = active.top().first;
    // The end must meet lo as well, or a gap between two stretches of one set would be swallowed.
    if (!_gidSpans.empty() && _gidSpans.back().set == owner && _gidSpans.back().end == lo)
      _gidSpans.back().end = hi;
    else
      _gidSpans.push_back({lo, hi, owner});
  }
  _indexedSets = tilesetArray.size();
}

// The gid is compared as it stands, so flag bits must be masked off beforehand.
Ref<TiledTileSet> TiledMap::getGidOwner(int32_t gid) const {
  // Only the length is compared: replacing a set in place does not rebuild the index.
  if (_indexedSets != tilesetArray.size()) indexGids();
  // Finds the first span that starts after the gid; the one before it is the sole candidate. With
  // spans [1, 101) and [101, 151), gid 101 lands in the second.
  auto it = std::upper_bound(_gidSpans.begin(), _gidSpans.end(), int64_t{gid},
                             [](int64_t g, const GidSpan& span) { return g < span.start; });
  if (it == _gidSpans.begin()) return nullptr;
  --it;
  if (gid >= it->end || it->set >= tilesetArray.size()) return nullptr;
  return tilesetArray[it->set];
}

}  // namespace kite::addons::editors::tiled
