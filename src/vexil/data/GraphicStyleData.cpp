/*
 * Keeps four tables (heights, values, fonts, mode styles) that the add methods fill and the
 * getters turn into scales. Each scale is a wanted size over a stored height, so the heights have
 * to be in place before a scale is asked for. A missing height travels as -1 from getHeight
 * through divisor into the division. Game height and square height are read at each call, so
 * results follow a change of either.
 */
#include "vexil/data/GraphicStyleData.h"

#include <cmath>
#include <limits>

#include "kite/KtG.h"
#include "kite/addons/ui/BorderDef.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using enums::GraphicStyle;

namespace {

// A stored height of 0 means no height to divide by, like a missing one.
int32_t divisor(int32_t h) {
  // A zero divisor would make 48 / 0 infinite, which passes a test for "above 0"; with -1 the
  // result is -48, which such a test turns down.
  return h == 0 ? -1 : h;
}

}  // namespace

double GraphicStyleData::get_hdScaleFactor() {
  int32_t h = divisor(getHeight("native_hd"));
  if (h == -1) return 1.0;
  // The cast makes this a floating division: a game 720 high over a stored 1080 gives about 0.67.
  return static_cast<double>(kite::KtG::height) / h;
}

double GraphicStyleData::get_battleSquareScale() {
  // Before a session exists the square is not measured yet (-1).
  int32_t square = GameSessionData::SESSION ? GameSessionData::SESSION->squareHeight : -1;
  // A measured square of 48 over a stored height of 64 gives 0.75.
  return static_cast<double>(square) / divisor(getHeight("square"));
}

// The table keeps the caller's reference and not a clone, so a later change to that definition
// shows here too.
void GraphicStyleData::addFontDef(const std::string& name, const FontDefRef& def) {
  fontdefs[name] = def;
}

void GraphicStyleData::addValue(const std::string& id, double value) {
  values[id] = value;
}

std::string GraphicStyleData::heightDamage() const {
  // The map is walked in id order, so of several bad heights the same one is reported each time.
  // addHeight stores anything, which leaves this as the range check to run once the table is
  // filled.
  for (const auto& [id, height] : heights)
    if (height < 1 || height > MAX_HEIGHT)
      return "the scaling object \"" + id + "\" has the height " + std::to_string(height) +
             ", outside 1 to " + std::to_string(MAX_HEIGHT);
  return std::string();
}

void GraphicStyleData::addHeight(const std::string& id, int32_t height) {
  heights[id] = height;
}

void GraphicStyleData::addMode(const std::string& id, StyleList styles,
                               const std::optional<std::vector<std::string>>& texts) {
  if (styles) {
    // The caller's list is stored, not copied; whoever else holds it can still change the mode
    // through it.
    modes[id] = std::move(styles);
  } else if (texts) {
    auto list = std::make_shared<std::vector<GraphicStyle>>();
    list->reserve(texts->size());
    // A text that names no style still takes a place in the list, as Unknown.
    for (const auto& t : *texts) list->push_back(strToStyle(t));
    modes[id] = list;
  }
}

double GraphicStyleData::getEffectiveScale(const std::string& id, double size, bool hd) {
  // The HD lookup does not fall back to the plain id. With "tree_hd" at 192, a size of 96 gives
  // 0.5.
  int32_t h = divisor(getHeight(hd ? id + "_hd" : id));
  return size / static_cast<double>(h);
}

int32_t GraphicStyleData::getHeight(const std::string& id) {
  auto it = heights.find(id);
  return it == heights.end() ? -1 : it->second;
}

GraphicStyleData::FontDefRef GraphicStyleData::getFontDef(const std::string& name, bool scaled) {
  auto it = fontdefs.find(name);
  // A name stored with a null definition counts as unknown.
  if (it == fontdefs.end() || !it->second) return nullptr;
  if (!scaled) return it->second;
  // The new size goes on a clone; written to the stored definition, it would be scaled again at
  // the next call.
  FontDefRef copy = it->second->clone();
  copy->set_size(scaledFontSize(copy->get_size(), kite::KtG::height));
  if (copy->border) {
    // 600 is the height the game's fonts are designed for.
    int32_t size = Conventions::toInt(kite::KtG::height / 600.0 * copy->border->size);
    // A thin border truncates to 0 in a small game (1 at height 480 gives 0.8), so it keeps its
    // designed size instead of vanishing.
    if (size > 0) copy->border->size = size;
  }
  return copy;
}

double GraphicStyleData::getValue(const std::string& id) {
  auto it = values.find(id);
  // NaN is unequal even to itself, so a caller must test for it with isnan and not with ==.
  return it == values.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
}

bool GraphicStyleData::isModeSupported(const std::string& mode, std::optional<GraphicStyle> style) {
  if (!style) return false;
  auto it = modes.find(mode);
  if (it == modes.end() || !it->second) return false;
  for (GraphicStyle s : *it->second)
    if (s == *style) return true;
  return false;
}

GraphicStyle GraphicStyleData::strToStyle(const std::optional<std::string>& text) {
  if (!text) return GraphicStyle::Unknown;
  std::string t = Conventions::lower(*text);
  if (t == "orig" || t == "original") return GraphicStyle::Original;
  if (t == "hd") return GraphicStyle::HD;
  return GraphicStyle::Unknown;
}

std::string GraphicStyleData::styleToStr(GraphicStyle style) {
  switch (style) {
    case GraphicStyle::Original:
      return "original";
    case GraphicStyle::HD:
      return "hd";
    case GraphicStyle::Unknown:
      break;
  }
  return "unknown";
}

int32_t GraphicStyleData::scaledFontSize(double size, int32_t gameHeight) {
  double f = static_cast<double>(gameHeight) / 600.0;
  // A size of 12 in a game 900 high becomes 18; a size of 1 at 300 truncates to 0, so 1 is
  // returned.
  int32_t scaled = Conventions::toInt(size * f);
  return scaled > 0 ? scaled : Conventions::toInt(size);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::GraphicStyleData, "com.corvanta.vexil.GraphicStyleData",
                    vellum::core::Object) {
  c.accessor("hdScaleFactor", &GraphicStyleData::get_hdScaleFactor)
      .accessor("battleSquareScale", &GraphicStyleData::get_battleSquareScale)
      .constructor();
}
