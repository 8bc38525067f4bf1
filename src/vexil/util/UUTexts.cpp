// Texts of UU: letter case, system texts and numbers, markers, lines and colours, flag icons.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <utf8proc.h>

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
namespace {

// Bytes of the first character; a byte that starts no valid character counts alone.
size_t firstLength(const std::string& text) {
  if (text.empty()) return 0;
  utf8proc_int32_t cp;
  auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                            static_cast<utf8proc_ssize_t>(text.size()), &cp);
  return n > 0 ? static_cast<size_t>(n) : 1;
}

template <typename F>
std::string mapCase(const std::string& text, F map) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    utf8proc_int32_t cp;
    auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos),
                              static_cast<utf8proc_ssize_t>(text.size() - pos), &cp);
    if (n <= 0) {
      // Not UTF-8: passed on as it is.
      out += text[pos++];
      continue;
    }
    utf8proc_uint8_t buf[4];
    auto len = utf8proc_encode_char(map(cp), buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
    pos += static_cast<size_t>(n);
  }
  return out;
}

}  // namespace

std::string UU::upperText(const std::string& text) {
  return mapCase(text, utf8proc_toupper);
}

std::string UU::lowerText(const std::string& text) {
  return mapCase(text, utf8proc_tolower);
}

void UU::fitOneLine(kite::addons::ui::KtUIText& t, double width, double size, double height,
                    double point) {
  if (size <= 0 || point <= 0) return;
  t.set_size(size);
  t.calcFrame(true);
  const double floor = std::max(6 * point, std::trunc(size / point * 2 / 3) * point);
  auto over = [&] {
    return t.textField &&
           (t.textField->get_textWidth() > width || t.textField->get_numLines() > 1 ||
            (height > 0 && t.textField->get_textHeight() > height));
  };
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
  if (border.width == 0) return flag;
  const double w = double(flag->width()) + 2.0 * border.width;
  const double h = double(flag->height()) + 2.0 * border.width;
  U::checkScaledSize(path, w, h);
  auto framed = vellum::core::make<vellum::display::BitmapData>(
      static_cast<int32_t>(w), static_cast<int32_t>(h), true, border.color);
  framed->copyPixels(*flag, flag->rect(), vellum::geom::Point(border.width, border.width), true);
  return framed;
}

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
  if (caseOption == "ful" || caseOption == "fu") {
    size_t first = firstLength(result);
    std::string rest = result.substr(first);
    return upperText(result.substr(0, first)) + (caseOption == "ful" ? lowerText(rest) : rest);
  }
  return result;
}

// ---- plain text helpers
std::string UU::FU(const std::string& text) {
  // The whole first character: "épées" reads "Épées", not a byte of it left as it was.
  const size_t first = firstLength(text);
  return upperText(text.substr(0, first)) + text.substr(first);
}

std::string UU::FU_(const std::string& text) {
  std::string out;
  size_t start = 0;
  for (size_t blank; (blank = text.find(' ', start)) != std::string::npos; start = blank + 1)
    out += FU(text.substr(start, blank - start)) + ' ';
  return out + FU(text.substr(start));
}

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
      numbers[parts[0]] = parts.size() > 1 ? Num::parseFloat(parts[1])
                                           : std::numeric_limits<double>::quiet_NaN();
    }
  }
  if (names) {
    for (size_t i = 0; i < names->size(); ++i) {
      if (numbers.count((*names)[i])) continue;
      numbers[(*names)[i]] = defaults && i < defaults->size() ? (*defaults)[i] : 0.0;
    }
  }
  return numbers;
}

void UU::clearVector_String(const std::shared_ptr<std::vector<std::string>>& list) {
  if (!list) return;
  // Texts hold nothing to destroy; the list ends empty.
  while (!list->empty()) list->pop_back();
}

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
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(static_cast<uint32_t>(colors[i])));
    text += buf;
  }
  return text;
}

std::string UU::clearCrap(const std::string& text) {
  std::string out = text;
  std::replace(out.begin(), out.end(), ' ', '_');
  return out;
}

}  // namespace com::corvanta::vexil
