// Texts of UU: letter case, system texts and numbers, markers, lines and colours, flag icons.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/HubFacts.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

// ---- game text
// The case changes are the UI layer's one rule for shown text.
std::string UU::upperText(const std::string& text) { return kite::addons::ui::U::toUpper(text); }

std::string UU::lowerText(const std::string& text) { return kite::addons::ui::U::toLower(text); }

// Shrinks the text by one point at a time until it fits the width on a single line. A size or
// point of zero or less leaves the text alone, since the steps would divide by zero or never get
// smaller.
void UU::fitOneLine(kite::addons::ui::KtUIText& t, double width, double size, double height,
                    double point) {
  if (size <= 0 || point <= 0) return;
  t.set_size(size);
  t.calcFrame(true);
  // The smallest size allowed: two thirds of the start in whole points, but at least 6 points.
  // Size 30 with point 1.5 is 20 points, two thirds cut to 13, so 19.5; the 6-point minimum would
  // be 9.
  const double floor = std::max(6 * point, std::trunc(size / point * 2 / 3) * point);
  // A height of zero or less switches the height test off, and without a text field nothing counts
  // as too large.
  auto over = [&] {
    return t.textField &&
           (t.textField->get_textWidth() > width || t.textField->get_numLines() > 1 ||
            (height > 0 && t.textField->get_textHeight() > height));
  };
  // The frame is recalculated after each change because the next test measures the text field. max
  // keeps the last step from passing below the floor, where the loop ends even if the text still
  // does not fit.
  while (t.get_size() > floor && over()) {
    t.set_size(std::max(floor, t.get_size() - point));
    t.calcFrame(true);
  }
}

Ref<vellum::display::BitmapData> UU::getFlagIcon(const std::string& locale, double height,
                                                 FlagBorder border) {
  using kite::addons::ui::U;
  const std::string path = U::gfx("locales/" + locale);
  auto key = U::loadImageScaleToHeight(path, height);
  if (!key) return nullptr;
  auto graphic = kite::KtG::bitmap->get(*key);
  if (!graphic || !graphic->bitmap) return nullptr;
  auto flag = graphic->bitmap;
  // Without a border this is the cached bitmap itself, shared with its other users, so callers
  // must not paint on it. With a border they get a new bitmap of their own.
  if (border.width == 0) return flag;
  // The border is added on both sides: a 30 by 20 flag with border 2 gives 34 by 24, with the flag
  // at (2, 2). The framed icon is therefore taller than the requested height.
  const double w = double(flag->width()) + 2.0 * border.width;
  const double h = double(flag->height()) + 2.0 * border.width;
  // The size is checked while still a double, before the casts to int32_t and the allocation.
  U::checkScaledSize(path, w, h);
  auto framed = vellum::core::make<vellum::display::BitmapData>(
      static_cast<int32_t>(w), static_cast<int32_t>(h), true, border.color);
  framed->copyPixels(*flag, flag->rect(), vellum::geom::Point(border.width, border.width), true);
  return framed;
}

// A key without text gives an empty result, not an error. caseOption knows "u", "l", "ful" and
// "fu"; any other value returns the text as it was found.
std::string UU::sysTxt(const std::string& key, const std::string& caseOption, bool safe) {
  // Without locale tables the safe lookup gives the key, as the service does for a key
  // it has no text for.
  std::optional<std::string> text;
  if (auto* locale = HubFacts::locale())
    text = locale->get(key, std::string("ui"), safe);
  else if (safe)
    text = key;
  std::string result = text ? *text : std::string();
  if (caseOption == "u") return upperText(result);
  if (caseOption == "l") return lowerText(result);
  if (caseOption == "ful") return kite::addons::ui::U::FUL(result);
  if (caseOption == "fu") return kite::addons::ui::U::FU(result);
  return result;
}

// ---- plain text helpers
std::string UU::FU(const std::string& text) { return kite::addons::ui::U::FU(text); }

std::string UU::FU_(const std::string& text) { return kite::addons::ui::U::FU_(text); }

// Each piece keeps its markers: "a[b]c[d]" gives "[b]" and "[d]". A start marker inside an open
// piece is plain text, and a piece that is never closed is dropped. Length is counted in bytes, so
// a marker outside ASCII finds nothing in UTF-8 text.
std::vector<std::string> UU::getTextBetweenMarkers(const std::string& text,
                                                   const std::string& start,
                                                   const std::string& end) {
  std::vector<std::string> pieces;
  // A marker is one character; any other length never matches.
  if (start.size() != 1 || end.size() != 1) return pieces;
  std::string piece;
  bool inside = false;
  for (char c : text) {
    if (!inside) {
      if (c == start[0]) inside = true;
    } else if (c == end[0]) {
      pieces.push_back(start + piece + end);
      piece.clear();
      inside = false;
    } else {
      piece += c;
    }
  }
  return pieces;
}

// Reads number lists such as "width:10,gap:2.5" into a map. names then fills in the keys the text
// did not give; a value from the text is never replaced by a default.
std::map<std::string, double> UU::sysNums(const std::string& key,
                                          const std::vector<std::string>* names,
                                          const std::vector<double>* defaults,
                                          const Text& context) {
  std::string where = context ? *context : std::string("ui");
  // Without locale tables no text is found: the defaults stand.
  auto* locale = HubFacts::locale();
  auto text = locale ? locale->get(key, where, true) : std::nullopt;
  std::map<std::string, double> numbers;
  if (text) {
    for (const std::string& entry : Conventions::split(*text, ',')) {
      auto parts = Conventions::split(entry, ':');
      // An entry without a colon becomes NaN but still counts as present, so its default is not
      // used. When a name occurs twice, the later entry wins.
      numbers[parts[0]] = parts.size() > 1 ? Num::parseFloat(parts[1])
                                           : std::numeric_limits<double>::quiet_NaN();
    }
  }
  if (names) {
    for (size_t i = 0; i < names->size(); ++i) {
      if (numbers.count((*names)[i])) continue;
      // Names beyond the end of defaults get 0: with three names and two defaults, a missing third
      // name becomes 0.
      numbers[(*names)[i]] = defaults && i < defaults->size() ? (*defaults)[i] : 0.0;
    }
  }
  return numbers;
}

// Empties the shared list in place, so everyone holding it sees it empty. A null list is ignored.
void UU::clearVector_String(const std::shared_ptr<std::vector<std::string>>& list) {
  if (!list) return;
  // Texts hold nothing to destroy; the list ends empty.
  while (!list->empty()) list->pop_back();
}

// Adds a line break only where one is needed: an empty text gives the line alone, and a text
// already ending in a break gets no second one.
std::string UU::addLine(const std::string& text, const std::string& line) {
  if (text.empty()) return line;
  if (text.back() == '\n') return text + line;
  return text + "\n" + line;
}

std::string UU::joinColors(const std::vector<kite::util::KtColor>& colors) {
  std::string text;
  for (size_t i = 0; i < colors.size(); ++i) {
    if (i > 0) text += ",";
    char buf[16];
    // Eight digits keep leading zeros, so the value 255 is written as "0x000000FF". Each entry
    // takes 10 characters plus the closing zero, which fits the buffer of 16.
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(static_cast<uint32_t>(colors[i])));
    text += buf;
  }
  return text;
}

// Each space becomes one underscore, so the length stays the same; tabs and line breaks are kept.
std::string UU::clearCrap(const std::string& text) {
  std::string out = text;
  std::replace(out.begin(), out.end(), ' ', '_');
  return out;
}

}  // namespace com::corvanta::vexil
