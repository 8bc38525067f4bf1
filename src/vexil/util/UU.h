#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kite/system/KtGraphicAsset.h"
#include "kite/util/KtColor.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vellum/display/BlendMode.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/util/FlagBorder.h"

namespace vellum::events {
class EventDispatcher;
}
namespace vellum::display {
class BitmapData;
}
namespace kite {
class KtSprite;
}
namespace kite::text {
class KtText;
class KtTextFormatMarkerPair;
}
namespace kite::math {
class KtVector;
}
namespace kite::graphics::atlas {
class KtAtlas;
class KtNode;
}
namespace kite::editors {
class EntityGraphics;
}

namespace kite::addons::ui {
class KtUI9SliceSprite;
class KtUIButton;
class KtUIText;
class TooltipData;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class StructStringPoint;
class NameValue;
namespace enums {
enum class ScreenRatio;
}

// The game's static helpers: loose values to typed ones, copies, layout lengths for the real
// game height, whole-pixel placement, icon stamping and colour channel arithmetic.
class UU {
 public:
  using Text = std::optional<std::string>;

  UU() = delete;

  // ---- values, search and copies

  // A text read as a plain decimal (NaN without a number), numbers as they are, else 0.
  static double floatify(const vellum::core::Dynamic& value);
  // A text through the system's integer rule (hexadecimal after "0x", 0 without digits), a
  // float truncated, an integer as it is, else 0.
  static int32_t intify(const vellum::core::Dynamic& value);
  // "true" (any ASCII case) or "1", nothing trimmed; an absent text is false.
  static bool boolify(const Text& text);
  // "(10, 20)", "x=3", "640x480": the two numbers of a text, or none unless there are exactly
  // two parts.
  static std::optional<vellum::geom::Point> pointify(const Text& text);
  // "a:1,b,c:2:3" → (a, 1), (b, ""), (c, 2).
  static std::vector<vellum::core::Ref<NameValue>> makeNameValueArray(std::string_view text);
  // The attribute's text, or none.
  static Text fastAtt(const vellum::xml::XmlElement& element, std::string_view name);
  // The first position holding a value equal to `value` (Dynamic's equality), or -1.
  static int32_t indexOf(const vellum::core::DynamicArray& list,
                         const vellum::core::Dynamic& value);
  // A new list with the same elements.
  template <typename T>
  static std::vector<T> sCopyArr(const std::vector<T>& list) {
    return list;
  }
  // Appends empty (null) entries until the list holds at least `length`; none for a null list
  // or a negative length.
  template <typename T>
  static void sizeArray(const std::shared_ptr<std::vector<T>>& list, int32_t length) {
    if (!list || length < 0) return;
    if (list->size() < static_cast<size_t>(length)) list->resize(static_cast<size_t>(length));
  }
  // A copy sharing nothing with the source but texts and plain values: arrays and maps copied
  // element by element, engine points and rectangles as new unpooled ones (a weak source goes
  // back to its pool), other objects made anew through the reflection registry with every
  // registered field copied. A structure that contains itself raises the system error.
  static vellum::core::Dynamic deepCopy(const vellum::core::Dynamic& value);
  // The sprite angle of a direction in radians, from atan(y / x), not reduced to one turn:
  // -π/2 to 5π/2 (the zero vector gives NaN).
  static double vectorToRotation(const vellum::core::Ref<kite::math::KtVector>& vector);

  // ---- screen scaling and graphics

  // A length written for a 600 (1200) pixel high screen, scaled to the game height; unrounded.
  // Starts the title music through the game's sound manager unless it plays already.
  static void playTitleMusic();
  static double pt600(double length);
  static double pt1200(double length);
  static double getPt(double length) { return pt1200(length); }
  static vellum::geom::Point pt(double x, double y) { return {x, y}; }
  // Truncates the position toward zero through the setters (a group carries its members), and
  // for UI groups then each member in turn.
  static void roundThing(const vellum::core::Ref<kite::KtSprite>& sprite);
  // A fully transparent image of the sprite's size, its own bitmap when `unique`.
  static void clearSprite(const vellum::core::Ref<kite::KtSprite>& sprite, bool unique = true);
  // Stamps the source into the middle of the target's image (positions truncated).
  static void stampCentered(const vellum::core::Ref<kite::KtSprite>& target,
                            const vellum::core::Ref<kite::KtSprite>& source);
  // Red, green and blue times factors[0..2] (a missing factor is 0), truncated and clamped;
  // alpha stays.
  static kite::util::KtColor colorMult(kite::util::KtColor color,
                                       const std::vector<double>& factors);
  // Red, green and blue plus the truncated amounts[0..2], clamped; alpha stays.
  static kite::util::KtColor colorAdd(kite::util::KtColor color,
                                      const std::vector<double>& amounts);
  // A new nine-slice panel at (0, 0) of width × height showing the white rectangle scaled to
  // the game height (tiled both ways, smoothed); soft fades out towards its rim.
  static vellum::core::Ref<kite::addons::ui::KtUI9SliceSprite> getWhiteRect(double width,
                                                                            double height);
  static vellum::core::Ref<kite::addons::ui::KtUI9SliceSprite> getWhiteRectSoft(double width,
                                                                                double height);
  // Makes the button take input or not, and draws it and its label at full colour or with
  // red, green and blue halved.
  static void setButtonEnabled(const vellum::core::Ref<kite::addons::ui::KtUIButton>& button,
                               bool enabled);
  // The previous and next buttons of a scrolled list: the scroll-up and scroll-down pictures at
  // the game's height, each labelled by a clone of `label`, centred, `pt600(100)` wide.
  static std::pair<vellum::core::Ref<kite::addons::ui::KtUIButton>,
                   vellum::core::Ref<kite::addons::ui::KtUIButton>>
  scrollButtons(const vellum::core::Ref<kite::addons::ui::KtUIText>& label);
  // A tooltip of two game texts shown to the right of its widget, 250 wide at 600 high: the
  // settings dialogs' style.
  static vellum::core::Ref<kite::addons::ui::TooltipData> sideTooltip(const std::string& titleKey,
                                                                     const std::string& bodyKey);
  // A new bitmap of the source's size holding the source blurred by `amount` both ways.
  static vellum::core::Ref<vellum::display::BitmapData> blurImage(
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap, double amount = 4);

  // ---- game text

  // The "ui" text of the key from the game's locale service. Without `safe` a key without text
  // gives the empty text, with it the service's answer (the key). Case options, compared
  // exactly: "u" upper, "l" lower, "ful" first upper and rest lower, "fu" first upper, by the
  // UI layer's one rule for shown text (U::toUpper and its kin).
  static std::string sysTxt(const std::string& key, const std::string& caseOption = std::string(),
                            bool safe = false);
  // U::toUpper, U::toLower.
  static std::string upperText(const std::string& text);
  static std::string lowerText(const std::string& text);
  // One line no wider than the width (and, given a height, no taller): the letters start at
  // `size` and shrink a `point` at a time (a whole size, or a point of the layout's unit), to
  // two thirds of it at least and 6 points; a text still wider stays so (the screen-text check
  // tells it).
  static void fitOneLine(kite::addons::ui::KtUIText& text, double width, double size,
                         double height = 0, double point = 1);

  // ---- texts of stats, items, flavours and characters

  // U::FU, U::FU_.
  static std::string FU(const std::string& text);
  static std::string FU_(const std::string& text);
  // start + piece + end for every closed piece between the one-character markers, in order; a
  // piece still open at the end is dropped.
  static std::vector<std::string> getTextBetweenMarkers(const std::string& text,
                                                        const std::string& start,
                                                        const std::string& end);
  // "name:number,..." from the locale text of the key (a name without ":" is NaN); listed
  // names the text lacks take defaults[i], else 0.
  static std::map<std::string, double> sysNums(const std::string& key,
                                               const std::vector<std::string>* names,
                                               const std::vector<double>* defaults,
                                               const Text& context = std::nullopt);
  static void clearVector_String(const std::shared_ptr<std::vector<std::string>>& list);
  // The line appended after a line break unless the text is empty or ends with one.
  static std::string addLine(const std::string& text, const std::string& line);
  // Every blank made "_".
  static std::string clearCrap(const std::string& text);
  // "0xAARRGGBB,0xAARRGGBB".
  static std::string joinColors(const std::vector<kite::util::KtColor>& colors);
  // The key (scale key + "_pad" + padding) of the image at the path scaled tile by tile (not
  // within 0.001 of 1; smoothed when `smooth`) with its newWidth x newHeight tiles padded apart
  // (their edge columns repeated into the padding when `copyBorders`). The scaling runs even
  // when the padded sheet is cached. No image raises the system's error naming the path.
  static std::string scaleAndPadTileset(const std::string& path, int32_t padding,
                                        int32_t tileWidth, int32_t tileHeight, int32_t newWidth,
                                        double scale, int32_t newHeight, bool smooth = true,
                                        bool copyBorders = true);
  // U::scaleAndStoreTileset, smoothed unless told otherwise: the cached sheet's key.
  static std::string scaleAndStoreTileset(const std::string& id, double factor, int32_t tileWidth,
                                          int32_t tileHeight, int32_t scaledTileWidth = -1,
                                          int32_t scaledTileHeight = -1, bool smooth = true);
  // The box around the bitmap's pixels whose alpha differs from the background's (the bitmap
  // laid over the background; with the default, those not fully transparent); empty for none.
  static vellum::geom::Rectangle transparentBounds(const vellum::display::BitmapData& bitmap,
                                                   uint32_t background = 0);
  // The same; (0, 0, 0, 0) for no bitmap.
  static vellum::geom::Rectangle transparentBounds(
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap, uint32_t background = 0);
  // source + "_x" + the scale to the nearest thousandth.
  static std::string getScaleKey(const std::string& source, double scale);
  // The key of the image scaled by the factor in the bitmap cache (made once), width and
  // height cropping the canvas (-1: the scaled image's); with `addBlank` a transparent copy of
  // its size to the left of it. The source itself for a factor within 0.001 of 1 without a
  // blank, and for a missing image.
  static std::string scaleAndStoreBmp(const std::string& source, double scale, double width = -1,
                                      double height = -1, bool addBlank = false,
                                      bool smooth = false);
  // How often uReplace goes over a text that its replacements keep changing.
  static constexpr int32_t MAX_REPLACE_PASSES = 1000;
  // Flag icons for the language chooser: the locale's flag "assets/gfx/locales/<code>.png"
  // scaled to the height. Without a border the bitmap the cache owns; with one a new bitmap
  // framed in the border colour. None when there is no such flag.
  static vellum::core::Ref<vellum::display::BitmapData> getFlagIcon(
      const std::string& locale, double height, FlagBorder border = FlagBorder());

  // --- Folders, paths and data ids ---

  // The application configuration's names when no application runs (tests, tools).
  static constexpr const char* COMPANY = "Corvanta";
  static constexpr const char* FILE = "EmberVigil";
  // The most a user data file may hold.
  static constexpr size_t MAX_DATA_FILE_BYTES = size_t{64} << 20;

  // The folder of a kind: "mod"/"mods" (as configured, tokens expanded; the application
  // storage folder + "/mods" when none is configured), "save" (with the
  // active mod's subfolder unless `ignoreMod`; ends with the separator), "documents"; "" else.
  static std::string fetchPath(const std::string& kind, bool ignoreMod = false);
  static std::string getSavePath();
  // Deletes a file of the save folder. Only a plain file name is accepted: separators, ".."
  // and NUL would reach outside the folder, so they give false.
  static bool deleteFile(const std::string& name);
  // The default folder of "save" or "mod"/"mods" from "assets/xml/paths.xml", tokens
  // expanded; "" for another kind or a missing entry. A missing or malformed file raises the
  // system's error naming it.
  static std::string getDefaultPath(const std::string& kind);
  // The same over the text of a paths file; `source` names it in errors.
  static std::string readDefaultPath(const std::string& text, const std::string& source,
                                     const std::string& kind);
  // Replaces "%DOC_GAME%" and "%APPDATA_GAME%" and makes the separators the system's.
  static std::string fixPathTokens(const std::string& path);
  static std::string getAppDataDir();
  static std::string getLegacyPath();
  static std::string getParentFolder(const std::string& path, const std::string& os = "");
  static bool createDirectoryRecursive(const std::string& path, const std::string& os = "");
  static std::string getEVExtension();
  // Shows the folder in the desktop's file browser (vellum::Lib::openFolder) and prints
  // "open <path>"; only a folder inside the mods folder, the user data folder or the configured
  // save folder is opened. Whether the desktop showed it: false for a folder refused too.
  static bool openOSWindow(const std::string& folder);
  // The text of a file of the save folder; "" when it is missing, unreadable or too large.
  static std::string loadDataFile(const std::string& name, bool flag = false);
  // The whole file; the system's error naming it when it cannot be read or holds more than
  // `cap` bytes (told by its size, before reading).
  static std::string readCapped(const std::string& path, size_t cap);

  // --- Separators and texts ---

  static std::string getSlash(const std::string& os = "");
  static std::string enforceSlashRule(const std::string& path, const std::string& os);
  static std::string fixSlashes(const std::string& path);
  static std::string fixDoubleSlash(const std::string& path);
  static std::string uCombine(const std::vector<std::optional<std::string>>& parts);
  static std::string uJoin(const std::vector<std::optional<std::string>>& parts,
                           const std::string& separator);
  // Every occurrence of `find` replaced, left to right; with `repeat`, again over the result
  // while it still holds `find` (so "a///b" collapses to "a/b"). A replacement that holds
  // `find` itself would never settle: it gets one pass. An empty `find` replaces nothing.
  static std::string uReplace(const std::string& text, const std::string& find,
                              const std::string& replacement, bool repeat = true);
  static std::string getOS();
  // Breaks a folder path shown in the text once, before a separator, so that it fits the
  // field width the layout gave the text.
  static void fixWideText(kite::text::KtText& text);
  static int32_t getScreenResolutionXUnsafe();
  static int32_t getScreenResolutionYUnsafe();
  static int32_t getScreenResolutionX();
  static int32_t getScreenResolutionY();
  static void debugLog(const std::string& message);

  // --- Data files and level images ---

  static std::optional<std::string> xmlStr(const std::string& id,
                                           const std::string& extension = "xml",
                                           const std::string& folder = "assets/xml/");
  static std::optional<std::string> bakeGameProgressionStr();
  static vellum::xml::XmlElement bakeGameProgression();
  static std::string lvlgfxPath(const std::string& id, const std::string& kind = "tile");
  static vellum::core::Ref<vellum::display::BitmapData> lvlgfx(const std::string& id,
                                                               const std::string& kind = "tile");

  // How deeply nested a structure deepCopy takes.
  static constexpr int32_t MAX_COPY_DEPTH = 1024;

  // --- Mods: settings files, archives, folders and the restart ---

  // The most a mod's settings file may hold.
  static constexpr size_t MAX_SETTINGS_BYTES = size_t{1} << 20;
  // The installer's staging folders in the mods folder: "<mods>/.install-XXXXXX".
  static constexpr const char* MOD_STAGING_PREFIX = ".install-";
  // Removes what installs killed midway left in the mods folder (staging folders no live
  // process works in). Run whenever the mods folder is read.
  static void sweepModsFolder(const std::string& mods);
  // The first element of a settings file, after the tidying of blanks in tags; an empty view
  // when there is no file or no element. A file that does not parse (or is too large) raises
  // the system's error naming it.
  static vellum::xml::XmlElement getModSettings(const std::string& path);
  // The same over a settings text; `source` names it in errors.
  static vellum::xml::XmlElement readModSettings(std::string text, const std::string& source);
  // Whether the file is a settings file of this game: its first element has a `game` child
  // whose name, in lower case, is the game's acronym and number ("ev1"). Raises as
  // getModSettings does.
  static bool checkModSettings(const std::string& path);
  // The same over a settings text; `source` names it in errors.
  static bool checkModSettingsText(const std::string& text, const std::string& source);
  // The eleven lines of a new mod's settings, dated now in local time.
  static std::string getDefaultModSettings(const std::string& id,
                                           const std::optional<std::string>& title = {});
  static std::string getDefaultModSettings(const std::string& id,
                                           const std::optional<std::string>& title,
                                           const std::tm& when);
  // Removes the folder and everything in it. A link is removed itself, never followed.
  static void recursiveDel(const std::string& folder);
  // Writes the restart hand-over "reboot.json" into the save folder (atomically), starts the
  // program's own executable with `args` (none when absent) and "-nosplash", and ends the
  // process with exit code 0. `state` is the name of the game state to start in.
  static void reboot(int32_t slot = -1, bool plus = false,
                     std::optional<std::string> state = std::nullopt,
                     std::optional<std::vector<std::string>> args = std::nullopt);
  // What reboot does after writing the file: by default spawns the program (an argument
  // vector, never a shell) and exits. Tests put in one that records; null restores.
  using Restarter =
      vellum::core::Callable<void(const std::string& program, const std::vector<std::string>&)>;
  static void setRestarter(Restarter restarter);
  // Replaces a file whole through `vellum::core::DurableFile::write`.
  static void writeFileAtomically(const std::string& path, const std::string& bytes);
  // Writes a file, never through a link at its name (errno tells why it failed).
  static bool writeFileNoFollow(const std::string& path, const std::vector<uint8_t>& data);

  // --- Saving ---

  // Creates missing parent folders and replaces the file whole (DurableFile), after the writes
  // of the file still queued behind the frame; false on any failure, the old file then as it was.
  static bool safeWrite(const std::string& path, const std::string& text);
  static void saveStringToFile(const std::string& path, const std::string& text) {
    safeWrite(path, text);
  }
  // The folder settings file "paths.xml" in the application storage folder, where start-up
  // reads it and every save writes it.
  static std::string getPathsFile();

  // --- Developer aids (nothing in the game calls them) ---

  // The text and a line break on standard output.
  static void println(const std::string& text);
  // Through println: the type's listeners, "   <dispatcher>, <type>: <count>" and a line
  // "    <i> <callback>" for each, in calling order (during a dispatch of the type, the list as
  // that dispatch changed it). The empty type prints "--> dump all types" and then each type.
  // A dispatcher without listeners prints nothing.
  static void dumpEventListeners(vellum::events::EventDispatcher& dispatcher,
                                 const std::string& type = std::string());
  // No profiler stands behind these: begin gives the empty text, end does nothing.
  static std::string beginProfile();
  static void endProfile();

  // --- Reading a save ---

  // The entries a "colors" rule may add past the end of a character's list: a rule asking
  // for more is skipped, so one rule cannot make the list any size it names.
  static constexpr int32_t MAX_COLOR_GROWTH = 256;
  // Applies the rules of the data file "fix_import" (any root; its `fix` children, in file
  // order) to the save's root in place, and returns it. A missing rules file raises before
  // any rule runs; a rule that cannot handle the document raises with the rules before it,
  // and what that rule did so far, applied.
  static vellum::xml::XmlElement fixImportXML(const vellum::xml::XmlElement& root);
  // The fix kinds.
  static vellum::xml::XmlElement fixResetPlotXML(const vellum::xml::XmlElement& root, bool plus,
                                                 const std::string& match = std::string(),
                                                 const std::string& partialMatch = std::string());
  static vellum::xml::XmlElement fixStartPearlIfPlayed(const vellum::xml::XmlElement& root,
                                                       bool plus, const std::string& pearl);
  static vellum::xml::XmlElement fixAddPlotXML(const vellum::xml::XmlElement& root,
                                               const std::string& plot, const std::string& next,
                                               bool plus = false);
  static vellum::xml::XmlElement fixConnectionXML(const vellum::xml::XmlElement& root, bool plus,
                                                  const std::string& aStr, const std::string& bStr,
                                                  const std::string& replaceId);
  static vellum::xml::XmlElement fixPlotXML(const vellum::xml::XmlElement& root,
                                            const std::string& plot, const std::string& next,
                                            const std::string& replaceId, bool plus = false);
  static vellum::xml::XmlElement fixColorXML(const vellum::xml::XmlElement& root,
                                             const vellum::xml::XmlElement& rule);
  static vellum::xml::XmlElement fixItemXML(const vellum::xml::XmlElement& root,
                                            const vellum::xml::XmlElement& rule);
  // The import conditions: every kind of the condition list holds for every value item.
  static bool testImportCondition(const vellum::xml::XmlElement& root, std::string_view condition,
                                  std::string_view value, bool plus = false);
  static bool checkTestCondition(const vellum::xml::XmlElement& root, const std::string& kind,
                                 const std::vector<vellum::core::Ref<NameValue>>& values,
                                 bool plus = false);
  // The progress section of the pass (the plus one only once it holds a `cutscene`), and
  // the last journal of the pass (a `journal` without `plus` serves both); empty views for none.
  static vellum::xml::XmlElement getXMLProgress(const vellum::xml::XmlElement& root, bool plus);
  static vellum::xml::XmlElement getXMLJournal(const vellum::xml::XmlElement& root, bool plus);
  static bool checkJournalContentUnlocked(const vellum::xml::XmlElement& journal,
                                          const vellum::core::Ref<NameValue>& item);

  // ---- screen shape and powers of two

  // Which shape the game's size has: 16:9 first, then 4:3, each strictly within the tolerance.
  static enums::ScreenRatio testScreenRatio(double tolerance = 0.1);
  // The largest power of two not above n; 1 below 2.
  static int64_t pow2upTo(int64_t n);

  // ---- bitmaps: coloured text markup, blending and transparency, stitched images
  // (UUBitmaps.cpp)

  // A marked run of the stripped text: [start, end), end -1 when its closing marker is
  // missing; the rule's colour as 24-bit RGB.
  struct MarkupSpan {
    int32_t start = 0;
    int32_t end = -1;
    uint32_t color = 0;
    bool operator==(const MarkupSpan&) const = default;
  };
  // Sets the sprite's text to the input without any rule's marker and returns the runs the
  // one-character markers enclose: all of the first rule, then the next rule's. An empty rule
  // list returns none and leaves the sprite as it is.
  static std::vector<MarkupSpan> applyMarkupHackSub(
      const vellum::core::Ref<kite::text::KtText>& sprite, const std::string& input,
      const std::vector<vellum::core::Ref<kite::text::KtTextFormatMarkerPair>>& rules);
  // The same, then repaints the runs in the sprite's bitmap in their rules' colours (from a
  // white rendering of the text). Holds until the sprite redraws its text.
  static void applyMarkupHack(
      const vellum::core::Ref<kite::text::KtText>& sprite, const std::string& input,
      const std::vector<vellum::core::Ref<kite::text::KtTextFormatMarkerPair>>& rules);
  // The blend mode of a name in any ASCII case; Normal for none or an unknown name.
  static vellum::display::BlendMode getBlendMode(const Text& name);
  // The bottom (a clone of it unless `copy` is false) with the top multiplied onto it when the
  // mode is Multiply; any other mode, or no top, leaves it as it is. A null bottom raises the
  // system's error.
  static vellum::core::Ref<vellum::display::BitmapData> blendImage(
      const vellum::core::Ref<vellum::display::BitmapData>& bottom,
      const vellum::core::Ref<vellum::display::BitmapData>& top,
      std::optional<vellum::display::BlendMode> mode, double alpha, bool copy = true);
  // Multiplies the top, laid over white, onto the bottom's alpha-weighted colour by `alpha`
  // (0 leaves the weighted colour); the bottom keeps its alphas. Only where both overlap and
  // not both alphas are 0. Returns the bottom, changed.
  static vellum::core::Ref<vellum::display::BitmapData> blendImageMultiply(
      const vellum::core::Ref<vellum::display::BitmapData>& bottom,
      const vellum::core::Ref<vellum::display::BitmapData>& top, double alpha);
  // A new bitmap of the part holding every pixel whose alpha differs from the background's
  // (the bitmap laid over the background); 0 × 0 for a bitmap with none. Null stays null.
  static vellum::core::Ref<vellum::display::BitmapData> trimTransparency(
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap, uint32_t background = 0);
  // An opaque checkerboard of tile-sized cells in the first colour; cell (i, j) takes the
  // second when i × (tall + 1) + j is odd (with an odd number of rows: stripes).
  static vellum::core::Ref<vellum::display::BitmapData> drawGrid(int32_t wide, int32_t tall,
                                                                 int32_t tileSize,
                                                                 uint32_t first, uint32_t second);
  // A one-pixel midpoint circle outline in the colour (alpha kept); points outside the
  // bitmap are left out, a negative radius draws nothing.
  static void drawCircle(int32_t cx, int32_t cy, int32_t radius, uint32_t color,
                         const vellum::core::Ref<vellum::display::BitmapData>& bitmap);
  // The bitmaps side by side on opaque white, as U lays them.
  static vellum::core::Ref<vellum::display::BitmapData> combineTiles(
      const std::vector<vellum::core::Ref<vellum::display::BitmapData>>& bitmaps);
  // The pieces a stitch file names, one a line (LF or CR LF): "name", "name:..." at (0, 0),
  // "name:x,y" at (x, y) (NaN where a coordinate is no number). A final line feed gives a
  // last piece with an empty name. No file gives none; a file above MAX_STITCH_BYTES raises
  // the system's error naming it.
  static constexpr size_t MAX_STITCH_BYTES = size_t{1} << 20;
  static constexpr int32_t MAX_STITCH_DEPTH = 16;
  static std::vector<vellum::core::Ref<StructStringPoint>> getStitchCommands(const std::string& path);
  // The pieces a stitch file's text names, as getStitchCommands reads them.
  static std::vector<vellum::core::Ref<StructStringPoint>> stitchCommandsOf(const std::string& text);
  // Composes the stitch file's pieces (names in its folder, resolved inside the asset roots;
  // other stitch files composed first, each cached under its own path) onto the first piece
  // that gives an image, puts the result in the bitmap cache under `path` and returns `path`,
  // also when nothing was made. Pieces whose position is no number, that escape the asset
  // roots or that give no image are skipped; a stitch file met again while it is being
  // composed is skipped with one warning, and nesting stops at MAX_STITCH_DEPTH.
  static std::string getBitmapStitch(const std::string& path, bool useCache = true);
  // A cutscene background by name from "assets/gfx/_hd/cutscenes/bkg/" (+ sub-folder/, +
  // "wide/"), in both art styles: "<name>.png", ".jpg" (an asset, else a cached graphic),
  // else its stitch description ("_hd.stitch" in the hd style) composed and cached under the
  // description's path. A description whose first entry gives no image, or nothing found,
  // gives the folder's "image_not_found.png" (".jpg" when no png is there).
  static kite::system::KtGraphicAsset getBkgImage(const std::string& name, bool wide,
                                                  const std::string& subFolder = std::string());
  // The picture file of a background getBkgImage finds as a file ("<name>.png", else ".jpg");
  // none for a stitch description or a name without such a file.
  static std::optional<std::string> bkgImageFile(const std::string& name, bool wide);

  // ---- bitmaps: scaled copies and tilesets (UUBitmaps.cpp)

  // The image (an asset, else a graphic cached under the id) scaled by the factor onto a
  // canvas of width x height (-1: the scaled image's; a given size crops or leaves room, never
  // stretches); a clone within 0.001 of 1. None when there is no such image.
  static vellum::core::Ref<vellum::display::BitmapData> scaleBmp(const std::string& source,
                                                                 double scale, double width = -1,
                                                                 double height = -1,
                                                                 bool smooth = true);
  // A copy twice as wide with the bitmap in its right half, the left half transparent.
  static vellum::core::Ref<vellum::display::BitmapData> addBlankToBitmap(
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap);
  // U::scaleTileBmp, its arguments passed on unchanged.
  static vellum::core::Ref<vellum::display::BitmapData> scaleTileBmp(
      const std::string& id, double factor, int32_t tileWidth, int32_t tileHeight,
      int32_t scaledTileWidth = -1, int32_t scaledTileHeight = -1, bool smooth = true);
  // The whole sheet of the entity's skin redrawn at the graphics' scale: frames of the skin's
  // size times scaleX / scaleY (rounded), as many as whole frames fit the image. The prefixed
  // asset when it exists, else the plain one. None without an image, a skin or a frame size.
  static vellum::core::Ref<vellum::display::BitmapData> scaleEntitySprite(
      const vellum::core::Ref<kite::editors::EntityGraphics>& graphics, const std::string& asset,
      const std::string& prefix = std::string());
  // Puts the image (the graphic cached under the key, else the asset of that id) into the atlas
  // as a node named by the key, drops a cached key from the cache and frees the image. None
  // and the atlas unchanged without such an image.
  static vellum::core::Ref<kite::graphics::atlas::KtNode> createNodeAndDisposeBitmap(
      const std::string& key, const vellum::core::Ref<kite::graphics::atlas::KtAtlas>& atlas,
      bool fromCache = false);

  // ---- text tests
  // True for an absent or empty text (a blank is a text).
  static bool emptyOrNull(const std::optional<std::string>& text) { return !text || text->empty(); }
};

}  // namespace com::corvanta::vexil
