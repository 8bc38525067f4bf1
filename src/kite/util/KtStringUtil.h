#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kite/util/KtColor.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace vellum::core {
class ClassInfo;
}
namespace vellum::display {
class BitmapData;
}

namespace kite::util {

class LabelValuePair;

// String helpers of the engine.
class KtStringUtil {
 public:
  KtStringUtil() = delete;

  // "(x: 1 | y: 2)": each pair as label ": " value, numbers rounded to the debugger's
  // precision. Every pair goes back to its pool once printed.
  static std::string getDebugString(const std::vector<vellum::core::Ref<LabelValuePair>>& pairs);

  // Whether two objects' class names are equal ("::" read as "."); in the simple form only
  // the part after the last "." counts. Two absent objects count as equal.
  static bool sameClassName(const vellum::core::Object* a, const vellum::core::Object* b,
                            bool simple = true);
  // The same for values of any type: an object by its class, a boxed class reference by that
  // class's own name, a text as "String", a list as "Array", numbers and flags as "Int",
  // "Float" and "Bool". Null and maps (anonymous records) have no class; two of those match.
  static bool sameClassName(const vellum::core::Dynamic& a, const vellum::core::Dynamic& b,
                            bool simple = true);
  // The class name as sameClassName compares it; empty for an absent object.
  static std::string getClassName(const vellum::core::Object* obj, bool simple = false);
  static std::string getClassName(const vellum::core::ClassInfo& cls, bool simple = false);

  // Formatting, CSV and small text functions. Texts are UTF-8; lengths and positions count
  // bytes. Numbers print as Num::toText does.

  // |end − start| in seconds with "s": "2.5s".
  static std::string formatTicks(int32_t startTicks, int32_t endTicks);
  // "2:05", with hundredths "2:05.50"; no hour field (3600 s is "60:00").
  static std::string formatTime(double seconds, bool showMS = false);
  // The items joined by ", "; empty for an absent list.
  static std::string formatArray(const vellum::core::Ref<vellum::core::DynamicArray>& list);
  // The keys joined by ", " in the map's order.
  static std::string formatStringMap(const vellum::core::Ref<vellum::core::DynamicMap>& map);
  // "1,234,567.89"; the hundredths are cut, not rounded. Without English style "1.234.567,89".
  static std::string formatMoney(double amount, bool showDecimal = true, bool englishStyle = true);
  // "1.5kB": scaled by 1024 up to "PB", rounded half up to `precision` decimals.
  static std::string formatBytes(double bytes, int32_t precision = 2);
  static std::string filterDigits(std::string_view input);
  // <font size='12' color='#FFFFFF'>text</font>, inside <b>, then <i>, then <u> as asked; an
  // absent colour is "FFFFFF".
  static std::string htmlFormat(std::string_view input, int32_t size = 12,
                                std::optional<std::string_view> color = "FFFFFF", bool bold = false,
                                bool italic = false, bool underlined = false);
  // The last two labels of the URL's host without the port; "local" for an empty host.
  static std::string getDomain(std::string_view url);
  // The comma-separated pieces as numbers, one per piece ("" and "x" give 0 or NaN); absent
  // for an absent or empty text. "0x" at the very start reads hexadecimal. More than
  // MAX_CSV_ENTRIES pieces raise the system error before anything is read.
  static constexpr size_t MAX_CSV_ENTRIES = size_t(1) << 24;
  static std::optional<std::vector<int32_t>> toIntArray(std::optional<std::string_view> data);
  static std::optional<std::vector<double>> toFloatArray(std::optional<std::string_view> data);
  // Rows of `width` cells, "0, 1\n2, 3"; an incomplete last row is dropped. Invert swaps 0
  // and 1.
  static std::string arrayToCSV(const std::vector<int32_t>& data, int32_t width,
                                bool invert = false);
  // One cell per pixel (each scale × scale when scale > 1): with a colour map the index of
  // the pixel's RGB in it (−1 when missing), else 1 for black (with invert: 1 for non-black).
  // The map's entries lose their alpha in place. An absent bitmap raises the null-reference
  // error.
  static std::string bitmapToCSV(const vellum::core::Ref<vellum::display::BitmapData>& bitmap,
                                 bool invert = false, int32_t scale = 1,
                                 std::vector<KtColor>* colorMap = nullptr);
  // bitmapToCSV of the `bitmapData` of a new instance of an image class.
  static std::string imageToCSV(const vellum::core::ClassInfo& imageClass, bool invert = false,
                                int32_t scale = 1, std::vector<KtColor>* colorMap = nullptr);
  // bitmapToCSV of the image asset of the id, loaded past the asset cache; an id that names
  // no image gives none, which raises the null-reference error.
  static std::string imageToCSV(const std::string& assetId, bool invert = false, int32_t scale = 1,
                                std::vector<KtColor>* colorMap = nullptr);
  // False for an absent text; the empty part is in every text.
  static bool contains(std::optional<std::string_view> s, std::string_view part);
  // Every occurrence removed, left to right.
  static std::string remove(std::string_view s, std::string_view part);
  // Positions below 0 insert at the start, beyond the end append.
  static std::string insert(std::string_view s, int32_t position, std::string_view insertion);
  // In place, ignoring ASCII case; texts equal but for case keep their order.
  static std::vector<std::string>& sortAlphabetically(std::vector<std::string>& list);
  static bool isNullOrEmpty(std::optional<std::string_view> s);
};

}  // namespace kite::util
