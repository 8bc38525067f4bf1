/*
 * Gathers static helpers for the UI layer: loading XML and JSON, reading attributes as typed
 * values, changing and comparing text, placing and testing objects, and scaling bitmaps. Ids are
 * first turned into asset paths, which the loaders then read. The number readers share two hooks,
 * onStoredNumber and onLenientNumber, which decide what becomes of a text that is no plain number.
 * The scaled-image loaders keep their results in the global bitmap cache under keys made of path
 * and scale, and return the key. Two of them draw through one shared matrix, which they set to
 * identity first.
 */
#include "kite/addons/ui/U.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>

#include <utf8proc.h>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/FontFixer.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/group/KtTypedSpriteGroupBase.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/text/KtText.h"
#include "kite/util/IKtDestroyable.h"
#include "loom/AssetLibrary.h"
#include "vellum/Assets.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/DurableFile.h"
#include "vellum/core/Error.h"
#include "vellum/core/JsonReader.h"
#include "vellum/core/Num.h"
#include "vellum/core/Quote.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui {

using kite::math::KtPoint;
using vellum::core::Ascii;
using vellum::core::Dynamic;
using vellum::core::DynamicArray;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::NullReferenceError;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::BlendMode;
using vellum::xml::XmlElement;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
  // substr stops at the end of the text, so a text shorter than the prefix compares unequal
  // instead of being read past its end.
  return text.substr(0, prefix.size()) == prefix;
}

// Two spellings count, and both are four bytes long, which is why callers cut the prefix with
// substr(4).
bool isRaw(std::string_view id) {
  return startsWith(id, "raw:") || startsWith(id, "RAW:");
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// -1 marks a character that is no hexadecimal digit; toInt and hexChar2dec test for it.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Every piece between the separators, empty ones included.
std::vector<std::string> split(std::string_view text, char separator) {
  // "a,,b" gives three pieces and an empty text gives one empty piece, so the result always holds
  // at least one entry.
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string replaceAll(std::string text, std::string_view what, std::string_view by) {
  // An empty search text matches at every position, so the loop below would not end.
  if (what.empty()) return text;
  size_t pos = 0;
  while ((pos = text.find(what, pos)) != std::string::npos) {
    text.replace(pos, what.size(), by);
    // Going on behind the inserted text keeps a replacement that contains the search text from
    // being replaced again.
    pos += by.size();
  }
  return text;
}

void requireElement(const XmlElement& element) {
  if (!element) throw NullReferenceError();
}

[[noreturn]] void badColor(const std::string& text) {
  throw Error("U.parseHex() unable to parse hex String " + text);
}

// The C locale, so a float text reads the same whatever locale the process runs in.
locale_t cLocale() {
  // Made on the first call and then kept for the life of the process.
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// A number field of a bounds record (a map or a reflected object); none when it is missing
// or holds no number.
std::optional<double> boundOf(const Dynamic& bounds, const std::string& name) {
  Dynamic value;
  if (bounds.kind() == Dynamic::Kind::Map) {
    auto map = bounds.asMap();
    if (!map->exists(name)) return std::nullopt;
    value = map->get(name);
  } else if (bounds.kind() == Dynamic::Kind::Object) {
    auto object = bounds.asObject();
    if (!vellum::core::Reflect::hasField(*object, name)) return std::nullopt;
    value = vellum::core::Reflect::getField(*object, name);
  } else {
    return std::nullopt;
  }
  if (!value.isNumber()) return std::nullopt;
  double v = value.asFloat();
  if (std::isnan(v)) return std::nullopt;
  return v;
}

int32_t signOf(double v) {
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The entries of a number list: a number (none when the entry holds none) per entry, every
// number of a range. Ranges are bounded, so a short text cannot ask for millions of numbers.
template <typename Push>
void walkNumberList(const std::string& text, const char* caller, Push push) {
  size_t count = 0;
  auto reserve = [&](int64_t more) {
    // count never passes the limit, so the subtraction cannot wrap. The check runs before anything
    // of the entry is pushed, so a range that is too long throws without filling the caller's
    // list.
    if (more > static_cast<int64_t>(U::MAX_LIST_NUMBERS - count)) {
      std::string shown = text.size() > 80 ? text.substr(0, 80) + "..." : text;
      throw Error(std::string(caller) + ": the number list \"" + shown + "\" holds more than " +
                  std::to_string(U::MAX_LIST_NUMBERS) + " numbers");
    }
    count += static_cast<size_t>(more);
  };
  // "1,3-5" pushes 1, 3, 4 and 5. An entry without a dash pushes exactly once, as a number or as
  // none, so positions in a plain list are kept.
  for (const std::string& entry : split(text, ',')) {
    if (entry.find('-') == std::string::npos) {
      reserve(1);
      bool ok = false;
      int32_t v = U::toInt(entry, &ok);
      push(ok ? std::optional<int32_t>(v) : std::nullopt);
      continue;
    }
    std::vector<std::string> ends = split(entry, '-');
    // A range needs two ends; "1-2-3" splits into three pieces and pushes nothing. A reversed one
    // such as "5-3" is passed over just below.
    if (ends.size() != 2) continue;
    int32_t low = U::toInt(ends[0]);
    int32_t high = U::toInt(ends[1]);
    if (low < 0 || low > high) continue;
    // Counted in 64 bits, because 0-2147483647 holds one number more than an int32_t can count.
    // The loop counter is as wide, so stepping past the largest end stops the loop instead of
    // overflowing.
    reserve(static_cast<int64_t>(high) - low + 1);
    for (int64_t v = low; v <= high; ++v) push(std::optional<int32_t>(static_cast<int32_t>(v)));
  }
}

struct KeyName {
  const char* key;
  const char* shortText;
};

// In table order: the reverse lookup keeps the first key of a short text.
constexpr KeyName KEY_NAMES[] = {
    {"ESCAPE", "EC"},  {"ESC", "EC"},        {"MINUS", "-"},       {"PLUS", "+"},
    {"EQUALS", "="},   {"DELETE", "DE"},     {"BACKSPACE", "BK"},  {"LBRACKET", "["},
    {"RBRACKET", "]"}, {"BACKSLASH", "\\"},  {"SEMICOLON", ";"},   {"QUOTE", "\""},
    {"ENTER", "EN"},   {"SHIFT", "SH"},      {"COMMA", ","},       {"PERIOD", "."},
    {"SLASH", "/"},    {"CONTROL", "CT"},    {"ALT", "AT"},        {"SPACE", "SP"},
    {"UP", "UP"},      {"DOWN", "DN"},       {"LEFT", "LT"},       {"RIGHT", "RT"},
    {"ZERO", "0"},     {"ONE", "1"},         {"TWO", "2"},         {"THREE", "3"},
    {"FOUR", "4"},     {"FIVE", "5"},        {"SIX", "6"},         {"SEVEN", "7"},
    {"EIGHT", "8"},    {"NINE", "9"},        {"TEN", "10"},        {"ACCENT", "`"},
    {"TAB", "TB"},     {"CAPSLOCK", "CP"},   {"PAUSEBREAK", "PB"}, {"HOME", "HM"},
    {"INSERT", "IN"},  {"PAGEUP", "PU"},     {"PAGEDOWN", "PD"},   {"END", "ED"},
    {"NUMLOCK", "NM"}, {"SCROLLLOCK", "SC"}, {"NUM0", "N0"},       {"NUM1", "N1"},
    {"NUM2", "N2"},    {"NUM3", "N3"},       {"NUM4", "N4"},       {"NUM5", "N5"},
    {"NUM6", "N6"},    {"NUM7", "N7"},       {"NUM8", "N8"},       {"NUM9", "N9"},
    {"NUMDIV", "N/"},  {"NUMMULT", "N*"},    {"NUMPLUS", "N+"},    {"NUMMINUS", "N-"},
    {"NUMDEC", "N."},  {"NULL", " "},
};

}  // namespace

// --- Data files ---

std::string U::sourceFile(const std::string& path) {
  const std::string file = vellum::Assets::getPath(path);
  // A found file that merely ends in the asked path, as "/x/a.xml" does for "a.xml", adds nothing
  // to a message, so the short path is kept. A file with another ending is named in full.
  const bool own = file.size() >= path.size() &&
                   file.compare(file.size() - path.size(), path.size(), path) == 0;
  return file.empty() || own ? path : file;
}

// Joins folder, id and extension. A raw id loses its prefix and the folder with it: "raw:mods/a"
// with the extension "xml" reads "mods/a.xml".
XmlElement U::xml(const std::string& id, const std::string& extension, bool access,
                  const std::string& folder, size_t maxBytes) {
  (void)access;  // the element and its view are one type
  std::string name = id;
  std::string base = folder;
  if (isRaw(name)) {
    name = name.substr(4);
    base.clear();
  }
  const std::string path = base + name + "." + extension;
  // A literal path from data must not reach outside the asset folders.
  loom::AssetLibrary::checkId(path);
  // A missing asset gives an empty element, not an error, and so does one whose text cannot be
  // had; callers have to test the result.
  if (!vellum::Assets::exists(path, "TEXT")) return {};
  // The caller's limit can lower the cap but not lift it above MAX_TEXT_BYTES.
  std::optional<std::string> text =
      vellum::Assets::getText(path, std::min(maxBytes, MAX_TEXT_BYTES));
  if (!text) return {};
  return XmlElement::parse(*text, sourceFile(path)).firstElement();
}

XmlElement U::getXML(const std::string& id, const std::string& subFolder) {
  // The slash is added here, so ("a", "maps") asks for "maps/a". A raw prefix on the id is noticed
  // only when subFolder is empty, since the folder is put before it.
  return xml(subFolder.empty() ? id : subFolder + "/" + id);
}

Dynamic U::json(const std::string& id, const std::string& extension, const std::string& folder) {
  // The folder brings its own slash, and a raw prefix has no meaning here, unlike in xml.
  const std::string path = folder + id + "." + extension;
  loom::AssetLibrary::checkId(path);
  std::optional<std::string> text = vellum::Assets::getText(path, MAX_TEXT_BYTES);
  // An empty file reads as null, like a missing one; handed to the parser it would be an error.
  if (!text || text->empty()) return nullptr;
  return parseJson(*text, path);
}

Dynamic U::parseJson(std::string_view text, const std::string& source) {
  // Checked here as well as in json, because a text can also be passed in directly.
  if (text.size() > MAX_TEXT_BYTES) throw Error(source + ": the document is larger than 64 MiB");
  // A type of its own, so that the depth limit and the parser's errors reach different handlers.
  struct TooDeep {};
  // The callback sees every value as it opens, so a hostile nesting is refused before it is
  // built (and the conversion below recurses at most MAX_JSON_DEPTH levels).
  auto limit = [](int depth, nlohmann::json::parse_event_t event, Json&) {
    // depth counts the containers around the one that opens, so the outermost has 0 and exactly
    // MAX_JSON_DEPTH nested levels pass.
    if ((event == nlohmann::json::parse_event_t::object_start ||
         event == nlohmann::json::parse_event_t::array_start) &&
        depth >= static_cast<int>(MAX_JSON_DEPTH))
      throw TooDeep();
    return true;
  };
  Json parsed;
  try {
    parsed = Json::parse(text.begin(), text.end(), limit);
  } catch (const TooDeep&) {
    throw Error(source + ": the document is nested deeper than " + std::to_string(MAX_JSON_DEPTH) +
                " levels");
  } catch (const nlohmann::json::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
    size_t close = what.find("] ");
    // The library's bracketed tag is cut off, so the message goes straight from the source's name
    // to the cause.
    if (what.front() == '[' && close != std::string::npos) what = what.substr(close + 2);
    throw Error(source + ": " + what);
  }
  return vellum::core::JsonReader::toDynamic(parsed);
}

std::string U::gfx(const std::string& id, const std::string& folder1, const std::string& folder2,
                   const std::string& folder3, const std::string& folder4, bool ignored) {
  (void)ignored;
  // Only the id is lowered; folders keep their case. The id "Icon-A" in the folder "ui" becomes
  // "ui/icon_a" and ends as "assets/gfx/ui/icon_a.png".
  std::string name = toLower(id);
  std::string prefix;
  // An empty folder ends the chain.
  for (const std::string* folder : {&folder1, &folder2, &folder3, &folder4}) {
    if (folder->empty()) break;
    prefix += *folder + "/";
  }
  if (!prefix.empty()) name = prefix + name;
  // Dashes of a raw path are kept. Lowering the id has already turned "RAW:" into "raw:", so
  // testing one spelling is enough.
  if (!startsWith(name, "raw:")) std::replace(name.begin(), name.end(), '-', '_');
  return get_gfx(name);
}

std::string U::get_gfx(const std::string& text) {
  // A ".jpg" in the text selects that extension; otherwise ".png" is used. A name that already has
  // the extension loses it first, so "a" and "a.png" end as the same path.
  const std::string extension = text.find(".jpg") != std::string::npos ? ".jpg" : ".png";
  std::string name = text;
  if (name.size() > 4 && name.find(extension) != std::string::npos)
    name = name.substr(0, name.size() - 4);
  std::string result;
  if (isRaw(name))
    result = name.substr(4) + extension;
  else if (startsWith(name, "assets/gfx/"))
    result = name + extension;
  else
    result = "assets/gfx/" + name + extension;
  // A ".stitch.txt" name was given an image extension above like other names. Taking it off again
  // turns "btn.stitch.txt.png" back into "btn.stitch.txt".
  return replaceAll(result, ".stitch.txt" + extension, ".stitch.txt");
}

XmlElement U::readXml(const std::string& path) {
  std::error_code ec;
  // A path that is no regular file gives an empty element, while a file that is there but cannot
  // be opened or sized throws.
  if (!fs::is_regular_file(path, ec)) return {};
  const auto size = fs::file_size(path, ec);
  if (ec) throw Error(path + ": cannot be read: " + ec.message());
  // The size is asked before reading, so an oversized file is refused without being loaded.
  if (size > MAX_TEXT_BYTES) throw Error(path + ": the document is larger than 64 MiB");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(path + ": cannot be read");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw Error(path + ": cannot be read");
  return XmlElement::parse(text, path).firstElement();
}

XmlElement U::readFast(const std::string& path) {
  return readXml(path);
}

void U::writeXml(const XmlElement& element, const std::string& path, bool wrap, bool header) {
  requireElement(element);
  std::string text;
  if (header) text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
  if (wrap) text += "<data>\n";
  text += element.print();
  if (wrap) text += "</data>";

  // The text is complete before the write begins. An Error from the write is thrown again with
  // this method's name in front, so the message tells which step failed.
  try {
    vellum::core::DurableFile::write(path, text);
  } catch (const Error& e) {
    throw Error("U.writeXml: " + e.message());
  }
}

XmlElement U::copyXml(const XmlElement& element) {
  requireElement(element);
  return element.copy();
}

XmlElement U::copyFast(const XmlElement& view) {
  return copyXml(view);
}

// Does nothing; the value passed in stays as it is.
void U::disposeXML(const Dynamic&) {}

std::string U::fixSlash(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

Dynamic U::field(const Ref<vellum::core::Object>& object, const std::string& name,
                 const Dynamic& defaultValue) {
  // No object gives null, not the default. The default stands in for a field that is missing or
  // holds null.
  if (!object) return nullptr;
  if (!vellum::core::Reflect::hasField(*object, name)) return defaultValue;
  Dynamic value = vellum::core::Reflect::getField(*object, name);
  return value.isNull() ? defaultValue : value;
}

// --- Text to number ---

int32_t U::toInt(std::string_view text, bool* ok, bool* past) {
  // The one rule's reading; only "0x" with no hexadecimal digit after it is no number here.
  bool any = false;
  const int32_t value = vellum::core::Num::parseInt(text, &any, past);
  // "0x" and "0xg" are therefore no numbers, although each starts with the digit 0.
  if (any && text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    any = text.size() > 2 && hexDigit(text[2]) >= 0;
  if (ok) *ok = any;
  // A text with no number gives 0, so a caller that has to tell "0" from "x" must ask for ok.
  return any ? value : 0;
}

double U::toFloat(std::string_view text, bool* ok) {
  // strtod_l reads up to a closing zero, which a string_view does not promise, so the text is
  // copied first.
  const std::string copy(text);
  const char* start = copy.c_str();
  char* end = nullptr;
  double value = strtod_l(start, &end, cLocale());
  // Text after the number is ignored: "12px" gives 12 with ok true. When nothing could be read, ok
  // is false and the result is NaN, not 0.
  if (ok) *ok = end != start;
  if (end == start) return std::nan("");
  return value;
}

// --- Attribute readers ---

std::string U::xml_str(const XmlElement& element, const std::string& name, bool lowerCase,
                       const std::string& defaultValue) {
  requireElement(element);
  std::optional<std::string> value = element.optionalAttribute(name);
  // The default comes back as given; lowerCase applies to a value that is present.
  if (!value) return defaultValue;
  return lowerCase ? Ascii::lower(*value) : *value;
}

std::string U::xml_name(const XmlElement& element) {
  std::string name = xml_str(element, "name", true);
  // An empty name counts as none, so an element with just an id is still named.
  return name.empty() ? xml_str(element, "id", true) : name;
}

// While set, it receives a message about an attribute that storedInt or storedFloat refuses but
// that the number readers still read leniently.
vellum::core::Callable<void(const std::string&)> U::onLenientNumber;
// While set, the number readers turn strict: a text that storedInt or storedFloat refuses is
// reported here and replaced by the default. The lenient steps are then not reached.
vellum::core::Callable<void(const std::string&)> U::onStoredNumber;

namespace {

std::string attributeText(const XmlElement& element, const std::string& name,
                          const std::string& text) {
  // Source, element and attribute lead the message, so that the value can be found in its file.
  return element.source() + ": " + element.label() + " " + name + "=\"" +
         vellum::core::Quote::bytes(text) + "\"";
}

void lenient(const XmlElement& element, const std::string& name, const std::string& text,
             const std::string& readAs) {
  U::onLenientNumber(attributeText(element, name, text) + " is not a number; read as " + readAs);
}

// A stored file's number that the stored rule refuses: told, and the default in its place.
void replaced(const XmlElement& element, const std::string& name, const std::string& text,
              const std::string& instead) {
  U::onStoredNumber(attributeText(element, name, text) + " is not a number; " + instead +
                    " is used in its place");
}

[[noreturn]] void past(const XmlElement& element, const std::string& name,
                       const std::string& text) {
  throw Error(attributeText(element, name, text) + " is past what a 32-bit whole number holds");
}

// "1e999", "inf" and "nan" are no place, size or time a reader can use: refused, as an integer
// past 32 bits is. (A text with no number at all stays a lenient read, told.)
double finiteFloat(const XmlElement& element, const std::string& name, const std::string& text) {
  bool number = false;
  const double read = U::toFloat(text, &number);
  // "abc" holds no number and comes back as NaN, left to the caller. "nan" and "1e999" are read as
  // numbers and throw.
  if (!std::isfinite(read) && number)
    throw Error(attributeText(element, name, text) + " is not a finite number");
  return read;
}

}  // namespace

int32_t U::xml_i(const XmlElement& element, const std::string& name, int32_t defaultValue) {
  requireElement(element);
  std::optional<std::string> value = element.optionalAttribute(name);
  if (!value) return defaultValue;
  // With this hook set, storedInt alone decides, and a refused text gives the default instead of
  // an error.
  if (onStoredNumber) {
    if (const auto stored = vellum::core::Num::storedInt(*value)) return *stored;
    replaced(element, name, *value, std::to_string(defaultValue));
    return defaultValue;
  }
  bool beyond = false;
  // On this path the default covers a missing attribute alone: the text "x" with a default of 5
  // reads as 0.
  const int32_t read = toInt(*value, nullptr, &beyond);
  if (beyond) past(element, name, *value);
  // Told after reading, so the message can name the value in use; a number past 32 bits has
  // already thrown and is not told here.
  if (onLenientNumber && !vellum::core::Num::storedInt(*value))
    lenient(element, name, *value, std::to_string(read));
  return read;
}

double U::xml_f(const XmlElement& element, const std::string& name, double defaultValue) {
  requireElement(element);
  std::optional<std::string> value = element.optionalAttribute(name);
  if (!value) return defaultValue;
  if (onStoredNumber) {
    if (const auto stored = vellum::core::Num::storedFloat(*value)) return *stored;
    replaced(element, name, *value, vellum::core::Num::toText(defaultValue));
    return defaultValue;
  }
  const double read = finiteFloat(element, name, *value);
  // A text with no number has left read as NaN. It is returned as such, not as the default, and
  // the hook is where that shows.
  if (onLenientNumber && !vellum::core::Num::storedFloat(*value))
    lenient(element, name, *value, vellum::core::Num::toText(read));
  return read;
}

double U::xml_fUnbounded(const XmlElement& element, const std::string& name, double defaultValue) {
  requireElement(element);
  std::optional<std::string> value = element.optionalAttribute(name);
  // A missing attribute and the strict rule are handled by xml_f. Beyond this line the text exists
  // and is read leniently, and an infinity passes where xml_f would throw.
  if (!value || onStoredNumber) return xml_f(element, name, defaultValue);
  const double read = toFloat(*value);
  // An infinity is a proper value for this reader, so it is not told as a lenient read.
  if (onLenientNumber && !vellum::core::Num::storedFloat(*value) && !std::isinf(read))
    lenient(element, name, *value, vellum::core::Num::toText(read));
  return read;
}

bool U::xml_bool(const XmlElement& element, const std::string& name, bool defaultValue) {
  requireElement(element);
  std::optional<std::string> value = element.optionalAttribute(name);
  // A present text other than "true" or "1" is false, even when the default is true.
  return value ? boolify(*value) : defaultValue;
}

std::optional<U::KtColor> U::xml_color(const XmlElement& element, const std::string& name,
                                       bool ignored, std::optional<KtColor> defaultValue) {
  (void)ignored;
  std::string text = xml_str(element, name, true);
  // An empty attribute counts as missing. A text that is no colour throws, so the default does not
  // hide a misspelt one.
  if (text.empty()) return defaultValue;
  std::optional<KtColor> color = KtColor::fromString(text);
  if (!color) badColor(text);
  return color;
}

U::PointRef U::xml_pt(const XmlElement& element, const std::string& name,
                      const PointRef& defaultValue) {
  requireElement(element);
  std::optional<std::string> value = element.optionalAttribute(name);
  // A present text that is no point gives null; the default is for a missing attribute alone.
  return value ? pointify(value) : defaultValue;
}

std::string U::xml_gfx(const XmlElement& element, const std::string& name, bool test) {
  (void)test;  // a missing image is not reported either way
  std::string value = xml_str(element, name);
  // Without this test an empty value would turn into the path "assets/gfx/.png".
  return value.empty() ? std::string() : gfx(value);
}

std::optional<std::vector<std::string>> U::xml_strArray(
    const XmlElement& element, const std::string& name, bool lowerCase,
    std::optional<std::vector<std::string>> defaultValue) {
  std::string text = xml_str(element, name, lowerCase);
  // An empty attribute gives the default, not a list with one empty text. Otherwise the pieces
  // stay untrimmed: "a, b" gives "a" and " b".
  if (text.empty()) return defaultValue;
  return split(text, ',');
}

std::optional<std::vector<int32_t>> U::xml_iArray(const XmlElement& element,
                                                  const std::string& name) {
  auto parts = xml_strArray(element, name);
  if (!parts) return std::nullopt;
  std::vector<int32_t> out;
  out.reserve(parts->size());
  for (const auto& p : *parts) {
    bool beyond = false;
    // A piece with no number adds 0, so the list keeps one entry per piece. The two number hooks
    // are not consulted for lists.
    out.push_back(toInt(p, nullptr, &beyond));
    if (beyond) past(element, name, p);
  }
  return out;
}

std::optional<std::vector<double>> U::xml_fArray(const XmlElement& element,
                                                 const std::string& name) {
  auto parts = xml_strArray(element, name);
  if (!parts) return std::nullopt;
  std::vector<double> out;
  out.reserve(parts->size());
  // A piece with no number adds NaN, while an infinite one throws for the whole list.
  for (const auto& p : *parts) out.push_back(finiteFloat(element, name, p));
  return out;
}

std::optional<std::vector<U::KtColor>> U::xml_colorArray(const XmlElement& element,
                                                         const std::string& name, bool ignored) {
  (void)ignored;
  auto parts = xml_strArray(element, name);
  if (!parts) return std::nullopt;
  std::vector<KtColor> out;
  out.reserve(parts->size());
  for (const auto& p : *parts) {
    std::optional<KtColor> color = KtColor::fromString(p);
    if (!color) badColor(p);
    out.push_back(*color);
  }
  return out;
}

bool U::boolify(std::string_view text) {
  std::string lower = toLower(std::string(text));
  return lower == "true" || lower == "1";
}

U::PointRef U::pointify(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  std::string s = *text;
  for (char c : {'(', ')', ' ', '=', ':'}) s.erase(std::remove(s.begin(), s.end(), c), s.end());
  // "3x4" becomes "3,4". Where a comma is present, an x is left alone. Brackets, blanks, "=" and
  // ":" are already gone, so "(3, 4)" arrives here as "3,4".
  if (s.find(',') == std::string::npos) std::replace(s.begin(), s.end(), 'x', ',');
  std::vector<std::string> parts = split(s, ',');
  // One number or three give null. With two pieces a point is made in any case, and a piece that
  // is no number becomes NaN in it.
  if (parts.size() != 2) return nullptr;
  return make<KtPoint>(toFloat(parts[0]), toFloat(parts[1]));
}

U::KtColor U::parseHex(const std::string& text, bool ignored, bool safe, KtColor defaultValue) {
  (void)ignored;
  std::optional<KtColor> color = KtColor::fromString(text);
  if (color) return *color;
  // defaultValue counts only with this flag set; otherwise a text that is no colour throws.
  if (safe) return defaultValue;
  badColor(text);
}

// --- Text, XML and widget helpers ---

namespace {

// The text with every character mapped by `map`, a code point to one code point (the simple
// mappings), so a field's count of characters stays; bytes that are not UTF-8 pass as they are.
std::string mapCase(std::string_view text, utf8proc_int32_t (*map)(utf8proc_int32_t)) {
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  const auto size = static_cast<utf8proc_ssize_t>(text.size());
  for (utf8proc_ssize_t at = 0; at < size;) {
    utf8proc_int32_t code = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(bytes + at, size - at, &code);
    // A broken byte is copied alone and the scan moves on by one, so the loop always ends and the
    // valid text behind it is still mapped.
    if (n <= 0) {
      out += text[static_cast<size_t>(at++)];
      continue;
    }
    // Four bytes is the longest UTF-8 character. The mapped character may be longer or shorter
    // than the one read, so the scan moves on by n, the bytes read, and not by the length written.
    utf8proc_uint8_t buffer[4];
    const utf8proc_ssize_t length = utf8proc_encode_char(map(code), buffer);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
    at += n;
  }
  return out;
}

// "ß" has a capital of two letters, or one ("ẞ") that few fonts draw: it keeps its case.
utf8proc_int32_t upper(utf8proc_int32_t code) {
  return code == 0xDF ? code : utf8proc_toupper(code);
}
utf8proc_int32_t title(utf8proc_int32_t code) {
  return code == 0xDF ? code : utf8proc_totitle(code);
}

// Bytes of the first character; a byte that starts no character counts alone.
size_t firstLength(std::string_view text) {
  if (text.empty()) return 0;
  utf8proc_int32_t code = 0;
  const utf8proc_ssize_t n =
      utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                       static_cast<utf8proc_ssize_t>(text.size()), &code);
  return n > 0 ? static_cast<size_t>(n) : 1;
}

}  // namespace

std::string U::toUpper(std::string text) { return mapCase(text, upper); }

std::string U::toLower(std::string text) { return mapCase(text, utf8proc_tolower); }

std::string U::FU(const std::string& text) {
  // The whole first character in its title case: "\u00e9p\u00e9e" reads "\u00c9p\u00e9e".
  const size_t first = firstLength(text);
  return mapCase(std::string_view(text).substr(0, first), title) + text.substr(first);
}

std::string U::FUL(const std::string& text) {
  // "hELLO" gives "Hello" here, where FU leaves the rest alone and gives "HELLO".
  const size_t first = firstLength(text);
  return mapCase(std::string_view(text).substr(0, first), title) +
         toLower(text.substr(first));
}

std::string U::FU_(const std::string& text) {
  std::string out;
  size_t start = 0;
  // Two blanks in a row have an empty word between them, for which FU returns an empty text, so
  // runs of blanks keep their length: "a  b" gives "A  B".
  for (size_t blank; (blank = text.find(' ', start)) != std::string::npos; start = blank + 1)
    out += FU(text.substr(start, blank - start)) + ' ';
  return out + FU(text.substr(start));
}

std::string U::strCase(const std::string& text, const std::string& code) {
  if (code == "u") return toUpper(text);
  if (code == "l") return toLower(text);
  if (code == "fu") return FU(text);
  if (code == "fu_") return FU_(text);
  // An unknown code leaves the text unchanged.
  return text;
}

std::string U::formatXml(const XmlElement& element) {
  requireElement(element);
  // Works in two passes. The first puts a marker between neighbouring tags; the second writes each
  // marked piece on a line of its own, with one tab for each element open around it.
  const std::string printed = element.print();
  // Every stretch from a ">" to the next "<" without a backquote in it becomes a line break
  // (as the pattern ">[^`<]*<" applied globally would); text between tags is dropped.
  static constexpr std::string_view SPLIT = "___SPLITHERE___";
  std::string marked;
  size_t pos = 0;
  while (true) {
    size_t open = printed.find('>', pos);
    if (open == std::string::npos) break;
    size_t stop = printed.find_first_of("`<", open + 1);
    if (stop == std::string::npos) break;
    if (printed[stop] == '<') {
      marked.append(printed, pos, open - pos);
      marked += ">";
      marked += SPLIT;
      marked += "<";
    } else {
      // No match can start at a ">" before the backquote.
      marked.append(printed, pos, stop + 1 - pos);
    }
    // The scan goes on behind the bracket or backquote just copied; the next match starts at a
    // later ">", so nothing is skipped or copied twice.
    pos = stop + 1;
  }
  // What follows the last match, the final closing tag included, is copied as it stands.
  marked.append(printed, pos, std::string::npos);

  std::string out;
  int indent = 0;
  size_t start = 0;
  while (start <= marked.size()) {
    size_t end = marked.find(SPLIT, start);
    // For the last piece end is the size of the text, so start then lands past it and the loop
    // ends.
    if (end == std::string::npos) end = marked.size();
    const std::string_view line(marked.data() + start, end - start);
    out.append(static_cast<size_t>(std::max(indent, 0)), '\t');
    if (startsWith(line, "</")) {
      // A closing tag stands one level further out than the contents above it, so one of the tabs
      // just written is taken back.
      if (!out.empty()) out.pop_back();
      --indent;
    } else if (line.size() >= 2 && line.back() == '>' && line[line.size() - 2] != '/' &&
               line[line.size() - 2] != '-') {
      // The piece opened an element, so the lines after it go one tab deeper. A piece ending in
      // "/>" or "-->" opens nothing and keeps the level.
      ++indent;
    }
    out.append(line);
    out += '\n';
    start = end + SPLIT.size();
  }
  return out;
}

XmlElement& U::unparentXML(XmlElement& view) {
  requireElement(view);
  view.unparent();
  return view;
}

void U::setButtonLabel(const std::shared_ptr<IKtUIButton>& button, const std::string& text) {
  if (!button) return;
  // This type ends the search even when it has no label. A sprite button holds a group as its
  // label instead, and the first KtText in that group takes the text while later ones stay as they
  // are.
  if (auto* textButton = dynamic_cast<KtUIButton*>(button.get())) {
    if (textButton->label) textButton->label->set_text(text);
    return;
  }
  auto* spriteButton = dynamic_cast<KtUISpriteButton*>(button.get());
  if (!spriteButton) return;
  auto group = std::dynamic_pointer_cast<kite::group::KtTypedSpriteGroupBase>(spriteButton->label);
  if (!group || !group->innerGroup()) return;
  auto inner = group->innerGroup();
  for (int32_t i = 0; i < inner->length; ++i) {
    auto member = std::dynamic_pointer_cast<kite::text::KtText>(inner->basicMemberAt(i));
    if (member) {
      member->set_text(text);
      return;
    }
  }
}

std::string U::sfx(const std::string& id) {
  // "RAW:a/b" gives "a/b.ogg"; other ids are placed under the sound folder.
  if (startsWith(id, "RAW:")) return id.substr(4) + ".ogg";
  return "assets/sfx/" + id + ".ogg";
}

BlendMode U::xml_blend(const XmlElement& element, const std::string& name) {
  return blendModeFromString(xml_str(element, name, true, "normal"));
}

BlendMode U::blendModeFromString(const std::optional<std::string>& name) {
  static const std::unordered_map<std::string, BlendMode> modes = {
      {"add", BlendMode::Add},         {"alpha", BlendMode::Alpha},
      {"darken", BlendMode::Darken},   {"difference", BlendMode::Difference},
      {"erase", BlendMode::Erase},     {"hardlight", BlendMode::Hardlight},
      {"invert", BlendMode::Invert},   {"layer", BlendMode::Layer},
      {"lighten", BlendMode::Lighten}, {"multiply", BlendMode::Multiply},
      {"normal", BlendMode::Normal},   {"overlay", BlendMode::Overlay},
      {"screen", BlendMode::Screen},   {"subtract", BlendMode::Subtract},
  };
  if (!name) return BlendMode::Normal;
  // Case does not matter, and an unknown name draws as normal instead of failing.
  auto it = modes.find(toLower(*name));
  return it == modes.end() ? BlendMode::Normal : it->second;
}

bool U::checkBuilddef(const std::string& name) {
  // The answers of this build, a native desktop build for macOS. "native", "bytecode" and
  // "script" stand for the native-code, virtual-machine and browser-script targets.
  static const std::unordered_map<std::string, bool> conditions = {
      {"native", true}, {"mac", true},       {"desktop", true},   {"sys", true},
      {"next", true},   {"loom_next", true}, {"bytecode", false}, {"windows", false},
      {"linux", false}, {"mobile", false},   {"android", false},  {"ios", false},
      {"tvos", false},  {"flash", false},    {"html5", false},    {"script", false},
      {"web", false},
  };
  auto it = conditions.find(toLower(name));
  // A name missing from the table answers false, the same as a known condition that does not hold.
  return it != conditions.end() && it->second;
}

// --- Text tests and comparisons ---

bool U::isStrNum(const std::optional<std::string>& text) {
  if (!text || text->empty()) return false;
  const std::string& s = *text;
  size_t i = 0;
  // The shape is an optional minus, digits, an optional point and digits: "7", "-1.5" and ".5"
  // pass, while "+1" and "1e3" do not.
  if (s[i] == '-') ++i;
  while (i < s.size() && isDigit(s[i])) ++i;
  if (i < s.size() && s[i] == '.') ++i;
  while (i < s.size() && isDigit(s[i])) ++i;
  return i == s.size();
}

bool U::isStrInt(std::string_view text) {
  // No sign is accepted, so "-1" fails; an empty text fails too, although all_of alone would pass
  // it.
  return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

bool U::isStrFloat(std::string_view text) {
  size_t point = text.find('.');
  if (point == std::string_view::npos) return false;
  // Both sides need digits, so ".5" and "1." fail. A second point ends up in the tail, where
  // isStrInt refuses it.
  return isStrInt(text.substr(0, point)) && isStrInt(text.substr(point + 1));
}

double U::perc_to_float(std::string_view text) {
  const double nan = std::nan("");
  size_t percent = text.rfind('%');
  // The sign has to be the last character: "50%" gives 0.5, while "50" and "5%0" give NaN.
  if (percent == std::string_view::npos || percent != text.size() - 1) return nan;
  std::string_view part = text.substr(0, percent);
  size_t i = 0;
  while (i < part.size() && isDigit(part[i])) ++i;
  if (i < part.size() && part[i] == '.') ++i;
  while (i < part.size() && isDigit(part[i])) ++i;
  if (i != part.size()) return nan;
  // A lone "%" gets this far with an empty part, which toFloat turns into NaN as well.
  return toFloat(part) / 100;
}

bool U::compareStringVars(const std::string& a, const std::string& b, const std::string& type,
                          const std::string& op) {
  const bool eq = op == "==" || op == "=";
  const bool ne = op == "!==" || op == "!=";
  // Texts, like the flags below, know only equality; an ordering operator gives false for them.
  if (type == "string") return eq ? a == b : (ne ? a != b : false);
  if (type == "bool") {
    bool x = boolify(a), y = boolify(b);
    return eq ? x == y : (ne ? x != y : false);
  }
  auto compare = [&](auto x, auto y) {
    if (eq) return x == y;
    if (ne) return x != y;
    if (op == "<") return x < y;
    if (op == ">") return x > y;
    if (op == "<=") return x <= y;
    if (op == ">=") return x >= y;
    return false;
  };
  // toInt reads a text with no number as 0, so "x" equals "0" as an int. As a float it is NaN, for
  // which the unequal operators alone give true.
  if (type == "int") return compare(toInt(a), toInt(b));
  if (type == "float") return compare(toFloat(a), toFloat(b));
  return false;
}

bool U::test_int(int32_t a, const std::string& op, int32_t b) {
  // A double holds each 32-bit whole number exactly, so comparing as doubles changes no answer.
  return test_float(a, op, b);
}

bool U::test_float(double a, const std::string& op, int32_t b) {
  const double y = b;
  if (op == "==") return a == y;
  if (op == "<") return a < y;
  if (op == ">") return a > y;
  if (op == "<=") return a <= y;
  if (op == ">=") return a >= y;
  if (op == "!=") return a != y;
  return false;
}

// The magnitude is kept in 64 bits, because that of -2147483648 does not fit in 32.
std::string U::padDigits(int32_t number, int32_t digits, const std::string& pad) {
  // A negative number is padded after its sign, by the digits of its magnitude.
  const int64_t magnitude = number < 0 ? -static_cast<int64_t>(number) : number;
  int32_t count = 0;
  if (magnitude == 0) {
    count = 1;
  } else {
    // Counts digits by dividing until less than 1 is left: 100 goes through 100, 10 and 1, so
    // count is 3. Zero would never enter the loop and is counted as one digit above.
    for (double f = static_cast<double>(magnitude); f >= 1; f /= 10) ++count;
  }
  std::string out = number < 0 ? "-" : "";
  // One pad is added per missing digit: 7 to three digits with "0" gives "007", and -7 gives
  // "-007". A number that is long enough already is not cut.
  for (int32_t i = count; i < digits; ++i) out += pad;
  return out + std::to_string(magnitude);
}

// --- Colours, placing and arrays ---

int32_t U::hexChar2dec(const std::string& c) {
  // Exactly one byte is accepted; an empty text or a longer one throws just as a wrong character
  // does.
  int d = c.size() == 1 ? hexDigit(c[0]) : -1;
  if (d < 0) throw Error("U.hexChar2dec() illegal char(" + c + ")");
  return d;
}

int32_t U::hex2dec(const std::string& text) {
  // 32-bit arithmetic: digits to the left of the eighth add nothing.
  uint32_t sum = 0;
  uint32_t place = 1;
  // Goes from right to left, with place worth 1, 16, 256 and so on: "1F" is 15 + 16 = 31.
  // "FFFFFFFF" comes back as -1, and the x of "0x1F" makes hexChar2dec throw.
  for (size_t i = text.size(); i-- > 0;) {
    sum += static_cast<uint32_t>(hexChar2dec(std::string(1, text[i]))) * place;
    place <<= 4;
  }
  return static_cast<int32_t>(sum);
}

std::array<int32_t, 3> U::hex2rgb(int32_t color) {
  const auto c = static_cast<uint32_t>(color);
  // Alpha is dropped: 0xFF102030 gives 16, 32 and 48.
  return {static_cast<int32_t>((c >> 16) & 255), static_cast<int32_t>((c >> 8) & 255),
          static_cast<int32_t>(c & 255)};
}

int32_t U::rgb2hex(int32_t red, int32_t green, int32_t blue) {
  // Unmasked, as the channels are given: a channel above 255 spills into the next one.
  return static_cast<int32_t>(static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
                              static_cast<uint32_t>(blue));
}

int32_t U::interpolate(int32_t color1, int32_t color2, double amount) {
  // The clamp keeps each mixed channel between the two given ones, so rgb2hex, which does not
  // mask, never gets one above 255. NaN is caught first because clamp would let it through. The
  // result carries no alpha, even at 0 or 1.
  amount = std::isnan(amount) ? 0 : std::clamp(amount, 0.0, 1.0);
  auto a = hex2rgb(color1);
  auto b = hex2rgb(color2);
  int32_t mixed[3];
  for (int i = 0; i < 3; ++i) mixed[i] = Num::toInt(b[i] * amount + a[i] * (1 - amount), 0);
  return rgb2hex(mixed[0], mixed[1], mixed[2]);
}

void U::center(const ObjectRef& a, const ObjectRef& b, bool horizontally, bool vertically) {
  // b moves and a stays. With a at x 10 and 100 wide, a 40 wide b goes to 10 + 30 = 40.
  if (horizontally) b->set_x(a->x + (a->get_width() - b->get_width()) * 0.5);
  if (vertically) b->set_y(a->y + (a->get_height() - b->get_height()) * 0.5);
}

vellum::geom::Point& U::conformToBounds(vellum::geom::Point& size, const Dynamic& bounds) {
  if (bounds.isNull()) return size;
  // size is changed in place. Minimums come before maximums, so where the two clash the maximum
  // wins: a minimum of 50 with a maximum of 30 ends at 30. A limit that boundOf cannot read is
  // passed over.
  if (auto v = boundOf(bounds, "min_width"); v && size.x < *v) size.x = *v;
  if (auto v = boundOf(bounds, "min_height"); v && size.y < *v) size.y = *v;
  if (auto v = boundOf(bounds, "max_width"); v && size.x > *v) size.x = *v;
  if (auto v = boundOf(bounds, "max_height"); v && size.y > *v) size.y = *v;
  return size;
}

U::PointRef U::applyResize(double ratio, int32_t axis, double width, double height,
                           PointRef point) {
  if (!point) point = make<KtPoint>(0, 0);
  // Axis 1 keeps the width, another value keeps the height: at a ratio of 2, 100 x 80 becomes 100
  // x 50 or 160 x 80. A ratio of 0 or less turns this off, and the small tolerance leaves sizes
  // alone that already match.
  if (ratio > 0 && std::abs(width / height - ratio) > 0.0001) {
    // Both axes keep width ÷ height at the ratio.
    if (axis == 1)
      height = width / ratio;
    else
      width = height * ratio;
  }
  // A side that comes to no whole pixel, or below 0, is raised to 1, so the point always describes
  // something visible.
  if (Num::toInt(width) <= 0) width = 1;
  if (Num::toInt(height) <= 0) height = 1;
  point->set(width, height);
  return point;
}

std::vector<U::PointRef> U::getLocList(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  std::vector<PointRef> points;
  // The counters are 64 bits wide, so an end of 2147483647 still stops the loop. Order is row by
  // row: (0, 0) to (1, 1) gives (0, 0), (1, 0), (0, 1), (1, 1). An end before its start gives no
  // points.
  for (int64_t y = y1; y <= y2; ++y)
    for (int64_t x = x1; x <= x2; ++x)
      points.push_back(KtPoint::get(static_cast<double>(x), static_cast<double>(y)));
  return points;
}

void U::clearArraySoft(const Ref<DynamicArray>& array) {
  // Takes the members out without destroying them, unlike clearArray, for arrays whose members
  // live on elsewhere.
  if (!array) return;
  while (!array->empty()) array->pop_back();
}

void U::clearArray(const Ref<DynamicArray>& array) {
  if (!array) return;
  // Each member leaves the array before it is destroyed, so an array that holds itself, or a
  // member whose destroy reaches back into the array, cannot loop.
  while (!array->empty()) {
    Dynamic member = std::move(array->back());
    array->pop_back();
    destroyThing(member);
  }
}

void U::destroyThing(const Dynamic& value) {
  switch (value.kind()) {
    case Dynamic::Kind::Array:
      // Arrays within arrays come back here through clearArray, so members at deeper levels are
      // destroyed too.
      clearArray(value.asArray());
      break;
    case Dynamic::Kind::Object:
      // Engine objects (KtBasic) are destroyable too.
      if (auto* destroyable = dynamic_cast<kite::util::IKtDestroyable*>(value.asObject().get()))
        destroyable->destroy();
      break;
    // Other kinds, maps among them, are left as they are; a map's values are not visited.
    default:
      break;
  }
}

// --- Layers, number lists, copies and overlap tests ---

std::vector<int32_t> U::bmpToArrayIntLayer(uint32_t color,
                                           const vellum::display::BitmapData& bitmap) {
  std::vector<int32_t> layer;
  // Pixel (x, y) lands at y * width + x. The sides are widened before multiplying, since the area
  // of a large bitmap can pass what an int32_t holds.
  layer.reserve(static_cast<size_t>(bitmap.width()) * static_cast<size_t>(bitmap.height()));
  for (int32_t y = 0; y < bitmap.height(); ++y)
    for (int32_t x = 0; x < bitmap.width(); ++x) layer.push_back(bitmap.getPixel(x, y) == color);
  return layer;
}

std::string U::bmpToCSVLayer(uint32_t color, const vellum::display::BitmapData& bitmap) {
  std::string out;
  for (int32_t y = 0; y < bitmap.height(); ++y)
    for (int32_t x = 0; x < bitmap.width(); ++x) {
      // Separators are written before a cell, not after it, so neither a line nor the whole text
      // ends in one.
      if (x == 0 && y > 0) out += '\n';
      if (x > 0) out += ", ";
      out += bitmap.getPixel(x, y) == color ? '1' : '0';
    }
  return out;
}

vellum::geom::Point U::bitStringDimensions(const std::string& text) {
  vellum::geom::Point size(0, 0);
  std::vector<std::string> lines = split(text, '\n');
  // A single line counts as no grid at all: both stay 0.
  if (lines.size() > 1) {
    size.y = static_cast<double>(lines.size());
    // The first line's length stands for all of them: "010" above "111" gives 3 by 2.
    if (lines[0].size() > 1) size.x = static_cast<double>(lines[0].size());
  }
  return size;
}

std::vector<int32_t> U::splitBitString(const std::string& text) {
  std::vector<int32_t> bits;
  // Rows follow each other without a mark, so a caller needs bitStringDimensions to find them
  // again. The digits 2 to 9 keep their value; other characters give 0.
  for (const std::string& line : split(text, '\n'))
    for (char c : line) bits.push_back(isDigit(c) ? c - '0' : 0);
  return bits;
}

std::vector<int32_t> U::intStr_to_arr(const std::string& text) {
  std::vector<int32_t> out;
  // An entry with no number becomes 0 here and "null" in intStr_to_arrStr: "1,x,3-4" gives 1, 0,
  // 3, 4.
  walkNumberList(text, "U.intStr_to_arr",
                 [&](std::optional<int32_t> v) { out.push_back(v.value_or(0)); });
  return out;
}

std::vector<std::string> U::intStr_to_arrStr(const std::string& text) {
  std::vector<std::string> out;
  walkNumberList(text, "U.intStr_to_arrStr", [&](std::optional<int32_t> v) {
    out.push_back(v ? std::to_string(*v) : std::string("null"));
  });
  return out;
}

Ref<DynamicArray> U::copy_shallow_arr(const Ref<DynamicArray>& a) {
  if (!a) return nullptr;
  // The array is new but its members are not duplicated: replacing an entry in one leaves the
  // other alone, while a change inside an object they both hold shows in both.
  return std::make_shared<DynamicArray>(*a);
}

std::optional<std::vector<int32_t>> U::copy_shallow_arr_i(
    const std::optional<std::vector<int32_t>>& a) {
  return a;
}

std::optional<std::vector<std::string>> U::copy_shallow_arr_str(
    const std::optional<std::vector<std::string>>& a) {
  return a;
}

std::optional<std::vector<std::vector<int32_t>>> U::copy_arr_arr_i(
    const std::optional<std::vector<std::vector<int32_t>>>& a) {
  // Vectors copy their members by value, so the inner lists are duplicated too and share nothing
  // with the source.
  return a;
}

std::string U::dirStr(int32_t x, int32_t y) {
  // x is tested first, so (5, 5) gives "NONE" while (0, 5) gives an empty text. Together the two
  // tests keep the table indices within 0 to 2. y grows downwards: (0, -1) is "N".
  if (x < -1 || x > 1) return "NONE";
  if (y < -1 || y > 1) return "";
  static const char* const names[3][3] = {
      {"NW", "W", "SW"},   // x = -1
      {"N", "NONE", "S"},  // x = 0
      {"NE", "E", "SE"},   // x = 1
  };
  return names[x + 1][y + 1];
}

// Points from b towards a, each axis reduced to -1, 0 or 1: a at (10, 5) and b at (3, 5) give (1,
// 0), which dirStr calls "E".
U::PointRef U::obj_direction(const ObjectRef& a, const ObjectRef& b) {
  // An axis without difference gives 0 (the sign formula would divide 0 by 0).
  return KtPoint::get(signOf(a->x - b->x), signOf(a->y - b->y));
}

bool U::circle_test(double x1, double y1, double r1, double x2, double y2, double r2) {
  // The radii are squared and then summed, not summed and squared: the layouts and battles
  // that use this test were tuned to it, so circles slightly apart may still miss.
  const double dx = x1 - x2, dy = y1 - y2;
  return r1 * r1 + r2 * r2 >= dx * dx + dy * dy;
}

bool U::point_circle_test(double px, double py, double cx, double cy, double r) {
  const double dx = px - cx, dy = py - cy;
  // Squares are compared, which saves a square root; a point exactly on the edge counts as inside.
  return r * r >= dx * dx + dy * dy;
}

bool U::aabb_test(const ObjectRef& a, const ObjectRef& b) {
  return aabb_test_mult(a, b, 1, 1);
}

bool U::aabb_test_mult(const ObjectRef& a, const ObjectRef& b, double factorA, double factorB) {
  const double aw = a->get_width(), ah = a->get_height();
  const double bw = b->get_width(), bh = b->get_height();
  // Each box grows or shrinks about its own centre: a factor of 1.5 on a width of 40 adds 10 on
  // either side. A factor of 1 adds nothing, which is how aabb_test uses this.
  const double agx = (aw * factorA - aw) / 2, agy = (ah * factorA - ah) / 2;
  const double bgx = (bw * factorB - bw) / 2, bgy = (bh * factorB - bh) / 2;
  const double ax1 = a->x - agx, ax2 = a->x + aw + agx, ay1 = a->y - agy, ay2 = a->y + ah + agy;
  const double bx1 = b->x - bgx, bx2 = b->x + bw + bgx, by1 = b->y - bgy, by2 = b->y + bh + bgy;
  // Per axis, the two lengths summed are held against twice the distance of the centres. The spans
  // 0 to 10 and 8 to 20 give 22 against |28 - 10| = 18, so they overlap. Spans that just touch
  // pass as well.
  return (bx2 - bx1) + (ax2 - ax1) >= std::abs((bx1 + bx2) - (ax1 + ax2)) &&
         (by2 - by1) + (ay2 - ay1) >= std::abs((by1 + by2) - (ay1 + ay2));
}

// --- Short key names ---

std::string U::getShortTextFromKtKeyText(const std::string& text) {
  static const std::unordered_map<std::string, std::string> shorten = [] {
    std::unordered_map<std::string, std::string> m;
    for (const KeyName& k : KEY_NAMES) m.emplace(k.key, k.shortText);
    return m;
  }();
  // The table is keyed in capitals. A key it lacks comes back as its upper-case text, so "f1"
  // gives "F1".
  std::string upper = toUpper(text);
  auto it = shorten.find(upper);
  return it == shorten.end() ? upper : it->second;
}

std::string U::getKtKeyTextFromShortText(const std::string& text) {
  static const std::unordered_map<std::string, std::string> lengthen = [] {
    std::unordered_map<std::string, std::string> m;
    for (const KeyName& k : KEY_NAMES) {
      const std::string s = k.shortText;
      // "N*" and the blank of "NULL" do not come back; "*" and the empty text do.
      if (s == "N*" || s == " ") continue;
      m.emplace(s, k.key);  // the first key wins: "EC" is "ESCAPE"
    }
    m.emplace("*", "NUMMULT");
    m.emplace("", " ");
    return m;
  }();
  // "ec" gives "ESCAPE". A text without an entry comes back in capitals, so "N*", left out above,
  // stays "N*".
  std::string upper = toUpper(text);
  auto it = lengthen.find(upper);
  return it == lengthen.end() ? upper : it->second;
}

// --- Fonts ---

namespace {

std::string styleSuffix(const std::string& style) {
  const std::string word = Ascii::lower(style);
  if (word == "bold" || word == "b") return "b";
  if (word == "italic" || word == "i") return "i";
  // Bold and italic together share the suffix "z" however they are written; a style not listed
  // here adds nothing.
  static const char* const BOTH[] = {
      "bold-italic", "bolditalic", "italic-bold", "italicbold", "ibold", "boldi", "ib", "bi", "z"};
  for (const char* w : BOTH)
    if (word == w) return "z";
  return "";
}

const std::string FONT_FOLDER = "assets/fonts/";

}  // namespace

std::string U::fontStr(const std::string& name, const std::string& style) {
  const std::string suffix = styleSuffix(style);
  // The folder is put in front only where it is not there yet, so both "main" and
  // "assets/fonts/main" in bold give "assets/fonts/mainb".
  if (!startsWith(name, FONT_FOLDER)) return FONT_FOLDER + name + suffix;
  return name + suffix;
}

std::string U::_font(const std::string& name, const std::string& style) {
  return fontStr(name, style);
}

std::string U::font(const std::string& name, const std::string& style,
                    const std::string& extension) {
  std::string path = fontStr(name, style);
  if (path.find(extension) == std::string::npos) path += extension;
  path = FontFixer::add(path);
  // The other format is tried only after ".ttf", so the inner call, which asks for ".otf", cannot
  // call itself again. When neither file exists, the ".ttf" path is returned all the same.
  if (!vellum::Assets::exists(path, "FONT") && extension == ".ttf") {
    std::string other = font(name, style, ".otf");
    if (vellum::Assets::exists(other, "FONT")) return other;
  }
  return path;
}

Ref<kite::KtSprite> U::fs(const kite::system::KtGraphicAsset& asset) {
  return make<kite::KtSprite>(0, 0, asset);
}

Ref<KtUISprite> U::fsx(const kite::system::KtGraphicAsset& asset) {
  return make<KtUISprite>(0, 0, asset);
}

// --- Scaled images ---

namespace {

using vellum::display::BitmapData;
using vellum::geom::Point;
using vellum::geom::Rectangle;

bool isOne(double factor) {
  // A factor within a thousandth of 1 counts as no scaling, so 1.0005 uses the picture itself.
  return std::abs(factor - 1) <= 0.001;
}

// The asset store's bitmap, without letting it keep a copy.
Ref<BitmapData> assetBitmap(const std::string& path, bool useCache = false) {
  return vellum::Assets::getBitmapData(path, useCache);
}

Ref<BitmapData> cachedBitmap(const std::string& key) {
  auto graphic = kite::KtG::bitmap->get(key);
  return graphic ? graphic->bitmap : nullptr;
}

}  // namespace

void U::checkScaledSize(const std::string& image, double width, double height) {
  // The finite test comes first, since casting NaN or an infinity to a whole number, as is done
  // below, is undefined.
  auto fits = [](double v) { return std::isfinite(v) && v >= 0 && v <= MAX_SCALED_SIDE; };
  if (!fits(width) || !fits(height)) {
    throw Error(image + ": a scaled size of " + Num::toText(width) + " x " + Num::toText(height) +
                " is out of bounds (0 to " + std::to_string(MAX_SCALED_SIDE) + " a side)");
  }
  // The bitmap's own check follows the limit per side, and its error is given the image's name.
  try {
    BitmapData::checkSize(static_cast<int64_t>(width), static_cast<int64_t>(height));
  } catch (const Error& e) {
    throw Error(image + ": " + e.message());
  }
}

Ref<BitmapData> U::getBmp(const std::string& key) {
  // The cache is asked before the assets, so a bitmap made in the game under this key is found and
  // goes before a file of the same name.
  if (auto bitmap = cachedBitmap(key)) return bitmap;
  return assetBitmap(key);
}

Ref<BitmapData> U::getBmp(const Ref<kite::graphics::KtGraphic>& graphic) {
  // Goes by the graphic's key and not by the bitmap it holds, so a graphic without a key gives
  // null.
  if (!graphic || !graphic->key) return nullptr;
  return getBmp(*graphic->key);
}

Ref<BitmapData> U::getBmp(const Ref<BitmapData>& bitmap) {
  return bitmap;
}

vellum::geom::Matrix& U::getMatrix() {
  // Hands out the shared matrix as its last user left it, so a caller has to call identity before
  // scaling. It is made on demand, again after each reset.
  if (!_matrix) _matrix.emplace();
  return *_matrix;
}

std::optional<std::string> U::loadScaledImage(const std::string& id, double width, double height,
                                              ScaleOptions options) {
  const std::string path = gfx(id);
  auto source = assetBitmap(path);
  if (!source) return std::nullopt;
  const double sw = source->width(), sh = source->height();
  // A negative side means the picture's own: -1 by 50 on a 100 x 100 picture gives 100 x 50. The
  // sides are scaled apart, so the proportions may change.
  if (width < 0) width = sw;
  if (height < 0) height = sh;
  // When both sides together differ by no more than a hundredth, the plain path is returned and
  // nothing is drawn.
  if (std::abs(width - sw) + std::abs(height - sh) <= 0.01) return path;
  // An empty image has nothing to scale from.
  if (sw <= 0 || sh <= 0) return std::nullopt;
  checkScaledSize(path, width, height);
  // The key is made of whole sides, so widths of 50.2 and 50.4 share one entry, drawn at whichever
  // was asked for first.
  const int32_t w = Num::toInt(width), h = Num::toInt(height);
  const std::string key = path + "_" + std::to_string(w) + "x" + std::to_string(h);
  if (!kite::KtG::bitmap->checkCache(key)) {
    auto scaled = make<BitmapData>(w, h, true, 0x00000000u);
    auto& matrix = getMatrix();
    matrix.identity();
    matrix.scale(width / sw, height / sh);
    scaled->draw(*source, &matrix, nullptr, BlendMode::Normal, nullptr, options.smooth);
    // Made for the cache alone, under a key not taken: it keeps this bitmap, not a copy.
    kite::KtG::bitmap->add(scaled, false, key);
  }
  return key;
}

Ref<BitmapData> U::pictureAtLeast(const std::string& path, double width, double height) {
  Ref<BitmapData> picture = assetBitmap(path, true);
  // A picture made in the game (a cache key) is no file of anyone's to stand in for.
  if (!picture) return cachedBitmap(path);
  if (picture->width() >= width && picture->height() >= height) return picture;
  // Needed sizes are shown rounded up, since 32 pixels would not do for a need of 32.5: the
  // message says 33.
  const auto side = [](double v) { return std::to_string(Num::toInt(std::ceil(v))); };
  // A side of 0 is not asked for, so the message names the other one alone.
  const std::string least = width > 0 && height > 0 ? side(width) + "x" + side(height)
                            : width > 0              ? side(width) + " pixels wide"
                                                     : side(height) + " pixels tall";
  const std::string why = "the picture is " + std::to_string(picture->width()) + "x" +
                          std::to_string(picture->height()) + ", smaller than the " + least +
                          " the game cuts from it or lays out by it";
  // When the refusal is not taken up, the small picture is used after all.
  if (!vellum::Assets::refusePicture(path, why)) return picture;
  // A scale made of the refused one stays under its own key; the plain one goes where unused.
  if (auto graphic = kite::KtG::bitmap->get(path)) kite::KtG::bitmap->removeIfNoUse(graphic);
  // The same path is read again, as the refusal may have put another picture in its place. If
  // nothing comes back, the small one still serves.
  Ref<BitmapData> own = assetBitmap(path, true);
  return own ? own : picture;
}

std::optional<std::string> U::loadMonoScaledImage(const std::string& id, double factor,
                                                  ScaleOptions options) {
  const std::string path = gfx(id);
  // A picture or scale made earlier in this screen is not decoded again for nothing: the
  // first entry under a key stays.
  const auto scaledKey = [&] {
    // A covering scale differs in size and edge pixels from a plain one of the same factor, so the
    // two have separate keys.
    return path + (options.cover ? "_CoverX" : "_ScaleX") + Num::toText(factor);
  };
  // The factor is judged only further down, so this shortcut tests it itself. cacheOnly does not
  // take it: there the source picture must be in the cache, even when a scale of it already is.
  if (!options.cacheOnly && factor > 0 && std::isfinite(factor)) {
    const std::string made = isOne(factor) ? path : scaledKey();
    if (kite::KtG::bitmap->checkCache(made)) return made;
  }
  Ref<BitmapData> source;
  if (options.cacheOnly) {
    source = cachedBitmap(path);
  } else if (isOne(factor)) {
    // The picture itself goes into the graphic cache below, so it is first read without the asset
    // store keeping a copy; the read that keeps one is the fallback.
    source = assetBitmap(path);
    if (!source) source = assetBitmap(path, true);
  } else {
    // Only read to draw the scale from: the cache's shared bitmap serves, within its budget,
    // so the next screen that scales it decodes nothing.
    source = assetBitmap(path, true);
    if (!source) source = assetBitmap(path);
  }
  // A missing picture gives none before the factor is judged, so a bad factor throws only when
  // there is something to scale.
  if (!source) return std::nullopt;
  // NaN and the infinities are no positive scale either.
  if (!(factor > 0) || !std::isfinite(factor)) {
    throw Error("Error! Scale must be positive & > 0! (Scale was = " + Num::toText(factor) + ")");
  }
  if (isOne(factor)) {
    // The unscaled picture is entered under its path, so the key returned can be found in the
    // cache just as a scaled one's can.
    kite::KtG::bitmap->add(source, false, path);
    return path;
  }
  const std::string key = scaledKey();
  // Needed for cacheOnly, which passed over the earlier lookup.
  if (kite::KtG::bitmap->checkCache(key)) return key;
  const double width = source->width() * factor, height = source->height() * factor;
  checkScaledSize(path, width, height);
  // Covering, a side within a hair above a whole number is that number: the factor's own
  // rounding (768 / 600 × 600) is no part of a pixel.
  const auto side = [&](double v) {
    // A side of 50.5 becomes 51 when covering, and at least 1 pixel is kept however small the
    // factor.
    return options.cover ? std::max(1, Num::ceilInt(v - 1e-6)) : Num::toInt(v);
  };
  const int32_t w = side(width), h = side(height);
  auto scaled = make<BitmapData>(w, h, true, 0x00000000u);
  auto& matrix = getMatrix();
  matrix.identity();
  matrix.scale(factor, factor);
  scaled->draw(*source, &matrix, nullptr, BlendMode::Normal, nullptr, options.smooth);
  // The picture's own fractional last column and row, partly drawn, take the whole ones
  // beside them: every other pixel is the plain scale's, where a stretch would move them all.
  if (options.cover && w >= 2 && w > width + 1e-6)
    for (int32_t y = 0; y < h; ++y) scaled->setPixel32(w - 1, y, scaled->getPixel32(w - 2, y));
  // Rows come after columns, so the corner takes a pixel whose column is already filled in. A
  // single row has no neighbour to copy from, and when the height is whole, the last row is fully
  // drawn and stays.
  if (options.cover && h >= 2 && h > height + 1e-6)
    for (int32_t x = 0; x < w; ++x) scaled->setPixel32(x, h - 1, scaled->getPixel32(x, h - 2));
  if (options.solid) {
    auto backed = make<BitmapData>(w, h, true, 0xFF000000u);
    backed->copyPixels(*scaled, scaled->rect(), Point(0, 0), true);
    backed->copyChannel(*scaled, scaled->rect(), Point(0, 0), 8, 8);
    // Nothing else holds the plain scale yet, so it can be disposed of once its pixels are in the
    // backed one.
    scaled->dispose();
    scaled = backed;
  }
  // Made for the cache alone, under a key not taken: it keeps this bitmap, not a copy.
  kite::KtG::bitmap->add(scaled, false, key);
  return key;
}

std::optional<std::string> U::loadImageScaleToHeight(const std::string& id, double height,
                                                     ScaleOptions options) {
  const std::string path = gfx(id);
  // Only its height is read: the asset cache's shared bitmap serves, as the scale drawn next
  // takes it too, so the picture is neither decoded nor copied twice.
  Ref<BitmapData> source;
  if (options.cacheOnly) {
    source = cachedBitmap(path);
  } else {
    source = assetBitmap(path, true);
    if (!source) source = assetBitmap(path);
  }
  // A 600 high picture asked for at 300 gives 0.5. With no picture 1 stands in, which is a valid
  // factor for the call below; that call looks for the picture again and settles the result.
  const double factor = source ? height / source->height() : 1;
  // The path goes through gfx once more: a literal path outside the image folder stays
  // literal instead of being put under it.
  const std::string again = startsWith(path, "assets/gfx/") ? path : "raw:" + path;
  // smooth, cacheOnly and cover are passed on; solid is off for images made this way.
  return loadMonoScaledImage(again, factor,
                             {options.smooth, options.cacheOnly, false, options.cover});
}

Ref<BitmapData> U::scaleTileBmp(const std::string& id, double factor, int32_t tileWidth,
                                int32_t tileHeight, int32_t scaledTileWidth,
                                int32_t scaledTileHeight, bool smooth) {
  // No tile fits a size of 0 (or less).
  if (tileWidth <= 0 || tileHeight <= 0) return nullptr;
  // A sheet that holds no whole tile gives way to the game's own where there is one.
  auto source = pictureAtLeast(id, tileWidth, tileHeight);
  if (!source) source = cachedBitmap(id);
  if (!source) return nullptr;
  if (!std::isfinite(factor)) {
    throw Error(id + ": the tile scale " + Num::toText(factor) + " is not a number");
  }
  // Only whole tiles count: a sheet 100 wide with tiles of 16 has 6 columns, and its last 4 pixels
  // do not reach the scaled sheet.
  const int32_t columns = source->width() / tileWidth;
  const int32_t rows = source->height() / tileHeight;
  // -1 asks for the size to be worked out from the factor; another value is taken as given.
  if (scaledTileWidth == -1) {
    // The product is checked before it is turned into a whole number, with 0 for the side not yet
    // known.
    checkScaledSize(id, tileWidth * factor, 0);
    scaledTileWidth = Num::toInt(tileWidth * factor);
  }
  if (scaledTileHeight == -1) {
    checkScaledSize(id, 0, factor * tileHeight);
    scaledTileHeight = Num::toInt(factor * tileHeight);
    // The height is now a whole number of pixels, so the factor is remade to match it and a drawn
    // tile ends at the lower edge of its cell: 10 at 1.24 is 12 pixels, which makes the factor
    // 1.2.
    factor = static_cast<double>(scaledTileHeight) / tileHeight;
  }
  // Tested only now, since the factor may just have been remade. The caller gets a clone, because
  // the source can be a bitmap that others share.
  if (isOne(factor)) return source->clone();
  // The whole sheet is measured in doubles, as the int32_t products below could overflow before a
  // check saw them. The second call checks a single tile, since a sheet without columns or rows
  // tells nothing about the tile's size.
  checkScaledSize(id, double(scaledTileWidth) * columns, double(scaledTileHeight) * rows);
  checkScaledSize(id, scaledTileWidth, scaledTileHeight);
  auto result =
      make<BitmapData>(scaledTileWidth * columns, scaledTileHeight * rows, true, 0x00000000u);
  vellum::geom::Matrix matrix;
  matrix.scale(factor, factor);
  auto tile = make<BitmapData>(tileWidth, tileHeight, true, 0x00000000u);
  auto scaled = make<BitmapData>(scaledTileWidth, scaledTileHeight, true, 0x00000000u);
  // Each tile is cut out, scaled alone and put in its cell, so smoothing cannot mix in colours
  // from the tile next to it.
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      tile->copyPixels(
          *source,
          Rectangle(double(column) * tileWidth, double(row) * tileHeight, tileWidth, tileHeight),
          Point(0, 0));
      // The same bitmap serves for each tile, so it is emptied first; otherwise the previous tile
      // would show through transparent parts.
      scaled->fillRect(scaled->rect(), 0x00000000u);
      scaled->draw(*tile, &matrix, nullptr, BlendMode::Normal, nullptr, smooth);
      result->copyPixels(*scaled, scaled->rect(),
                         Point(double(column) * scaledTileWidth, double(row) * scaledTileHeight));
    }
  }
  return result;
}

std::string U::scaleAndStoreTileset(const std::string& id, double factor, int32_t tileWidth,
                                    int32_t tileHeight, int32_t scaledTileWidth,
                                    int32_t scaledTileHeight, bool smooth) {
  const std::string key = id + "_x" + Num::toText(factor);
  if (!kite::KtG::bitmap->checkCache(key)) {
    auto sheet =
        scaleTileBmp(id, factor, tileWidth, tileHeight, scaledTileWidth, scaledTileHeight, smooth);
    if (sheet) kite::KtG::bitmap->add(sheet, false, key);
  }
  // The key is returned even when no sheet could be made, and then the cache may hold nothing
  // under it.
  return key;
}

Ref<BitmapData> U::combineTiles(const std::vector<Ref<BitmapData>>& bitmaps) {
  // The tiles stand side by side with their tops aligned: 16 x 16 and 8 x 32 make 24 x 32, and the
  // area below the shorter one stays opaque white. Null entries are passed over in both loops, so
  // the positions agree with the summed width.
  double width = 0, height = 0;
  for (const auto& b : bitmaps) {
    if (!b) continue;
    width += b->width();
    height = std::max(height, double(b->height()));
  }
  checkScaledSize("combined tiles", width, height);
  auto result = make<BitmapData>(Num::toInt(width), Num::toInt(height), true, 0xFFFFFFFFu);
  double x = 0;
  for (const auto& b : bitmaps) {
    if (!b) continue;
    result->copyPixels(*b, b->rect(), Point(x, 0));
    x += b->width();
  }
  return result;
}

namespace {
// The constant exists so that its initialiser runs when the program loads and registers the
// callback. The callback drops the shared matrix, and getMatrix makes a new one when next asked.
const bool matrixReset = KtG::addStartReset([] { U::_matrix.reset(); });
}  // namespace

}  // namespace kite::addons::ui
