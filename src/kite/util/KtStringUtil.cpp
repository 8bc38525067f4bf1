/*
 * Turns values, objects, numbers and images into text, and parses or edits short texts. Debug text
 * and byte counts share roundedText, which keeps large numbers away from the 32-bit rounding in
 * KtMath. Class names pass through getClassName to simplify, so printing and comparing use one
 * form. The CSV readers count the pieces and refuse oversized input before they parse, while the
 * image functions obtain a bitmap and hand it to bitmapToCSV. Nothing is kept between calls, but
 * some arguments change: getDebugString gives up its pairs, bitmapToCSV rewrites the colour map
 * and sortAlphabetically reorders its list.
 */
#include "kite/util/KtStringUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "kite/KtG.h"
#include "kite/math/KtMath.h"
#include "kite/system/KtAssets.h"
#include "kite/system/frontEnds/DebuggerFrontEnd.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::util {

using vellum::core::Dynamic;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

int32_t debugPrecision() {
  // The hub's statics may not be set up yet when something prints during start-up.
  return KtG::debugger ? KtG::debugger->precision : 3;
}

// Declared ahead because numberText needs it; the body is in the later unnamed namespace of this
// same source, which makes it the same function.
std::string roundedText(double v, int32_t decimals);

std::string numberText(double v, int32_t precision) {
  return roundedText(v, precision);
}

// Integers take the same path as floats, through a double and roundedText. Objects supply their
// own text, with a null reference printed as "null" instead of being called.
std::string valueText(const Dynamic& value, int32_t precision) {
  switch (value.kind()) {
    case Dynamic::Kind::Int:
    case Dynamic::Kind::Float:
      return numberText(value.asFloat(), precision);
    case Dynamic::Kind::Bool:
      return value.asBool() ? "true" : "false";
    case Dynamic::Kind::Object: {
      auto obj = value.asObject();
      return obj ? obj->toString() : "null";
    }
    default:
      return value.toString();
  }
}

// Plain comparisons work for the bytes of UTF-8 text too, which may be negative as char and may
// not be passed to std::isspace uncast.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// "a::b::C" becomes "a.b.C", and in the simple form "C". The separators are unified first so that
// the single search for the last "." handles both spellings.
std::string simplify(const std::string& name, bool simple) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    // A single ":" is copied as it is. The length test keeps the look-ahead inside the name when
    // ":" is its last character.
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += name[i];
    }
  }
  if (simple) {
    auto dot = out.rfind('.');
    if (dot != std::string::npos) out.erase(0, dot + 1);
  }
  return out;
}

}  // namespace

std::string KtStringUtil::getDebugString(const std::vector<Ref<LabelValuePair>>& pairs) {
  if (pairs.empty()) return "()";
  std::string output = "(";
  for (const auto& pair : pairs) {
    output += pair->label;
    output += ": ";
    // Read for every pair: an object's own text may change it.
    output += valueText(pair->value, debugPrecision());
    output += " | ";
    // The label and value are already copied into the output by now; a pair must not be read after
    // it has gone back to the pool.
    pair->put();
  }
  // Removes two of the three characters of the last " | ", and the trim below takes the remaining
  // space: "(x: 1 | " becomes "(x: 1 ", then "(x: 1", and the return adds ")". The list is not
  // empty here, so there is a separator to cut.
  output.resize(output.size() - 2);
  size_t begin = 0, end = output.size();
  while (begin < end && isBlank(output[begin])) ++begin;
  while (end > begin && isBlank(output[end - 1])) --end;
  return output.substr(begin, end - begin) + ")";
}

bool KtStringUtil::sameClassName(const vellum::core::Object* a, const vellum::core::Object* b,
                                 bool simple) {
  // With one object absent the answer is false, with both absent true; past this line both
  // pointers can be used.
  if (!a || !b) return !a && !b;
  return getClassName(a, simple) == getClassName(b, simple);
}

namespace {

// None for a value without a class.
std::optional<std::string> classNameOf(const Dynamic& value, bool simple) {
  switch (value.kind()) {
    case Dynamic::Kind::Null:
    case Dynamic::Kind::Map:
      return std::nullopt;
    case Dynamic::Kind::Bool:
      return "Bool";
    case Dynamic::Kind::Int:
      return "Int";
    case Dynamic::Kind::Float:
      return "Float";
    case Dynamic::Kind::String:
      return "String";
    case Dynamic::Kind::Array:
      return "Array";
    case Dynamic::Kind::Object:
      break;
  }
  auto obj = value.asObject();
  // A boxed class reference has to be recognised before the general case below, which would
  // otherwise report the class of the box and not the class it refers to. A box holding no class
  // counts as having no name.
  if (auto cls = std::dynamic_pointer_cast<vellum::core::Boxed<const vellum::core::ClassInfo*>>(
          static_cast<std::shared_ptr<vellum::core::Object>>(obj))) {
    if (!cls->value) return std::nullopt;
    return KtStringUtil::getClassName(*cls->value, simple);
  }
  return KtStringUtil::getClassName(obj.get(), simple);
}

}  // namespace

bool KtStringUtil::sameClassName(const Dynamic& a, const Dynamic& b, bool simple) {
  // Compares optionals: two values without a class are equal, and one without a class differs from
  // any value that has a name, even an empty one.
  return classNameOf(a, simple) == classNameOf(b, simple);
}

std::string KtStringUtil::getClassName(const vellum::core::Object* obj, bool simple) {
  return obj ? getClassName(obj->getClass(), simple) : std::string();
}

std::string KtStringUtil::getClassName(const vellum::core::ClassInfo& cls, bool simple) {
  return simplify(cls.name(), simple);
}

// Formatting, CSV and small text functions.

namespace {

// KtMath::roundDecimal goes through a 32-bit integer; where the scaled value leaves that
// range (large counts, many decimals) the rounding is done in floating point instead of
// printing a wrapped number.
std::string roundedText(double v, int32_t decimals) {
  // Multiplied up step by step; the finiteness test ends the loop early for a huge number of
  // decimals, since the factor can't grow past infinity.
  double factor = 1;
  for (int32_t i = 0; i < decimals && std::isfinite(factor); ++i) factor *= 10;
  // Rounds half up and serves first as the range test. For 3000000000 with 2 decimals it is
  // 300000000000, outside 32 bits, so the text comes from this value divided by 100 again. For 1.5
  // it is 150, which fits, and KtMath does the rounding.
  double scaled = std::floor(v * factor + 0.5);
  // Reached for NaN and infinities, and also when the scaling itself overflows; the number is then
  // printed unrounded.
  if (!std::isfinite(scaled)) return Num::toText(v);
  if (scaled < -2147483648.0 || scaled > 2147483647.0) return Num::toText(scaled / factor);
  return Num::toText(kite::math::KtMath::roundDecimal(v, decimals));
}

std::string twoDigits(int32_t v) {
  return (v < 10 ? "0" : "") + Num::toText(v);
}

// Calls f on every piece between commas, empty pieces included.
template <typename F>
void forEachPiece(std::string_view data, F&& f) {
  // The piece after the last comma is passed on before returning, so "1," gives "1" and an empty
  // piece, and an empty text gives one empty piece.
  size_t begin = 0;
  while (true) {
    size_t comma = data.find(',', begin);
    f(data.substr(begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin));
    if (comma == std::string_view::npos) return;
    begin = comma + 1;
  }
}

// The number of pieces, refused above the limit: tile data is a map, not a data set.
size_t countPieces(std::string_view data) {
  // One more than the commas, which is exactly how often forEachPiece calls back, so the callers'
  // reserve fits the result.
  const size_t pieces = static_cast<size_t>(std::count(data.begin(), data.end(), ',')) + 1;
  if (pieces > KtStringUtil::MAX_CSV_ENTRIES)
    throw vellum::core::Error("CSV data has " + std::to_string(pieces) + " entries, more than " +
                              std::to_string(KtStringUtil::MAX_CSV_ENTRIES));
  return pieces;
}

}  // namespace

std::string KtStringUtil::formatTicks(int32_t startTicks, int32_t endTicks) {
  // In doubles: the 32-bit difference of far-apart tick counts would overflow.
  return Num::toText(std::fabs(static_cast<double>(endTicks) - startTicks) / 1000) + "s";
}

std::string KtStringUtil::formatTime(double seconds, bool showMS) {
  // For 125.5 seconds the minutes are 2 and the rest is 125 % 60 = 5, padded to "05"; the
  // hundredths come from the fraction, 0.5 × 100 = 50, giving "2:05.50".
  std::string out = Num::toText(Num::toInt(seconds / 60, 0)) + ":";
  out += twoDigits(Num::toInt(seconds, 0) % 60);
  if (showMS) out += "." + twoDigits(Num::toInt((seconds - std::trunc(seconds)) * 100, 0));
  return out;
}

std::string KtStringUtil::formatArray(const Ref<vellum::core::DynamicArray>& list) {
  std::string out;
  if (!list) return out;
  for (size_t i = 0; i < list->size(); ++i) {
    if (i > 0) out += ", ";
    out += (*list)[i].toString();
  }
  return out;
}

std::string KtStringUtil::formatStringMap(const Ref<vellum::core::DynamicMap>& map) {
  std::string out;
  bool first = true;
  for (const auto& entry : map->entries()) {
    if (!first) out += ", ";
    out += entry.first;
    first = false;
  }
  return out;
}

std::string KtStringUtil::formatMoney(double amount, bool showDecimal, bool englishStyle) {
  // The sign is taken off here and put back in the return, so that floor cuts towards zero and the
  // groups of digits below are not negative.
  double absolute = std::fabs(amount);
  // The whole part is held in 64 bits, so amounts past the 32-bit range still print their
  // digits; beyond that (and for NaN and infinities) the plain number text is all there is.
  if (!(absolute < 9.2e18)) return Num::toText(amount);
  const char* thousands = englishStyle ? "," : ".";
  const char* decimal = englishStyle ? "." : ",";
  double wholePart = std::floor(absolute);
  auto whole = static_cast<int64_t>(wholePart);
  std::string out;
  // The loop below produces no digits for zero, so the "0" has to be supplied here.
  if (whole == 0) {
    out = "0";
  } else {
    std::string separator;
    // Builds the text from the right in groups of three. 1234567 gives "567", then "234,567", then
    // "1,234,567"; the separator stays empty for the first group because nothing follows it yet.
    while (whole > 0) {
      if (!out.empty() && separator.empty()) separator = thousands;
      auto group = static_cast<int32_t>(whole % 1000);
      whole /= 1000;
      std::string groupText = Num::toText(group);
      // Only the leading group goes without padding. 1005 splits into 5 and 1, and without the
      // zeros would read "1,5" instead of "1,005". A group has at most three digits, so the
      // subtraction can't go below zero.
      if (whole > 0) groupText.insert(0, 3 - groupText.size(), '0');
      out = groupText + separator + out;
    }
  }
  if (showDecimal) {
    // Cut from the floating-point value, not rounded: 0.29 gives 0.28.
    double cents = std::floor(absolute * 100) - wholePart * 100;
    // For very large amounts the products by 100 are no longer exact and their difference can
    // exceed 99; the limits keep the field at two digits.
    out += decimal + twoDigits(cents < 0 ? 0 : cents > 99 ? 99 : static_cast<int32_t>(cents));
  }
  return amount < 0 ? "-" + out : out;
}

std::string KtStringUtil::formatBytes(double bytes, int32_t precision) {
  static constexpr const char* UNITS[] = {"Bytes", "kB", "MB", "GB", "TB", "PB"};
  size_t unit = 0;
  // 1536 is divided once to 1.5 and printed as "1.5kB". The bound on the unit stops at the last
  // entry, so larger values stay in "PB" with a bigger number. Negative values and NaN fail the
  // comparison and stay in "Bytes".
  while (bytes >= 1024 && unit < std::size(UNITS) - 1) {
    bytes *= 1.0 / 1024;
    ++unit;
  }
  return roundedText(bytes, precision) + UNITS[unit];
}

std::string KtStringUtil::filterDigits(std::string_view input) {
  std::string out;
  for (char c : input)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

std::string KtStringUtil::htmlFormat(std::string_view input, int32_t size,
                                     std::optional<std::string_view> color, bool bold, bool italic,
                                     bool underlined) {
  std::string open = "<font size='" + Num::toText(size) + "' color='#" +
                     std::string(color.value_or("FFFFFF")) + "'>";
  std::string close = "</font>";
  // Each step puts the opening tag in front and the closing tag behind, so the pairs stay properly
  // nested; the order of these three tests sets which tag is outermost.
  if (bold) open = "<b>" + open, close += "</b>";
  if (italic) open = "<i>" + open, close += "</i>";
  if (underlined) open = "<u>" + open, close += "</u>";
  return open + std::string(input) + close;
}

std::string KtStringUtil::getDomain(std::string_view url) {
  size_t scheme = url.find("://");
  // Without "://" the host is taken to start at position 2, which fits a URL beginning with "//".
  // The minimum with the size matters for short texts, because substr throws when it starts beyond
  // the end.
  size_t start = std::min(scheme == std::string_view::npos ? 2 : scheme + 3, url.size());
  // Without a "/" after it the host runs to the end of the text.
  size_t slash = url.find('/', start);
  std::string_view host =
      url.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
  std::string_view domain = host;
  size_t last = host.rfind('.');
  // For the host "a.b.c:80" the last dot is at 3 and the one before at 1, leaving "b.c:80". A host
  // with fewer than two dots is kept whole. The test for last > 0 prevents last - 1 from wrapping
  // around to a search of the entire host.
  if (last != std::string_view::npos && last > 0) {
    size_t previous = host.rfind('.', last - 1);
    if (previous != std::string_view::npos) domain = host.substr(previous + 1);
  }
  // Cuts the port, so "b.c:80" ends as "b.c"; without a ":" the text stays whole.
  domain = domain.substr(0, domain.find(':'));
  return domain.empty() ? "local" : std::string(domain);
}

std::optional<std::vector<int32_t>> KtStringUtil::toIntArray(std::optional<std::string_view> data) {
  if (!data || data->empty()) return std::nullopt;
  std::vector<int32_t> out;
  // countPieces throws for oversized data, so this must come before the parsing; the limit also
  // bounds the memory reserved.
  out.reserve(countPieces(*data));
  forEachPiece(*data, [&](std::string_view piece) { out.push_back(Num::parseInt(piece)); });
  return out;
}

std::optional<std::vector<double>> KtStringUtil::toFloatArray(
    std::optional<std::string_view> data) {
  if (!data || data->empty()) return std::nullopt;
  std::vector<double> out;
  out.reserve(countPieces(*data));
  forEachPiece(*data, [&](std::string_view piece) { out.push_back(Num::parseFloat(piece)); });
  return out;
}

std::string KtStringUtil::arrayToCSV(const std::vector<int32_t>& data, int32_t width, bool invert) {
  std::string out;
  // Also protects the division below from a zero width and the cast from a negative one.
  if (width <= 0) return out;
  size_t columns = static_cast<size_t>(width);
  size_t rows = data.size() / columns;
  for (size_t row = 0; row < rows; ++row) {
    for (size_t column = 0; column < columns; ++column) {
      int32_t cell = data[row * columns + column];
      // Cells other than 0 and 1 keep their value when inverting, so a 5 stays 5.
      if (invert && (cell == 0 || cell == 1)) cell = 1 - cell;
      // Separators are written before a cell, not after it, so the text ends without a trailing
      // comma or line break.
      if (column > 0)
        out += ", ";
      else if (row > 0)
        out += '\n';
      out += Num::toText(cell);
    }
  }
  return out;
}

std::string KtStringUtil::bitmapToCSV(const Ref<vellum::display::BitmapData>& bitmap, bool invert,
                                      int32_t scale, std::vector<KtColor>* colorMap) {
  const vellum::display::BitmapData& image = *bitmap;
  if (scale < 1) scale = 1;
  // Multiplied in 64 bits, so that a large scale can't overflow before it is compared with the
  // limit.
  int64_t scaledWidth = int64_t{image.width()} * scale;
  int64_t scaledHeight = int64_t{image.height()} * scale;
  // The same bound as for the scaled copy of the image this stands for.
  if (scaledWidth > vellum::display::BitmapData::MAX_DIMENSION ||
      scaledHeight > vellum::display::BitmapData::MAX_DIMENSION)
    throw vellum::core::Error(
        "bitmapToCSV: the image scaled by " + Num::toText(scale) + " is larger than " +
        Num::toText(vellum::display::BitmapData::MAX_DIMENSION) + " pixels a side");
  // The pixels are compared with their alpha masked off, so an entry that kept its alpha would not
  // match. The change stays visible in the caller's vector.
  if (colorMap)
    for (KtColor& entry : *colorMap) entry = entry.to24Bit();

  std::string out;
  std::string row;
  for (int32_t y = 0; y < image.height(); ++y) {
    row.clear();
    for (int32_t x = 0; x < image.width(); ++x) {
      uint32_t rgb = image.getPixel32(x, y) & 0x00FFFFFFu;
      int32_t cell;
      if (colorMap) {
        // With duplicate colours in the map the lowest index wins. Invert has no effect in this
        // branch.
        auto it = std::find(colorMap->begin(), colorMap->end(), KtColor(rgb));
        cell = it == colorMap->end() ? -1 : static_cast<int32_t>(it - colorMap->begin());
      } else {
        cell = invert ? (rgb > 0 ? 1 : 0) : (rgb == 0 ? 1 : 0);
      }
      std::string text = Num::toText(cell);
      // Widens the row by repeating each cell, and the loop after the row repeats the finished
      // line. At scale 2 a row of 1 and 0 becomes "1, 1, 0, 0", written twice.
      for (int32_t i = 0; i < scale; ++i) {
        if (!row.empty()) row += ", ";
        row += text;
      }
    }
    for (int32_t i = 0; i < scale; ++i) {
      if (y > 0 || i > 0) out += '\n';
      out += row;
    }
  }
  return out;
}

std::string KtStringUtil::imageToCSV(const vellum::core::ClassInfo& imageClass, bool invert,
                                     int32_t scale, std::vector<KtColor>* colorMap) {
  Ref<vellum::core::Object> image = vellum::core::Reflect::createInstance(imageClass.name());
  auto bitmap =
      vellum::core::Reflect::getField(*image, "bitmapData").as<Ref<vellum::display::BitmapData>>();
  return bitmapToCSV(bitmap, invert, scale, colorMap);
}

std::string KtStringUtil::imageToCSV(const std::string& assetId, bool invert, int32_t scale,
                                     std::vector<KtColor>* colorMap) {
  return bitmapToCSV(kite::system::KtAssets::getBitmapData(assetId), invert, scale, colorMap);
}

bool KtStringUtil::contains(std::optional<std::string_view> s, std::string_view part) {
  return s && s->find(part) != std::string_view::npos;
}

std::string KtStringUtil::remove(std::string_view s, std::string_view part) {
  // An empty part would be found at the same position again and again without moving forward, and
  // the loop below would not end.
  if (part.empty()) return std::string(s);
  std::string out;
  size_t begin = 0;
  for (size_t at = s.find(part); at != std::string_view::npos; at = s.find(part, begin)) {
    out.append(s.substr(begin, at - begin));
    // The search goes on behind the removed part in the original text, so a match that only arises
    // by joining the remains is kept: removing "ab" from "aabb" gives "ab".
    begin = at + part.size();
  }
  out.append(s.substr(begin));
  return out;
}

std::string KtStringUtil::insert(std::string_view s, int32_t position, std::string_view insertion) {
  // The sign is tested before the cast, which would turn -1 into a huge position and append
  // instead of inserting at the start.
  size_t at = position < 0 ? 0 : std::min(static_cast<size_t>(position), s.size());
  std::string out(s.substr(0, at));
  out.append(insertion);
  out.append(s.substr(at));
  return out;
}

std::vector<std::string>& KtStringUtil::sortAlphabetically(std::vector<std::string>& list) {
  std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      // Compared as unsigned bytes, so the bytes of non-ASCII characters sort after ASCII whether
      // or not char is signed on the platform.
      return static_cast<unsigned char>(vellum::core::Ascii::lower(x)) <
             static_cast<unsigned char>(vellum::core::Ascii::lower(y));
    });
  });
  return list;
}

bool KtStringUtil::isNullOrEmpty(std::optional<std::string_view> s) {
  return !s || s->empty();
}

}  // namespace kite::util
