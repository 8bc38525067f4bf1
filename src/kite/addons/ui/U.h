#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kite/addons/ui/ScaleOptions.h"
#include "kite/system/KtGraphicAsset.h"
#include "kite/util/KtColor.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/display/BlendMode.h"
#include "vellum/geom/Matrix.h"
#include "vellum/geom/Point.h"
#include "vellum/xml/XmlElement.h"

namespace vellum::display {
class BitmapData;
}
namespace kite {
class KtObject;
class KtSprite;
}  // namespace kite
namespace kite::graphics {
class KtGraphic;
}
namespace kite::math {
class KtPoint;
}

namespace kite::addons::ui {

class IKtUIButton;
class KtUISprite;

// The UI helpers: how the program reads its data files and their attributes, names its
// assets, and a set of small pure functions the layouts and the game share. No instances.
//
// An element and its access view are one type here: `XmlElement` is both the element and
// the view over it, and an empty `XmlElement` is "no element".
//
// Positions and lengths count the bytes of the UTF-8 text. The case changes (`toUpper`,
// `toLower`, `FU`, `FUL`, `FU_`) are the one rule for every text shown to the player: each
// character of any language takes its own case (utf8proc's one-to-one mappings), so the count
// of characters stays; identifiers and other machine texts use vellum::core::Ascii.
class U {
 public:
  U() = delete;

  using XmlElement = vellum::xml::XmlElement;
  using Dynamic = vellum::core::Dynamic;
  using DynamicArray = vellum::core::DynamicArray;
  using KtColor = kite::util::KtColor;
  using PointRef = vellum::core::Ref<kite::math::KtPoint>;
  using ObjectRef = vellum::core::Ref<kite::KtObject>;

  // Limits on what a JSON data file controls (XML has the same ones in XmlElement).
  static constexpr size_t MAX_JSON_DEPTH = vellum::xml::XmlElement::MAX_DEPTH;
  static constexpr size_t MAX_TEXT_BYTES = vellum::xml::XmlElement::MAX_BYTES;
  // The most numbers a number-list text may stand for.
  static constexpr size_t MAX_LIST_NUMBERS = 65536;

  // --- Data files ---

  // The file an asset's errors name: a mod's own file where the mod serves the asset, so its
  // author reads the file to mend, else the asset's path as the game names it.
  static std::string sourceFile(const std::string& path);
  // The root element of folder + id + "." + extension, or an empty element when there is no
  // such text asset. An id beginning "raw:" or "RAW:" is a literal path (no folder). Ids that
  // could reach outside the asset folders, malformed files and files over `maxBytes` (refused
  // by their size before they are read) raise the system's error.
  static XmlElement xml(const std::string& id, const std::string& extension = "xml",
                        bool access = true, const std::string& folder = "assets/xml/",
                        size_t maxBytes = MAX_TEXT_BYTES);
  static XmlElement getXML(const std::string& id, const std::string& subFolder = std::string());
  // The parsed value of folder + id + "." + extension; null for a missing or empty asset.
  static Dynamic json(const std::string& id, const std::string& extension = "json",
                      const std::string& folder = "assets/json/");
  // JSON text into a Dynamic (objects keep their key order); `source` names it in errors.
  static Dynamic parseJson(std::string_view text, const std::string& source);
  static std::string gfx(const std::string& id, const std::string& folder1 = std::string(),
                         const std::string& folder2 = std::string(),
                         const std::string& folder3 = std::string(),
                         const std::string& folder4 = std::string(), bool ignored = false);
  static std::string get_gfx(const std::string& text);
  // Files of the user's file system: the root element, or empty when there is no file.
  static XmlElement readXml(const std::string& path);
  static XmlElement readFast(const std::string& path);
  // Replaces the file whole: a failure leaves the old file as it was.
  static void writeXml(const XmlElement& element, const std::string& path, bool wrap = true,
                       bool header = true);
  static XmlElement copyXml(const XmlElement& element);
  static XmlElement copyFast(const XmlElement& view);
  static void disposeXML(const Dynamic& value = Dynamic());
  static std::string fixSlash(std::string text);
  static std::string endline() { return "\n"; }
  static std::string slash() { return "/"; }
  // The object's field of that name through reflection, or the default when it is missing or
  // null; null for a null object.
  static Dynamic field(const vellum::core::Ref<vellum::core::Object>& object,
                       const std::string& name, const Dynamic& defaultValue = Dynamic());

  // --- Fonts ---

  // "assets/fonts/" + name (the folder once) + the style word's suffix ("b", "i", "z").
  static std::string fontStr(const std::string& name, const std::string& style = std::string());
  static std::string _font(const std::string& name, const std::string& style = std::string());
  // The font file's asset path, registered with FontFixer; a missing ".ttf" face falls back to
  // an existing ".otf" one.
  static std::string font(const std::string& name, const std::string& style = std::string(),
                          const std::string& extension = ".ttf");
  // Sprites at (0, 0) showing the asset.
  static vellum::core::Ref<kite::KtSprite> fs(const kite::system::KtGraphicAsset& asset);
  static vellum::core::Ref<KtUISprite> fsx(const kite::system::KtGraphicAsset& asset);

  // --- Scaled images, kept in the engine's bitmap cache ---

  using ScaleOptions = kite::addons::ui::ScaleOptions;
  // The most pixels a side of a scaled image may have.
  static constexpr int32_t MAX_SCALED_SIDE = 16384;

  // The bitmap of a cache key (or else the asset of that id), of a cached graphic, or the
  // bitmap itself; null when there is none.
  static vellum::core::Ref<vellum::display::BitmapData> getBmp(const std::string& key);
  static vellum::core::Ref<vellum::display::BitmapData> getBmp(
      const vellum::core::Ref<kite::graphics::KtGraphic>& graphic);
  static vellum::core::Ref<vellum::display::BitmapData> getBmp(
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap);
  // The one matrix the loaders share; each resets it before use.
  static vellum::geom::Matrix& getMatrix();
  // The key of the image scaled to width × height (below 0: the image's own), the plain path
  // when that is its size, or none for a missing image.
  static std::optional<std::string> loadScaledImage(const std::string& id, double width,
                                                    double height, ScaleOptions options = {});
  // The key of the image scaled by the factor (the path itself for a factor of 1), or none
  // for a missing image. A factor that is not a positive number raises the system error.
  static std::optional<std::string> loadMonoScaledImage(const std::string& id, double factor,
                                                        ScaleOptions options = {});
  // The picture of the asset path where it is at least width x height of its own pixels, as
  // what the game cuts from it or lays out by its size needs (a margin, a frame, a map's
  // sites): one smaller is refused (vellum::Assets::refusePicture) and the one its library
  // serves in its place (the game's own, for a mod's) is answered, as every later read of the
  // path is. Null for none; the picture as it is where nothing stands in, so a caller still
  // keeps its sizes in bounds.
  static vellum::core::Ref<vellum::display::BitmapData> pictureAtLeast(const std::string& path,
                                                                       double width, double height);
  // As loadMonoScaledImage with the factor that gives the height; `solid` is not used. A
  // picture that fills its frame asks `cover`: its width then reaches the frame's last column
  // wherever the height's scale makes it a fraction of one past a whole number.
  static std::optional<std::string> loadImageScaleToHeight(const std::string& id, double height,
                                                           ScaleOptions options = {});
  // A new bitmap of the sheet's whole tiles, each scaled on its own; null without a sheet or
  // with a tile size of 0.
  static vellum::core::Ref<vellum::display::BitmapData> scaleTileBmp(
      const std::string& id, double factor, int32_t tileWidth, int32_t tileHeight,
      int32_t scaledTileWidth = -1, int32_t scaledTileHeight = -1, bool smooth = true);
  // scaleTileBmp once per id and factor, stored in the bitmap cache; the key in any case.
  static std::string scaleAndStoreTileset(const std::string& id, double factor, int32_t tileWidth,
                                          int32_t tileHeight, int32_t scaledTileWidth = -1,
                                          int32_t scaledTileHeight = -1, bool smooth = true);
  // The bitmaps side by side on opaque white, top edges aligned; null entries skipped.
  static vellum::core::Ref<vellum::display::BitmapData> combineTiles(
      const std::vector<vellum::core::Ref<vellum::display::BitmapData>>& bitmaps);
  // Raises the system error naming the image unless a bitmap of width × height may be made
  // (finite, not negative, at most MAX_SCALED_SIDE a side).
  static void checkScaledSize(const std::string& image, double width, double height);

  static inline std::optional<vellum::geom::Matrix> _matrix;

  // --- Text to number, for every reader of data text ---

  // Num::parseInt's reading, but "0x" with no hexadecimal digit after it is no number: `ok`
  // is false (and the result 0) when not one digit was read; `past` as parseInt's.
  static int32_t toInt(std::string_view text, bool* ok = nullptr, bool* past = nullptr);
  // Leading white space, sign, digits, fraction, exponent; "inf", "infinity", "nan" and "0x"
  // hexadecimal floats too. NaN when no number can be read (`ok` false). Independent of the
  // locale.
  static double toFloat(std::string_view text, bool* ok = nullptr);

  // --- Attribute readers ---

  // A data file's number is read leniently (its leading number: "12abc" is 12), but an integer
  // past 32 bits is refused, never wrapped: xml_i and xml_iArray raise the system error naming
  // the file, element, attribute and text, as xml_f does for a float that is not finite.
  // Told of every number attribute that xml_i or xml_f read leniently (text that is not
  // wholly a number the game holds, by the stored rule of Num::storedInt and storedFloat:
  // "lots", "12abc"), with a line naming the file, element and attribute; the value read
  // stays as it is. The data check lists them as warnings.
  static vellum::core::Callable<void(const std::string&)> onLenientNumber;
  // While set, a player's own stored file is read (a save slot): xml_i and xml_f take the
  // whole text by Num::storedInt and storedFloat, or tell the line naming the file, element
  // and attribute through it and use the default; they refuse nothing.
  static vellum::core::Callable<void(const std::string&)> onStoredNumber;

  static std::string xml_str(const XmlElement& element, const std::string& name,
                             bool lowerCase = false,
                             const std::string& defaultValue = std::string());
  static std::string xml_name(const XmlElement& element);
  static int32_t xml_i(const XmlElement& element, const std::string& name,
                       int32_t defaultValue = 0);
  // A float past what a double holds or not a number ("1e999", "inf", "nan") is refused, naming
  // the file, element, attribute and text; a text with no number at all ("lots") is a lenient
  // read, as an integer's is.
  static double xml_f(const XmlElement& element, const std::string& name, double defaultValue = 0);
  // The allowance of a format whose float may be infinite or no number, with a meaning it gives
  // them itself (a puppet show's "inf": a time never reached, a place no stage holds, which the
  // show weighs line by line): read as xml_f reads, but never refused.
  static double xml_fUnbounded(const XmlElement& element, const std::string& name,
                               double defaultValue = 0);
  static bool xml_bool(const XmlElement& element, const std::string& name,
                       bool defaultValue = false);
  static std::optional<KtColor> xml_color(const XmlElement& element, const std::string& name,
                                          bool ignored = false,
                                          std::optional<KtColor> defaultValue = std::nullopt);
  static PointRef xml_pt(const XmlElement& element, const std::string& name,
                         const PointRef& defaultValue = nullptr);
  static std::string xml_gfx(const XmlElement& element, const std::string& name, bool test = true);
  static std::optional<std::vector<std::string>> xml_strArray(
      const XmlElement& element, const std::string& name, bool lowerCase = true,
      std::optional<std::vector<std::string>> defaultValue = std::nullopt);
  static std::optional<std::vector<int32_t>> xml_iArray(const XmlElement& element,
                                                        const std::string& name);
  static std::optional<std::vector<double>> xml_fArray(const XmlElement& element,
                                                       const std::string& name);
  static std::optional<std::vector<KtColor>> xml_colorArray(const XmlElement& element,
                                                            const std::string& name,
                                                            bool ignored = false);
  static bool boolify(std::string_view text);
  // A new point (not from the pool), or null.
  static PointRef pointify(const std::optional<std::string>& text);
  static KtColor parseHex(const std::string& text, bool ignored = false, bool safe = false,
                          KtColor defaultValue = KtColor());

  // --- Text, XML and widget helpers ---

  static std::string toUpper(std::string text);
  static std::string toLower(std::string text);
  // The first character (a whole one, not its first byte) in its title case; FUL lowers the rest.
  static std::string FU(const std::string& text);
  static std::string FUL(const std::string& text);
  // FU of every word between single blanks; the blanks come back as they were.
  static std::string FU_(const std::string& text);
  // "u", "l", "fu", "fu_" (exactly); any other code leaves the text.
  static std::string strCase(const std::string& text, const std::string& code);
  // One tag a line, indented by tabs; text content is dropped.
  static std::string formatXml(const XmlElement& element);
  static XmlElement& unparentXML(XmlElement& view);
  // A text button's caption, or the first text sprite of a sprite button's group label;
  // nothing for other buttons and labels.
  static void setButtonLabel(const std::shared_ptr<IKtUIButton>& button, const std::string& text);
  static std::string sfx(const std::string& id);
  static vellum::display::BlendMode xml_blend(const XmlElement& element, const std::string& name);
  static vellum::display::BlendMode blendModeFromString(const std::optional<std::string>& name);
  static bool checkBuilddef(const std::string& name);

  // --- Text tests and comparisons ---

  static bool isStrNum(const std::optional<std::string>& text);
  static bool isStrInt(std::string_view text);
  static bool isStrFloat(std::string_view text);
  static double perc_to_float(std::string_view text);
  static bool compareStringVars(const std::string& a, const std::string& b, const std::string& type,
                                const std::string& op = "==");
  static bool test_int(int32_t a, const std::string& op, int32_t b);
  static bool test_float(double a, const std::string& op, int32_t b);
  static std::string padDigits(int32_t number, int32_t digits, const std::string& pad = "0");

  // --- Colours, placing and arrays ---

  static int32_t hexChar2dec(const std::string& c);
  static int32_t hex2dec(const std::string& text);
  static std::array<int32_t, 3> hex2rgb(int32_t color);
  static int32_t rgb2hex(int32_t red, int32_t green, int32_t blue);
  static int32_t interpolate(int32_t color1, int32_t color2, double amount);
  static void center(const ObjectRef& a, const ObjectRef& b, bool horizontally = true,
                     bool vertically = true);
  // `bounds` is a map or an object with any of min_width, min_height, max_width, max_height.
  static vellum::geom::Point& conformToBounds(vellum::geom::Point& size, const Dynamic& bounds);
  static PointRef applyResize(double ratio, int32_t axis, double width, double height,
                              PointRef point = nullptr);
  // Points from the pool, row by row; the caller puts them back.
  static std::vector<PointRef> getLocList(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  static void clearArraySoft(const vellum::core::Ref<DynamicArray>& array);
  static void clearArray(const vellum::core::Ref<DynamicArray>& array);
  static void destroyThing(const Dynamic& value);

  // --- Layers, number lists, copies and overlap tests ---

  static std::vector<int32_t> bmpToArrayIntLayer(uint32_t color,
                                                 const vellum::display::BitmapData& bitmap);
  static std::string bmpToCSVLayer(uint32_t color, const vellum::display::BitmapData& bitmap);
  static vellum::geom::Point bitStringDimensions(const std::string& text);
  static std::vector<int32_t> splitBitString(const std::string& text);
  static std::vector<int32_t> intStr_to_arr(const std::string& text);
  static std::vector<std::string> intStr_to_arrStr(const std::string& text);
  static vellum::core::Ref<DynamicArray> copy_shallow_arr(const vellum::core::Ref<DynamicArray>& a);
  static std::optional<std::vector<int32_t>> copy_shallow_arr_i(
      const std::optional<std::vector<int32_t>>& a);
  static std::optional<std::vector<std::string>> copy_shallow_arr_str(
      const std::optional<std::vector<std::string>>& a);
  static std::optional<std::vector<std::vector<int32_t>>> copy_arr_arr_i(
      const std::optional<std::vector<std::vector<int32_t>>>& a);
  static std::string dirStr(int32_t x, int32_t y);
  // A point from the pool holding the sign of a − b on each axis.
  static PointRef obj_direction(const ObjectRef& a, const ObjectRef& b);
  static bool circle_test(double x1, double y1, double r1, double x2, double y2, double r2);
  static bool point_circle_test(double px, double py, double cx, double cy, double r);
  static bool aabb_test(const ObjectRef& a, const ObjectRef& b);
  static bool aabb_test_mult(const ObjectRef& a, const ObjectRef& b, double factorA = 1,
                             double factorB = 1);

  // --- Short key names ---

  static std::string getShortTextFromKtKeyText(const std::string& text);
  static std::string getKtKeyTextFromShortText(const std::string& text);
};

}  // namespace kite::addons::ui
