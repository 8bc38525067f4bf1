/*
 * Reads the mouth positions of one art style and pastes mouth pictures onto portraits on demand.
 * init must run first, since it sets the folder and fills the index from the text file found
 * there. getTalkFrame then looks a portrait up in that index, builds its frame at the first
 * request and leaves it in the shared bitmap cache, where the returned key finds it.
 */
#include "vexil/util/MouthIndex.h"

#include <cmath>
#include <vector>

#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"

namespace com::corvanta::vexil {

using vellum::display::BitmapData;
using vellum::geom::Point;

namespace {

// Empty parts are kept, so "a,,b" gives three parts and an empty text one. The parts are views
// into `text` and must not outlive it.
std::vector<std::string_view> splitAt(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  for (size_t from = 0;;) {
    const size_t next = text.find(at, from);
    parts.push_back(text.substr(from, next == std::string_view::npos ? next : next - from));
    if (next == std::string_view::npos) return parts;
    from = next + 1;
  }
}

// A number as the mouth file writes it: leading digits count ("52\r" is 52); none, or one too
// large to be a place ("7e416"), is a failure.
std::optional<double> leadingNumber(std::string_view text) {
  size_t used = 0;
  const double value = vellum::core::Num::parseFloat(text, &used);
  if (used == 0 || !std::isfinite(value)) return std::nullopt;
  return value;
}

void removeAll(std::string& text, const std::string& part) {
  // An empty part is found at 0 in any text, so the loop below would never end.
  if (part.empty()) return;
  for (size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
}

}  // namespace

void MouthIndex::init(bool isHD) {
  // Cleared before the file is looked for, so a style without one does not keep the positions of
  // the style before.
  index.clear();
  exists = false;
  path = std::string("assets/gfx/") + (isHD ? "_hd/" : "_orig/") + "cutscenes/char/";
  const std::string file = path + FILE_NAME;
  if (!vellum::Assets::exists(file)) return;
  exists = true;
  if (auto text = loom::Assets::getText(file, MAX_BYTES)) parseMouthTxt(*text);
}

void MouthIndex::parseMouthTxt(std::string_view text) {
  for (const auto line : splitAt(text, '\n')) {
    if (line.empty()) continue;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      index[std::string(line)] = std::nullopt;
      continue;
    }
    const std::string_view rest = line.substr(colon + 1);
    // Only the text up to a second colon counts: "bob:52,40:x" gives bob the point 52,40.
    index[std::string(line.substr(0, colon))] = pointify(rest.substr(0, rest.find(':')));
  }
}

std::optional<Point> MouthIndex::pointify(std::string_view text) {
  const auto parts = splitAt(text, ',');
  if (parts.size() < 2) return std::nullopt;
  const auto x = leadingNumber(parts[0]), y = leadingNumber(parts[1]);
  if (!x || !y) return std::nullopt;
  return Point(*x, *y);
}

std::optional<vellum::geom::Rectangle> MouthIndex::rectify(std::string_view text) {
  const auto parts = splitAt(text, ',');
  if (parts.size() != 4) return std::nullopt;
  double v[4];
  for (size_t i = 0; i < 4; ++i) {
    const auto n = leadingNumber(parts[i]);
    if (!n) return std::nullopt;
    v[i] = *n;
  }
  return vellum::geom::Rectangle(v[0], v[1], v[2], v[3]);
}

std::string MouthIndex::getTalkFrame(const std::string& portraitPath) {
  std::string name = portraitPath;
  // Both forms of the argument come down to the bare name, which is the key the index uses.
  removeAll(name, ".png");
  removeAll(name, path);
  const std::string key = path + name + "_talk.png";
  if (!exists) return key;
  const auto found = index.find(name);
  if (found == index.end() || !found->second) return key;
  auto& cache = *kite::KtG::bitmap;
  if (cache.checkCache(key) && cache.get(key)) return key;
  const auto portrait = vellum::Assets::getBitmapData(path + name + ".png", true);
  const auto mouth = vellum::Assets::getBitmapData(path + name + "_mouth.png", true);
  if (!portrait || !mouth) return key;
  // The portrait is asked for through the asset cache, so the mouth goes onto a copy and the
  // portrait itself stays as it was.
  auto frame = portrait->clone();
  // Replaced, not blended: the mouth's clear pixels open the portrait there. Copying clips to
  // the frame, so the frame keeps the portrait's size.
  frame->copyPixels(*mouth, mouth->rect(), {std::trunc(found->second->x), std::trunc(found->second->y)},
                    false);
  cache.add(frame, false, key);
  return key;
}

}  // namespace com::corvanta::vexil
