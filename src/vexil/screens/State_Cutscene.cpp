/*
 * Plays one scripted scene: it reads an XML script, finds the scene by name, turns the scene's
 * child elements into a list of commands and runs them in order. create() builds the sprites, text
 * boxes and scales, then loadScripts() leads through setupScene() into nextCommand(), which loops
 * over commands that finish at once. A command that needs time or a click sets waitTarget and
 * leaves the loop; update() watches that target each frame and calls commandComplete() when it is
 * reached. Before a command runs, createUndo() stores its inverse as further commands, and Back
 * plays those through the same execCommand(). commandNum, waitTarget, undoStack, back_click and
 * _ended are shared by both directions, so the stack has to stay in step with commandNum.
 * sceneEnd() closes the scene once, records it as watched, saves and hands over to the next
 * screen.
 */
#include "vexil/screens/State_Cutscene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/tile/KtDrawBaseItem.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/PathCheck.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Tilesheet.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/LocaleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/tutorials/HintBucket.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/StillSprite.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::KtSprite;
using kite::addons::ui::KtUI;
using kite::addons::ui::U;
using kite::text::KtText;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

// The scene file as its messages name it: a mod's own where the mod serves the scenes.
std::string scriptsFile() { return U::sourceFile(State_Cutscene::SCRIPTS_PATH); }

// What a scene's picture name that climbs out of its folder is refused with.
Error leavesItsFolder(const std::optional<std::string>& scene, const std::string& what,
                      const std::string& name) {
  return Error(scriptsFile() + ": scene \"" + scene.value_or("") + "\": the " + what + " \"" +
               name + "\" leaves its folder");
}

// "file: scene "id", command n (kind)" for the messages about one command's pictures.
std::string commandPlace(const std::optional<std::string>& scene, int32_t command, const char* kind) {
  // Commands are counted from 0 in commandNum and from 1 in messages: commandNum 0 reads as
  // "command 1". Commands dropped by "if_loc" are not in the list, so they do not count here.
  return scriptsFile() + ": scene \"" + scene.value_or("") +
         "\", command " + std::to_string(command + 1) + " (" + kind + ")";
}

// Shows the text and sizes its picture now: one too large for a bitmap leaves the box empty,
// with a line on stderr naming where the text came from. It is painted when drawn, after the
// line has set its alignment.
void showText(kite::text::KtText& box, const std::string& text, const std::string& where) {
  // The text has to be in the box before sizeNow() can measure it. When that throws, the text is
  // replaced by an empty one, so the later drawing has nothing oversized to paint and the scene
  // goes on.
  box.set_text(text);
  try {
    box.sizeNow();
  } catch (const Error& e) {
    std::fputs((where + ": " + e.message() + "; the text is not drawn\n").c_str(), stderr);
    std::fflush(stderr);
    box.set_text(std::string());
  }
}

// Removes every copy of the marker; true when there was one.
bool strip(std::string& name, const std::string& marker) {
  // The search starts again from the front after each removal, so a marker that forms where two
  // halves meet goes too: "_ta_talklk" becomes "_talk" and then an empty string. The marker must
  // not be empty, since an empty one is found at 0 for ever.
  bool found = false;
  for (size_t at; (at = name.find(marker)) != std::string::npos;) {
    name.erase(at, marker.size());
    found = true;
  }
  return found;
}

// A missing attribute stays apart from one given as an empty string: the first is none, the second
// a text of length 0. Commands rely on this, for example to tell a side that was not given.
std::optional<std::string> text(const Dynamic& v) {
  if (v.isNull()) return std::nullopt;
  return v.as<std::string>();
}
// For attributes where a missing value and a default mean the same thing, so the handlers can take
// a plain string.
std::string textOr(const Dynamic& v, const std::string& fallback) {
  return v.isNull() ? fallback : v.as<std::string>();
}
bool flag(const Dynamic& v) { return !v.isNull() && v.as<bool>(); }
// The fallback stands for a missing attribute alone. Callers pass -1 for midY, and the handlers
// then test for -1 to see that no height was given.
double number(const Dynamic& v, double fallback) {
  return v.isNull() ? fallback : v.as<double>();
}
int32_t whole(const Dynamic& v, int32_t fallback) {
  return v.isNull() ? fallback : v.as<int32_t>();
}

// A single white pixel gives the portrait a picture and a width before its first entrance, so code
// that reads its size has something to read. create() puts it at a negative place, out of sight.
Ref<KtSprite> placeholderSprite(double x, double y) {
  auto s = make<StillSprite>(x, y);
  s->makeGraphic(1, 1, 0xFFFFFFFFu);
  return s;
}

// Builds an empty white box. The style picks the font file; the box's own bold and italic flags
// are set by the caller afterwards where they are wanted.
Ref<KtText> textBoxAt(double x, double y, double width, const std::string& face,
                      const std::string& style, double size,
                      const kite::text::KtTextAlign& align) {
  auto box = make<KtText>(x, y, width, std::string());
  const std::string file = KtUI::font(face, style);
  // The size is always asked for the plain face, as the layout's own texts do.
  const int32_t points = KtUI::fontSize(KtUI::font("verdana"), Conventions::toInt(size));
  box->setFormat(file, points, kite::util::KtColor(0xFFFFFFFFu), true, align,
                 kite::text::KtTextBorderStyle::NONE);
  return box;
}

// A portrait's place or offset in pixels, kept within [low, high]: further off the screen it
// is out of sight all the same, and a slide to or from it would never end, the scene waiting
// on it. A place that is no number is 0.
double withinReach(double pixels, double low, double high) {
  // The NaN test has to come first: comparisons with NaN are false, so std::clamp would hand it
  // straight back. Infinities need no test, as they land on a bound: with a range of -1366 to
  // 1366, 1e9 gives 1366.
  return std::isnan(pixels) ? 0 : std::clamp(pixels, low, high);
}

// Swaps a name for its alias, if the table has one. "_talk" is taken off before the lookup and put
// back at the end, so one entry for "hero" serves "hero_talk" too. The marker moves to the end
// even without an entry: "hero_talk_hd" comes back as "hero_hd_talk". One lookup is made; an alias
// of an alias is not followed. A null table leaves the name otherwise as it was.
std::string aliasIn(const std::map<std::string, std::string>* table, std::string name) {
  const bool talk = strip(name, "_talk");
  if (table) {
    if (const auto found = table->find(name); found != table->end()) name = found->second;
  }
  return talk ? name + "_talk" : name;
}

// A picture counts as present under either asset type, so a file registered as plain binary is
// found as well.
bool imageFile(const std::string& path) {
  return vellum::Assets::exists(path, "IMAGE") || vellum::Assets::exists(path, "BINARY");
}

// Gives null when there is no cache or no such key. The key is tested first, so get() is asked
// just for keys the cache holds.
Ref<kite::graphics::KtGraphic> cachedGraphic(const std::string& key) {
  if (!KtG::bitmap || !KtG::bitmap->checkCache(key)) return nullptr;
  return KtG::bitmap->get(key);
}

// Adds the four bytes of a colour, alpha included, giving 0 for clear black and 1020 for opaque
// white. Counting alpha makes a transparent pixel come out much darker than an opaque one, which
// fixSpeechBubble() uses to spot a gap.
uint32_t channelSum(uint32_t argb) {
  return (argb >> 24) + ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF);
}

}  // namespace

// Stores the scene id for create() to use and, for a special scene, reads the ending code out of
// that id. Example: "ending_a,b,c" sets isEnding, leaves "a,b,c" after the prefix, then splits it
// into ending_str "a" and ending_str2 "b"; "c" is dropped and sceneId becomes "ending_a". An id
// without a comma keeps its full name as sceneId. A scene that is not special returns before any
// of this, so its id is taken as written, commas included.
void State_Cutscene::init(const std::optional<std::string>& id, bool special,
                          const std::string& code) {
  VEXILState::init();
  sceneId = id;
  if (!special) return;
  specialCode = code;
  const std::string name = id.value_or(std::string());
  // The separator after the prefix is skipped by position; "ending" alone gives no code.
  if (name.compare(0, 6, "ending") == 0) {
    isEnding = true;
    ending_str = name.size() > 7 ? name.substr(7) : std::string();
  } else if (name.compare(0, 8, "gameover") == 0) {
    isGameOver = true;
    ending_str = name.size() > 9 ? name.substr(9) : std::string();
  }
  const size_t comma = ending_str.find(',');
  if (comma != std::string::npos) {
    const size_t second = ending_str.find(',', comma + 1);
    // Takes the text between the first and second comma, or all the rest when there is no second
    // one. This has to happen before ending_str is cut at its first comma below.
    ending_str2 = ending_str.substr(comma + 1, second == std::string::npos ? std::string::npos
                                                                           : second - comma - 1);
    ending_str = ending_str.substr(0, comma);
    sceneId = "ending_" + ending_str;
  }
}

// --- scales ---

State_Cutscene::Scales State_Cutscene::scalesFor(int32_t width, int32_t height) {
  Scales s;
  // Compared in whole numbers (the distances times 9 × height), so a screen exactly halfway
  // between the aspects is standard, as rounded fractions would not always say.
  const int64_t w = width, h = height;
  // Asks whether the window is nearer to 16:9 than to 4:3. For 1366 by 768 the distances are |9216
  // - 12294| = 3078 and |12288 - 12294| = 6, so it is wide; for 800 by 600 they are 0 and 2400, so
  // it is standard. The 64-bit values keep the products from overflowing.
  s.wide = std::llabs(12 * h - 9 * w) > std::llabs(16 * h - 9 * w);
  s.scaleX = static_cast<double>(width) / BASE_SCREEN_WIDTH;
  s.scaleY = static_cast<double>(height) / BASE_SCREEN_HEIGHT;
  // -(R - width / height) × height × 0.5 = (width - R × height) / 2.
  s.bkgX = Conventions::toInt(s.wide ? static_cast<double>(9 * w - 16 * h) / 18.0
                                     : static_cast<double>(3 * w - 4 * h) / 6.0);
  return s;
}

// Worked out from the current stage size on each call, so it follows SCREEN_WIDTH as preCreate()
// has capped it. It is negative where the backdrop is wider than the stage: at 1280 by 1024 the
// value is (3840 - 4096) / 6, about -42.7, which hangs the surplus evenly over both edges.
int32_t State_Cutscene::bkgX() const { return scalesFor(SCREEN_WIDTH, SCREEN_HEIGHT).bkgX; }
int32_t State_Cutscene::atScaleX(double v) const { return Conventions::toInt(v * SCALE_X); }
// Uses the vertical unit, unlike atScaleX(). The two differ as soon as the window's shape is not
// that of the base screen.
int32_t State_Cutscene::atScale(double v) const { return Conventions::toInt(v * SCALE_Y); }

namespace {

// Takes the art mode as an argument instead of reading DIR_CHARS, because picturesAhead() needs
// the same folder before initDirs() has set the member.
std::string charsDir(bool hd) {
  return std::string("assets/gfx/") + (hd ? "_hd/" : "_orig/") + "cutscenes/char/";
}

}  // namespace

// Without OmniData the "_orig" folder is used. The light folder hangs below the portrait folder,
// so it has to be built second.
void State_Cutscene::initDirs() {
  const bool hd = OmniData::OMNI && OmniData::OMNI->isCutsceneModeHD();
  DIR_CHARS = charsDir(hd);
  DIR_CHARS_LIGHT = DIR_CHARS + "light/";
}

// Fixes the stage size, the scales and the lookup tables that the rest of the screen reads. It has
// to run before create() makes a sprite or a text box, since their places and sizes are multiplied
// by these values.
void State_Cutscene::preCreate() {
  initDirs();
  const bool hdArt = OmniData::OMNI && OmniData::OMNI->isCutsceneModeHD();
  aliases = make<CutsceneAliases>(hdArt);
  mouthIndex = make<MouthIndex>(hdArt);
  auto screen = getScreen();
  SCREEN_WIDTH = screen ? Conventions::toInt(screen->get_width()) : KtG::width;
  SCREEN_HEIGHT = KtG::height;
  // The scene's art is drawn for 16:9 at the widest: in a wider window (21:9) the stage is the
  // 16:9 middle, as the backdrops are, and its portraits and bubble stand in it, not on the
  // bands beside it.
  const auto widest = static_cast<int32_t>(std::ceil(16.0 * SCREEN_HEIGHT / 9.0));
  // The limit is rounded up so that a common 16:9 window keeps its full width: 768 rows give
  // 1365.33, hence 1366, and a 1366 wide window is not narrowed. A window of 2560 by 1080 is cut
  // to 1920.
  SCREEN_WIDTH = std::min(SCREEN_WIDTH, widest);
  const Scales s = scalesFor(SCREEN_WIDTH, SCREEN_HEIGHT);
  USING_WIDE_SCREEN = s.wide;
  // One design unit in pixels, on a design 600 rows high: 1 at 600 rows and 1.8 at 1080.
  SCALE_VALUE = SCREEN_HEIGHT / 600.0;
  // The graphics table refuses a table without both heights, so these are positive here.
  const auto graphics = OmniData::OMNI ? OmniData::OMNI->GRAPHICS : nullptr;
  const double hdHeight = graphics ? graphics->getHeight("cutscene_hd_scale") : -1;
  const double origHeight = graphics ? graphics->getHeight("cutscene_original_scale") : -1;
  const bool hd = OmniData::OMNI && OmniData::OMNI->isCutsceneModeHD();
  // Bubble and foreground pictures are divided by the HD height in both art modes; the portraits
  // alone switch with the mode. With no graphics table the heights are -1 and the scales come out
  // negative, which scalifySprite() treats as "leave the picture at its own size".
  SPEECH_SCALE = SCALE_VALUE / hdHeight;
  CHAR_SCALE_VALUE = SCALE_VALUE / (hd ? hdHeight : origHeight);
  FORE_SCALE_VALUE = SCALE_VALUE / hdHeight;
  SCALE_X = s.scaleX;
  SCALE_Y = s.scaleY;
  // Tied to the stage width so that a portrait crosses a large window in the same time as a small
  // one.
  slideSpeed = SCREEN_WIDTH;
  SPEECH_BUBBLE_X = Conventions::toInt(SCALE_X * 10);
  SPEECH_BUBBLE_Y = Conventions::toInt(SCALE_Y * 10);
}

// --- build ---

std::vector<std::string> State_Cutscene::picturesAhead() const {
  // Lists the picture files the scene needs up to its first stop. It is const and works from local
  // tables and folders, as preCreate() has not filled the members yet, so its lookups must mirror
  // those of the handlers: a change to how a command names its pictures belongs here too.
  std::vector<std::string> ids;
  for (const char* name : {"speech_bubble", "speech_arrow", "speech_arrow_2"})
    ids.push_back(U::gfx(name, "_hd", "ui", "cutscene"));
  // Without a scene to look into, the bubble and its two arrows are still wanted, so the list is
  // returned with just these.
  if (!sceneId) return ids;
  XmlElement scene;
  try {
    const auto text = loom::Assets::getText(SCRIPTS_PATH, MAX_SCRIPT_BYTES);
    const XmlElement root = text ? parseScripts(*text, SCRIPTS_PATH) : XmlElement();
    if (root)
      for (const auto& element : root.elements())
        if (element.optionalAttribute("name") == sceneId) {
          scene = element;
          break;
        }
  } catch (const Error&) {
    // The opening reads the file again and reports what is wrong with it.
  }
  if (!scene) return ids;
  // The opening's lookups, as preCreate and initDirs will set them up.
  const bool hd = OmniData::OMNI && OmniData::OMNI->isCutsceneModeHD();
  // The window width is not capped here as it is in preCreate(), which does not change the answer:
  // a width beyond 16:9 is nearer to 16:9 than to 4:3 before and after the cap.
  const bool wide = scalesFor(KtG::width, KtG::height).wide;
  const auto table = make<CutsceneAliases>(hd);
  const std::string chars = charsDir(hd);
  const std::string lights = chars + "light/";
  // Keeps the order of first use and drops repeats, as a scene often names the same portrait many
  // times.
  const auto add = [&](const std::string& path) {
    if (std::find(ids.begin(), ids.end(), path) == ids.end()) ids.push_back(path);
  };
  const auto background = [&](const std::optional<std::string>& name) {
    // A name that is empty or climbs out of its folder is passed over in silence here; the scene
    // itself refuses it with a message when it gets there.
    if (!name || name->empty() || !vellum::core::PathCheck::staysBelow(*name)) return;
    if (auto file = UU::bkgImageFile(*name, wide)) add(*file);
  };
  // The first candidate whose file is there, as getCutsceneImage tries them.
  const auto picture = [&](const std::string& folder, const std::optional<std::string>& name) {
    if (!name || name->empty() || !vellum::core::PathCheck::staysBelow(*name)) return;
    std::vector<std::string> candidates;
    // In HD mode "hero" is tried as "hero_hd" and then as "hero". Outside HD mode the plain name
    // is the single candidate.
    if (hd) candidates.push_back(*name + "_hd");
    candidates.push_back(*name);
    for (const auto& candidate : candidates) {
      const PictureSpot spot = pictureSpot(folder, candidate, "png", table.get(), wide, lights);
      if (!imageFile(spot.path)) continue;
      add(spot.path);
      // A talking portrait has a second picture for its mouth: the four characters ".png" are cut
      // off and the suffix added, so "hero.png" leads to "hero_mouth.png". It is listed just when
      // the file exists.
      if (spot.talk) {
        const std::string mouth = spot.path.substr(0, spot.path.size() - 4) + "_mouth.png";
        if (imageFile(mouth)) add(mouth);
      }
      return;
    }
  };
  const auto layers = [&](const XmlElement& e, const char* left, const char* right) {
    // Foreground names may carry a screen condition and give none when it fails, which picture()
    // skips. The midground name is used as written, as setupScene() and the background command do.
    picture(DIR_FOREGROUNDS, testAssetCondition(e.optionalAttribute(left)));
    picture(DIR_FOREGROUNDS, testAssetCondition(e.optionalAttribute(right)));
    picture(DIR_MIDGROUNDS, e.optionalAttribute("midground"));
  };
  background(scene.optionalAttribute("background"));
  layers(scene, "foreground_left", "foreground_right");
  for (const auto& e : scene.elements()) {
    const std::string& kind = e.name();
    // Both kinds load a portrait from "image" and may lay a light over it, so they are read the
    // same way. An enter without an image adds nothing, since it shows a plain rectangle made in
    // code.
    if (kind == "enter" || kind == "swap") {
      const auto image = e.optionalAttribute("image");
      picture(chars, image);
      if (const auto light = e.optionalAttribute("light"); light && !light->empty()) {
        // As bakeLight names it: the light's name, then the portrait's light alias.
        std::string lit = aliasIn(&table->lights, image.value_or(std::string()));
        // The light attribute is a name with an optional strength after a comma: "glow,0.6" gives
        // "glow". Without a comma, find() returns npos and the whole text is the name.
        const std::string name = light->substr(0, light->find(','));
        // One that climbs out is the scene's to refuse as it plays.
        if (!vellum::core::PathCheck::staysBelow(name + "_" + lit)) continue;
        // The same step back as in bakeLight(): where there is no light drawn for the talking
        // version, the light of the plain portrait is used.
        if (!existsCSImage(lights, name + "_" + lit) && lit.find("_talk") != std::string::npos)
          strip(lit, "_talk");
        picture(lights, name + "_" + lit);
      }
    } else if (kind == "background") {
      background(e.optionalAttribute("image"));
      layers(e, "foreground_left", "foreground_right");
    } else if (kind == "narration") {
      background(e.optionalAttribute("image"));
    }
    // The walk ends with the first line, narration or wait_for_click. The test stands after the
    // branches above, so that command's own background is already in the list.
    if (kind == "line" || kind == "narration" || kind == "wait_for_click") break;
  }
  return ids;
}

// Builds the screen and starts the scene. The order is fixed: the base create() brings the layout,
// preCreate() the scales, the sprites and boxes need both, and the script is loaded last because
// setupScene() runs the first commands at once and they touch those sprites.
void State_Cutscene::create() {
  _xml_id = LAYOUT_ID;
  VEXILState::create();
  // Back, Next and Skip: each arrow goes where it points.
  if (cursor) cursor->byDirection = true;
  // The screen keeps its layout's events to itself, the end of its loading too: the keys and the
  // pad are bound to the hand here, or no arrow would ever show it.
  if (module) module->initCursor();
  // The base create() may leave the screen destroyed or without a layout; the rest reads _ui, so
  // nothing more is built then.
  if (get_destroyed() || !_ui) return;
  preCreate();
  // Narrows the camera to the stage and centres it. In a 2560 by 1080 window the stage is 1920
  // wide, so the camera stands at x 320 with a band of 320 pixels on either side.
  if (KtG::camera) {
    KtG::camera->width = SCREEN_WIDTH;
    KtG::camera->x = Conventions::toInt((KtG::width - SCREEN_WIDTH) * 0.5);
  }
  // A layout may lack one of these parts. The widgets are tested for null where they are used; the
  // group is tested once, below, as nothing can be drawn without it.
  _graphics = _ui->getGroup("graphics_placeholder");
  btn_next = _ui->getAsset("btn_next");
  btn_skip = _ui->getAsset("btn_skip");
  btn_back = _ui->getAsset("btn_back");
  ui_chrome = _ui->getAsset("chrome");
  // Sets the band at the bottom of the stage. Its top edge is the floor that enterCommand() and
  // swapCommand() stand the portraits on, so it has to be placed before the scene starts.
  if (ui_chrome) ui_chrome->y = SCREEN_HEIGHT - ui_chrome->get_height();
  // The buttons, laid out on the window, stand where the window puts them through a camera
  // standing in the window's middle, and the band under them spans the stage alone.
  if (KtG::camera && KtG::camera->x != 0) {
    // Takes the camera's place off the button's: with the camera at 320, a button at window x 2400
    // is stored as 2080 and still shows at 2400.
    for (const auto& widget : {btn_back, btn_skip, btn_next})
      if (widget) widget->set_x(widget->x - KtG::camera->x);
    if (auto band = vellum::core::cast<kite::addons::ui::KtUISprite>(ui_chrome)) {
      // A plain colour: stretched, there is no picture to scale again.
      band->scale_on_resize = true;
      band->resize(SCREEN_WIDTH, band->get_height());
      band->set_x(0);
    }
  }
  // Without the group there is nowhere to put the sprites, so the error is reported and no script
  // is loaded.
  if (!_graphics) {
    Main::handleError(std::string(LAYOUT_ID) + ": the group \"graphics_placeholder\" is missing",
                      "State_Cutscene.create");
    return;
  }
  const int32_t bx = bkgX();
  // Scaled pictures that stand still while a line waits: sampled once, not every frame.
  backgroundSprite = make<StillSprite>(0, 0);
  backgroundSprite->set_alpha(1);
  backgroundSprite->x = bx;
  backgroundOver = make<StillSprite>(0, 0);
  backgroundOver->set_alpha(0);
  const double off = atScale(-10);
  midSprite = placeholderSprite(off, off);
  midSpriteLight = make<StillSprite>(0, 0);
  midSpriteLight->set_visible(false);
  midgroundSprite = make<StillSprite>(0, 0);
  midgroundSprite->set_visible(false);
  leftSprite = placeholderSprite(off, off);
  leftSpriteLight = make<StillSprite>(0, 0);
  leftSpriteLight->set_visible(false);
  rightSprite = placeholderSprite(off, off);
  rightSpriteLight = make<StillSprite>(0, 0);
  rightSpriteLight->set_visible(false);
  foregroundLSprite = make<StillSprite>(bx, 0);
  foregroundLSprite->set_visible(false);
  foregroundRSprite = make<StillSprite>(bx, 0);
  foregroundRSprite->set_visible(false);
  // Added from back to front: the fading overlay straight after the background it covers, each
  // light straight after its portrait so that the multiply blend falls on it, and the foregrounds
  // last. Moving an entry changes what covers what.
  for (const auto& s : {backgroundSprite, backgroundOver, midSprite, midSpriteLight,
                        midgroundSprite, leftSprite, leftSpriteLight, rightSprite,
                        rightSpriteLight, foregroundLSprite, foregroundRSprite})
    _graphics->add(s);

  // The bubble and its arrows, scaled to the screen; a missing image leaves an empty sprite.
  speech_bubble = make<KtSprite>(0, 0);
  if (auto key = U::loadMonoScaledImage(U::gfx("speech_bubble", "_hd", "ui", "cutscene"),
                                        SPEECH_SCALE))
    speech_bubble->loadGraphic(*key);
  speech_bubble->x = Conventions::toInt((SCREEN_WIDTH - speech_bubble->get_width()) * 0.5);
  speech_bubble->y = SPEECH_BUBBLE_Y;
  speech_bubble->set_visible(false);
  // A first guess at where the arrow joins the bubble's lower edge; fixSpeechBubble() corrects the
  // height below. It needs the bubble's picture loaded, since the bubble's height enters the sum.
  const double arrowX = speech_bubble->x + SCALE_X * 50;
  const double arrowY = speech_bubble->y + speech_bubble->get_height() - SPEECH_ARROW_Y * SCALE_Y;
  speech_arrow = make<KtSprite>(arrowX, arrowY);
  // The picture is a strip of frames, each 66 by 34 before scaling. The cell size has to use the
  // same scale as the picture, or the frames would be cut in the wrong places.
  if (auto key = U::loadMonoScaledImage(U::gfx("speech_arrow", "_hd", "ui", "cutscene"),
                                        SPEECH_SCALE))
    speech_arrow->loadGraphic(*key, true, Conventions::toInt(SPEECH_SCALE * 66),
                              static_cast<int32_t>(std::floor(SPEECH_SCALE * 34)));
  speech_arrow->set_visible(false);
  using Frames = kite::animation::KtAnimation::FrameList;
  // The names are put together again in lineCommand(), as the colour alone or the colour with
  // "_center", so they have to match those strings exactly.
  const std::pair<const char*, int32_t> arrowFrames[] = {
      {"white", 0}, {"black", 1}, {"white_center", 2}, {"black_center", 3}};
  for (const auto& [name, index] : arrowFrames)
    speech_arrow->animation->add(name, std::make_shared<Frames>(Frames{index}), 30, false);
  // The second arrow starts at the same point but is scaled by SCALE_VALUE instead of
  // SPEECH_SCALE. It has no "_center" frames, and lineCommand() plays just "white" or "black" on
  // it.
  speech_arrow2 = make<KtSprite>(arrowX, arrowY);
  if (auto key = U::loadMonoScaledImage(U::gfx("speech_arrow_2", "_hd", "ui", "cutscene"),
                                        SCALE_VALUE))
    speech_arrow2->loadGraphic(*key, true, Conventions::toInt(SCALE_VALUE * 33),
                               static_cast<int32_t>(std::floor(SCALE_VALUE * 28)));
  for (const auto& [name, index] : {std::pair<const char*, int32_t>{"white", 0}, {"black", 1}})
    speech_arrow2->animation->add(name, std::make_shared<Frames>(Frames{index}), 30, false);
  speech_arrow2->set_visible(false);
  // Runs while bubble and arrow still stand at their starting places, as it compares pixels by
  // their positions relative to each other.
  fixSpeechBubble();
  // Bubble and arrows share one group so that they can be drawn as a single picture at 0.9
  // opacity; faded one by one, the arrow would show through where it overlaps the bubble.
  group_speech_bubble = make<CompositeGroup>();
  _graphics->add(group_speech_bubble);
  group_speech_bubble->add(speech_bubble);
  group_speech_bubble->add(speech_arrow);
  group_speech_bubble->add(speech_arrow2);
  group_speech_bubble->set_alpha(0.9);

  const double bubbleX = speech_bubble->x, bubbleY = speech_bubble->y;
  const double bubbleW = speech_bubble->get_width();
  using Align = kite::text::KtTextAlign;
  // The places given to the two speech boxes are starting values: lineCommand() moves both
  // sideways with the bubble and formats the body again for each line.
  textBox = textBoxAt(bubbleX + SCALE_X * 7, bubbleY + SCALE_Y * 7, bubbleW - SCALE_X * 14,
                      "verdana", "bold", SCALE_VALUE * 18, Align::LEFT);
  textBox->set_bold(true);
  // The body's first line is left blank for the name: it starts low enough that the name's
  // descenders ("Ferryman") stay clear of the line under it.
  textBox2 = textBoxAt(bubbleX + SCALE_X * 5, bubbleY + SCALE_Y * 12, bubbleW - SCALE_X * 30,
                       "verdana", "", SCALE_VALUE * 18, Align::LEFT);
  // Three centred boxes one under the other, at 75, 200 and 230 design units from the top. The
  // sizes here hold until the first narration, which sets the format of each box again.
  narrBox = textBoxAt(0, SCALE_Y * 75, SCREEN_WIDTH, "moolboran", "", SCALE_VALUE * 50,
                      Align::CENTER);
  narrBox->set_visible(false);
  narrBoxSub = textBoxAt(SCALE_X * 25, SCALE_Y * 200, SCREEN_WIDTH - SCALE_X * 50, "myriadpro",
                         "italic", SCALE_VALUE * 30, Align::CENTER);
  narrBoxSub->set_italic(true);
  narrBoxSub->antialiasing = true;
  narrBoxSub->set_visible(false);
  narrBoxSubSub = textBoxAt(SCALE_X * 50, SCALE_Y * 230, SCREEN_WIDTH - SCALE_X * 100,
                            "moolboran", "bold", SCALE_VALUE * 30, Align::CENTER);
  narrBoxSubSub->set_bold(true);
  narrBoxSubSub->antialiasing = true;
  narrBoxSubSub->set_visible(false);
  // The boxes go in after the bubble's group, so the words lie over it. They are not members of
  // the group and do not share its opacity.
  for (const auto& box : {textBox, textBox2, narrBox, narrBoxSub, narrBoxSubSub})
    _graphics->add(box);

  try {
    loadScripts(SCRIPTS_PATH);
  } catch (const Error& e) {
    // Its file unreadable, its music missing, a picture out of its folder, too many commands:
    // nothing of the scene plays.
    stopOnError(e);
    return;
  }
  // loadScripts() has already run the opening commands. A scene whose commands all finish at once
  // is over by now, and no hint should be set up for it.
  if (get_destroyed() || _ended) return;
  if (module) module->initRound();
  // The hint bucket is looked up when the timer fires, half a second on, and not when it is
  // started, so one that is missing by then is passed over.
  timer("cutscene_hint", 0.5, [this] {
    if (hintBucket) hintBucket->checkHint("cutscene", sceneId.value_or(std::string()));
  });
}

// Moves the arrow up a pixel at a time until it touches the bubble. It compares the middle of the
// arrow's top row with the bubble pixel just above: over a gap that pixel is clear, so a white
// arrow gives 1020 / 1020 = 1 and moves; over the white bubble the difference is 0 and it stops.
// `tries` limits the number of moves, so pictures that do not match cannot keep it going.
void State_Cutscene::fixSpeechBubble(int32_t tries) {
  for (; tries > 0; --tries) {
    const auto arrow = speech_arrow ? speech_arrow->get_pixels() : nullptr;
    const auto bubble = speech_bubble ? speech_bubble->get_pixels() : nullptr;
    if (!arrow || !bubble) return;
    // Turns the arrow's top middle into the bubble picture's own coordinates, one row higher.
    // Reading outside that picture is avoided by the bounds test, which counts such a pixel as
    // clear.
    const int32_t half = Conventions::toInt(speech_arrow->get_width() * 0.5);
    const int32_t bx = Conventions::toInt(speech_arrow->x - speech_bubble->x) + half;
    const int32_t by = Conventions::toInt(speech_arrow->y - speech_bubble->y) - 1;
    const uint32_t top = arrow->getPixel32(half, 0);
    const bool inside = bx >= 0 && by >= 0 && bx < bubble->width() && by < bubble->height();
    const uint32_t above = inside ? bubble->getPixel32(bx, by) : 0u;
    const double brighter =
        (static_cast<double>(channelSum(top)) - static_cast<double>(channelSum(above))) / 1020.0;
    // A difference of up to a tenth of the full range, 102 of 1020, still counts as touching,
    // which leaves room for soft edges.
    if (brighter <= 0.1) return;
    speech_arrow->y -= 1;
  }
}

// Lets go of the tables that preCreate() made. The lookups test both for null, so a late call
// after this still gets an answer, without aliases or mouth frames.
void State_Cutscene::destroy() {
  VEXILState::destroy();
  if (aliases) aliases->destroy();
  aliases = nullptr;
  mouthIndex = nullptr;
  if (KtG::bitmap) KtG::bitmap->clearCache();
}

// --- scripts and scene ---

void State_Cutscene::loadScripts(const std::string& path) {
  // The size limit is given to the read itself and tested again in parseScripts(). A missing file
  // gives no text and is an error here, whereas an unusable one throws from the parser.
  auto text = loom::Assets::getText(path, MAX_SCRIPT_BYTES);
  if (!text) throw Error(path + ": the cutscene scripts are missing");
  scriptsXML = parseScripts(*text, U::sourceFile(path));
  setupScene();
}

// Checks the size, parses, and steps from the document down to its root element. A document
// without a root gives an empty element, which setupScene() reports as a file without scenes.
XmlElement State_Cutscene::parseScripts(std::string_view text, const std::string& source) {
  if (text.size() > MAX_SCRIPT_BYTES)
    throw Error(source + ": the cutscene scripts hold more than " +
                std::to_string(MAX_SCRIPT_BYTES) + " bytes");
  XmlElement document = XmlElement::parse(text, source);
  return document.isDocument() ? document.firstElement() : document;
}

// Reads screen conditions written into a picture name. "16x9?hd?tree" gives "tree" on a wide
// screen with HD art and none elsewhere, so the layer is left out. One aspect condition and one
// art condition can stand together; a name without conditions comes back unchanged. None in gives
// none out.
std::optional<std::string> State_Cutscene::testAssetCondition(
    const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  std::string out = *name;
  if (out.find("16x9?") != std::string::npos) {
    if (!GameInput::testScreenCondition("16x9")) return std::nullopt;
    strip(out, "16x9?");
  } else if (out.find("4x3?") != std::string::npos) {
    if (!GameInput::testScreenCondition("4x3")) return std::nullopt;
    strip(out, "4x3?");
  }
  const bool hd = GameInput::testScreenCondition("hd");
  if (out.find("hd?") != std::string::npos) {
    if (!hd) return std::nullopt;
    strip(out, "hd?");
  } else if (out.find("orig?") != std::string::npos) {
    if (hd) return std::nullopt;
    strip(out, "orig?");
  }
  return out;
}

// Gives the path of a scene picture, or none when there is no such file. A name that leaves the
// folder is an error, not a miss, so callers can tell the two apart.
std::optional<std::string> State_Cutscene::sceneImage(const std::string& folder,
                                                      const std::string& name) const {
  if (!vellum::core::PathCheck::staysBelow(name))
    throw leavesItsFolder(sceneId, "image name", name);
  const std::string path = folder + name + ".png";
  if (!vellum::Assets::exists(path, "IMAGE")) return std::nullopt;
  return path;
}

// Finds the scene, checks it, builds its commands, starts the music, places the first scenery and
// sets the scene going. Problems found before the commands exist leave the screen without a list,
// and nextCommand() does nothing without one.
void State_Cutscene::setupScene() {
  sceneXML = XmlElement();
  const std::string file = scriptsFile();
  // A scene that cannot be found is said, never played as an empty screen.
  if (!sceneId) {
    sceneNotFound(file + ": no scene id was given");
    return;
  }
  const std::string where = file + ": scene \"" + *sceneId + "\"";
  if (!scriptsXML) {
    sceneNotFound(file + ": the file has no root element, so it has no scene \"" + *sceneId + "\"");
    return;
  }
  const auto scenes = scriptsXML.elements();
  if (scenes.size() > MAX_SCENES)
    throw Error(file + ": more than " + std::to_string(MAX_SCENES) + " scenes");
  // The names are checked up to the matching scene and no further. Of two scenes with the same
  // name the first is played, and an element without a name stops the search just when it stands
  // before the match.
  for (size_t i = 0; i < scenes.size(); ++i) {
    const auto name = scenes[i].optionalAttribute("name");
    if (!name)
      throw Error(file + ": " + scenes[i].name() + " " + std::to_string(i + 1) +
                  " is missing attribute name");
    if (*name == *sceneId) {
      sceneXML = scenes[i];
      break;
    }
  }
  if (!sceneXML) {
    sceneNotFound(file + ": there is no scene \"" + *sceneId + "\"");
    return;
  }
  // Checked before any command is built or music played, so a refused scene leaves nothing
  // half set up.
  const auto musicAttribute = sceneXML.optionalAttribute("music");
  if (!musicAttribute) throw Error(where + ": " + sceneXML.name() + " is missing attribute music");
  const std::string& music = *musicAttribute;
  const auto background = sceneXML.optionalAttribute("background");
  const auto midground = sceneXML.optionalAttribute("midground");
  // Conditions are resolved here, before the folder check, so that the check sees the bare file
  // name and a layer meant for another screen is not checked at all.
  const auto foreLeft = testAssetCondition(sceneXML.optionalAttribute("foreground_left"));
  const auto foreRight = testAssetCondition(sceneXML.optionalAttribute("foreground_right"));
  // Each name is checked before any lookup; a refused one stops the scene with the error.
  for (const auto* name : {&background, &midground, &foreLeft, &foreRight})
    if (*name && !name->value().empty() && !vellum::core::PathCheck::staysBelow(name->value()))
      throw leavesItsFolder(sceneId, "image name", name->value());
  const auto elements = sceneXML.elements();
  if (elements.size() > MAX_COMMANDS)
    throw Error(where + ": more than " + std::to_string(MAX_COMMANDS) + " commands");
  // A new, empty list also marks the scene as set up: nextCommand() and commandCount() look at
  // whether it is there. commandNum has to start at 0 along with it.
  commands.emplace();
  commandNum = 0;
  const std::string locale = OmniData::OMNI && OmniData::OMNI->LOCALE_DATA
                                 ? OmniData::OMNI->LOCALE_DATA->locale
                                 : std::string();
  for (const auto& element : elements) {
    // A command for another language is taken out again, so commandNum, the undo stack and the
    // numbers in messages count just the commands that play. With no locale data the current
    // language is an empty text, and a command asking for "en" is dropped.
    auto command = createCommandFromFast(element);
    commands->push_back(command);
    if (auto only = element.optionalAttribute("if_loc"); only && *only != locale)
      commands->pop_back();
  }
  if (auto sound = SoundManager::GAME) {
    // An empty name, "silence" and "none" all mean no music and stop what was playing before the
    // scene. musicCommand() reads the same three.
    if (!music.empty() && music != "silence" && music != "none") {
      sound->prepareMusic(music, true);
      sound->playMusic();
    } else {
      sound->stopMusic();
    }
  }
  try {
    if (!backgroundSprite) {
      // Set up without the screen's sprites (a headless read of the scene): no layers.
    } else if (background && !background->empty() &&
               loadSource(backgroundSprite, UU::getBkgImage(*background, USING_WIDE_SCREEN))) {
      // The height is given, so scalifySprite() works out the scale itself and the -1 is not used.
      scalifySprite(backgroundSprite, -1, SCREEN_HEIGHT);
      backgroundSprite->set_visible(true);
    } else {
      backgroundSprite->set_visible(false);
    }
    // The number is the side: -1 puts the layer at the left edge, 1 at the right, 0 in the middle.
    placeLayer(foregroundLSprite, foreLeft, DIR_FOREGROUNDS, -1);
    placeLayer(foregroundRSprite, foreRight, DIR_FOREGROUNDS, 1);
    placeLayer(midgroundSprite, midground, DIR_MIDGROUNDS, 0);
  } catch (const Error& e) {
    // A layer that cannot load keeps the later ones as they are; the scene still starts.
    vellum::core::Trace::trace(where + ": " + e.message());
  }
  // Runs the opening commands up to the first one that waits; from there on update() drives the
  // scene.
  nextCommand();
}

// Just reports. It is called before the command list is built, so there is nothing to stop, in
// contrast to stopOnError().
void State_Cutscene::sceneNotFound(const std::string& message) {
  Main::handleError(Error(message), "State_Cutscene");
}

// The scene is marked as over before the error is shown, so update(), the buttons and sceneEnd()
// find nothing left to do. As sceneEnd() then returns at once, a scene stopped by an error is not
// recorded as watched.
void State_Cutscene::stopOnError(const Error& error) {
  _running = false;
  _ended = true;
  Main::handleError(error, "State_Cutscene");
}

// Shows one scenery layer, standing on the bottom edge, or hides it when no name is given or
// nothing loads. The scaling comes before the placing because width and height are read back at
// their scaled size: on a stage 1366 wide, a layer 400 wide stands at 0, 966 or 483.
void State_Cutscene::placeLayer(const Ref<KtSprite>& sprite, const std::optional<std::string>& name,
                                const std::string& folder, int side) {
  if (!sprite) return;
  if (!name || name->empty() || !loadSource(sprite, getCutsceneImage(folder, *name))) {
    sprite->set_visible(false);
    return;
  }
  scalifySprite(sprite, FORE_SCALE_VALUE);
  sprite->set_visible(true);
  const double w = sprite->get_width();
  const double h = sprite->get_height();
  sprite->x = side < 0 ? 0 : side > 0 ? SCREEN_WIDTH - w : Conventions::toInt((SCREEN_WIDTH - w) * 0.5);
  sprite->y = SCREEN_HEIGHT - h;
}

// --- the command flow ---

Ref<Command> State_Cutscene::createCommandFromFast(const XmlElement& element) {
  // Attribute values are kept as strings. execCommand() asks for each by type when the command
  // runs, and createUndo() can copy them across without converting.
  Command::Properties properties;
  for (auto& [key, value] : element.attributes()) properties[key] = value;
  return make<Command>(element.name(), properties);
}

// Zero before setupScene() has built the list, so index checks against it fail instead of reading
// a list that is not there.
int32_t State_Cutscene::commandCount() const {
  return commands ? static_cast<int32_t>(commands->size()) : 0;
}

// Back is offered once the scene is past its first text. firstLine is -1 until a line or narration
// has run, so before that a commandNum above 0 is enough.
void State_Cutscene::placeBackButton(bool alsoActive) {
  if (!btn_back) return;
  const bool show = commandNum != 0 && commandNum > firstLine;
  btn_back->set_visible(show);
  if (alsoActive) btn_back->set_active(show);
}

void State_Cutscene::nextCommand() {
  if (!commands || _ended) return;
  // The flag keeps one loop running at a time. A call from inside leaves a note in _completeAgain
  // instead of starting a second loop over the same commandNum.
  if (_running) {
    // Asked from inside the loop (a completion in a handler): the loop runs it.
    _completeAgain = true;
    return;
  }
  _running = true;
  // Commands that complete at once run here one after another, not by recursion, so a long
  // run of them cannot exhaust the stack.
  while (!_ended && !get_destroyed()) {
    // Checked before the list is read. The running flag is cleared first, so sceneEnd() is not
    // called from what still counts as a running loop.
    if (commandNum < 0 || commandNum >= commandCount()) {
      // A scene without commands ends at once.
      _running = false;
      sceneEnd();
      return;
    }
    const Ref<Command> command = (*commands)[static_cast<size_t>(commandNum)];
    placeBackButton(false);
    // What a both-sides exit found out belongs to that command alone.
    _leftOut = _rightOut = false;
    // Has to come before execCommand(): the inverse is made from what is on the screen now, such
    // as the portrait about to leave, and that is gone once the command has run.
    createUndo(command);
    try {
      execCommand(command);
    } catch (const Error& e) {
      // A command the scene cannot play (a picture it refuses).
      stopOnError(e);
      return;
    }
    placeBackButton(true);
    // A command that has set waitTarget is not finished; update() completes it later and calls
    // nextCommand() again.
    if (_ended || waitTarget != WaitTarget::NONE) break;
    // Cleared after the command has run, so that just a request made during completeStep() counts.
    // Without this, a stale note would send the loop round again after completeStep() has said
    // stop.
    _completeAgain = false;
    if (!completeStep() && !_completeAgain) break;
  }
  _running = false;
}

// Picks the handler by the element's name and reads its attributes with their defaults.
// createUndo() writes commands with these same attribute names, so a renamed attribute has to
// change in both places.
void State_Cutscene::execCommand(const Ref<Command>& command) {
  if (!command) return;
  const Command& c = *command;
  const auto get = [&](const char* name, const char* type = "string") {
    return c.get(name, type, this);
  };
  const std::string& n = c.name;
  if (n == "wait_for_click") {
    waitForClick();
  } else if (n == "set_offset") {
    setOffsetCommand(text(get("side")), number(get("x", "float"), 0), number(get("y", "float"), 0));
  } else if (n == "clear_line") {
    clearLineCommand();
  } else if (n == "line") {
    lineCommand(text(get("character")), text(get("text")), text(get("side")),
                flag(get("symbols", "bool")), whole(get("arrow_off", "int"), 0),
                flag(get("arrow_alt", "bool")), whole(get("balloon_off", "int"), 0),
                textOr(get("bubble_color"), ""), flag(get("hide_arrow", "bool")),
                textOr(get("arrow_side"), ""));
  } else if (n == "narration") {
    // A missing colour gives opaque black, and a given one is made opaque: 0x123456 becomes
    // 0xFF123456.
    const Dynamic bkg = get("bkg", "int");
    const uint32_t background =
        bkg.isNull() ? 0xFF000000u : (static_cast<uint32_t>(bkg.as<int32_t>()) | 0xFF000000u);
    narrationCommand(text(get("text")), whole(get("color", "int"), 0), background,
                     text(get("image")), flag(get("dontWait", "bool")), textOr(get("sub_text"), ""),
                     textOr(get("sub_sub_text"), ""), flag(get("small_font", "bool")));
  } else if (n == "sfx") {
    soundCommand(text(get("id")));
  } else if (n == "music") {
    musicCommand(text(get("id")));
  } else if (n == "enter") {
    enterCommand(text(get("image")), text(get("side")), flag(get("instant", "bool")),
                 flag(get("fade", "bool")), textOr(get("blend"), ""), textOr(get("light"), ""),
                 number(get("midY", "float"), -1), number(get("midX", "float"), -1));
  } else if (n == "exit") {
    // The default blend is empty here, which leaves the portrait's blend as it is. On an enter an
    // empty blend means normal.
    exitCommand(text(get("side")), flag(get("instant", "bool")), flag(get("fade", "bool")),
                textOr(get("blend"), ""), number(get("midY", "float"), -1),
                number(get("midX", "float"), -1));
  } else if (n == "swap") {
    swapCommand(text(get("image")), text(get("side")), textOr(get("light"), ""),
                number(get("midY", "float"), -1), number(get("midX", "float"), -1),
                textOr(get("blend"), "normal"));
  } else if (n == "background") {
    // The foreground names go through their screen conditions here, as at the start of the scene,
    // because the stored attributes still carry them.
    backgroundCommand(text(get("image")), whole(get("color", "int"), 0), whole(get("bkg", "int"), 0),
                      whole(get("flash", "int"), 0), flag(get("shake", "bool")),
                      flag(get("fade", "bool")), testAssetCondition(text(get("foreground_left"))),
                      testAssetCondition(text(get("foreground_right"))),
                      textOr(get("midground"), ""));
  }
  // Any other name calls nothing and completes at once.
}

// Ends the current command and decides what follows; true means the next one should run. The order
// of the tests matters: a finished slide that belonged to an inverse goes on with the undoing, a
// pressed Back starts one, and just after both is commandNum moved forward. Past the last command
// the scene ends.
bool State_Cutscene::completeStep() {
  waitTarget = WaitTarget::NONE;
  if (isUndoing) {
    finishUndo();
    return false;
  }
  if (back_click) {
    undo();
    return false;
  }
  ++commandNum;
  if (commandNum < commandCount()) return true;
  sceneEnd();
  return false;
}

// For completions that come from outside the loop: a target reached in update(), a press of Back,
// or the end of an undo. Inside the loop nextCommand() calls completeStep() itself.
void State_Cutscene::commandComplete() {
  if (_ended) return;
  if (completeStep()) nextCommand();
}

void State_Cutscene::waitForClick() {
  if (btn_skip) btn_skip->set_visible(true);
  if (btn_back) btn_back->set_visible(commandNum > 0 || commandNum > firstLine);
  if (btn_next) btn_next->set_visible(true);
  // Both clicks are cleared, so a press made during the slide or fade before this does not skip a
  // text the player has not seen.
  next_click = false;
  back_click = false;
  waitTarget = WaitTarget::USER_CLICK;
}

// Checks once a frame whether the running slide, fade or click wait is over. While nothing is
// waited for it returns early, since commands that finish at once are run by nextCommand().
void State_Cutscene::update(double elapsed) {
  VEXILState::update(elapsed);
  if (_ended || get_destroyed() || waitTarget == WaitTarget::NONE) return;
  // Counts the frames of a slide or fade. From the second one on, the next line's text is laid out
  // ahead, so the work falls into a moment without input instead of the frame in which the bubble
  // appears.
  if (waitTarget == WaitTarget::USER_CLICK)
    _waitFrames = 0;
  else if (++_waitFrames > 1)
    layOutNextLine();
  // Fades follow the engine's time, not the game speed the base screen scales by.
  const double dt = KtG::elapsed;
  const auto fadeStep = [dt](const Ref<KtSprite>& s, double velocity) {
    // The step is time times velocity: with a velocity of 2 a portrait goes from clear to opaque
    // in half a second, and -2 takes it back in the same time.
    s->set_alpha(s->alpha + dt * velocity);
  };
  const auto stop = [](const Ref<KtSprite>& s) { s->velocity->set(0, 0); };
  // A fade in is over once the portrait is opaque; a fade out once it is clear, when the
  // portrait is made opaque again for its next entrance. Until then one step more.
  const auto fadedIn = [&](const Ref<KtSprite>& s, double& velocity) {
    if (s->alpha < 1) {
      fadeStep(s, velocity);
      return false;
    }
    s->set_alpha(1);
    velocity = 0;
    return true;
  };
  const auto fadedOut = [&](const Ref<KtSprite>& s, double& velocity) {
    if (s->alpha > 0) {
      fadeStep(s, velocity);
      return false;
    }
    velocity = 0;
    s->set_alpha(1);
    return true;
  };
  // A middle portrait may come and go on either side, so the tests for arrival and departure turn
  // round with midTargetSide.
  const bool midFromLeft = midTargetSide == LEFT;
  bool done = false;
  switch (waitTarget) {
    case WaitTarget::USER_CLICK:
      // The press is taken up here, a frame after onNext() noted it, and cleared so that one press
      // completes one command.
      if (next_click) {
        next_click = false;
        done = true;
      }
      break;
    case WaitTarget::BACKGROUND_FADE:
      // The overlay has covered the old background, so its picture is moved into the background
      // sprite and the overlay is hidden, ready for the next fade. With an alpha step of dt a
      // frame this takes one second.
      if (backgroundOver->alpha >= 1) {
        backgroundOver->set_alpha(1);
        backgroundSprite->loadGraphicFromSprite(backgroundOver);
        // At the overlay's size: the frames alone would keep the old picture's scale.
        backgroundSprite->scale->set(backgroundOver->scale->x, backgroundOver->scale->y);
        backgroundSprite->updateHitbox();
        backgroundSprite->set_visible(true);
        backgroundOver->set_visible(false);
        done = true;
      } else {
        backgroundOver->set_alpha(backgroundOver->alpha + dt);
      }
      break;
    case WaitTarget::LEFT_ENTER:
      // A frame's step may carry the portrait past its place, so the test is "at or beyond" and
      // the place is then set exactly.
      if (leftSprite->x >= offset_left.x) {
        leftSprite->x = offset_left.x;
        stop(leftSprite);
        leftEntering = false;
        done = true;
      }
      break;
    case WaitTarget::LEFT_ENTER_FADE:
      if (fadedIn(leftSprite, leftFadeVelocity)) {
        leftEntering = false;
        done = true;
      }
      break;
    case WaitTarget::LEFT_EXIT:
      // Gone once its right edge is at or left of 0. The portrait is then made a single pixel
      // again, which also drops the width that later tests read.
      if (leftSprite->x <= -leftSprite->get_width()) {
        stop(leftSprite);
        resetPortrait(leftSprite, leftSpriteLight, true);
        done = true;
      }
      break;
    case WaitTarget::LEFT_EXIT_FADE:
      if (fadedOut(leftSprite, leftFadeVelocity)) {
        resetPortrait(leftSprite, leftSpriteLight, true);
        done = true;
      }
      break;
    case WaitTarget::MID_ENTER:
      if (midFromLeft ? midSprite->x >= midTargetX : midSprite->x <= midTargetX) {
        midSprite->x = midTargetX;
        stop(midSprite);
        midEntering = false;
        done = true;
      }
      // A height given by the script is applied on each frame of the slide; -1 stands for none and
      // leaves the place enterCommand() worked out from the floor.
      if (midYRaw != -1) midSprite->y = Conventions::toInt(midPlaceY(midYRaw));
      break;
    case WaitTarget::MID_ENTER_FADE:
      if (midSprite->alpha < 1) midSprite->x = midTargetX;
      if (fadedIn(midSprite, midFadeVelocity)) {
        midEntering = false;
        done = true;
      }
      break;
    case WaitTarget::MID_EXIT:
      if (midFromLeft ? midSprite->x <= -midSprite->get_width() : midSprite->x >= SCREEN_WIDTH) {
        stop(midSprite);
        resetPortrait(midSprite, midSpriteLight, false);
        done = true;
      }
      break;
    case WaitTarget::MID_EXIT_FADE:
      if (fadedOut(midSprite, midFadeVelocity)) {
        resetPortrait(midSprite, midSpriteLight, false);
        done = true;
      }
      break;
    case WaitTarget::RIGHT_ENTER: {
      // The rest position depends on the picture's width: on a stage of 1366, a portrait 400 wide
      // with an offset of -16 rests at 950.
      const double rest = SCREEN_WIDTH - rightSprite->get_width() + offset_right.x;
      if (rightSprite->x <= rest) {
        rightSprite->x = rest;
        stop(rightSprite);
        rightEntering = false;
        done = true;
      }
      break;
    }
    case WaitTarget::RIGHT_ENTER_FADE:
      if (fadedIn(rightSprite, rightFadeVelocity)) {
        rightEntering = false;
        done = true;
      }
      break;
    case WaitTarget::RIGHT_EXIT:
      if (rightSprite->x >= SCREEN_WIDTH) {
        stop(rightSprite);
        resetPortrait(rightSprite, rightSpriteLight, true);
        done = true;
      }
      break;
    case WaitTarget::RIGHT_EXIT_FADE:
      if (fadedOut(rightSprite, rightFadeVelocity)) {
        resetPortrait(rightSprite, rightSpriteLight, true);
        done = true;
      }
      break;
    case WaitTarget::BOTH_EXIT: {
      // A side with nobody on it counts as out straight away: a portrait that has been reset
      // stands at -10 with a width of 1, and -10 is less than -1. The velocity test limits the
      // reset to a side that was really sliding.
      if (_leftOut || leftSprite->x <= -leftSprite->get_width()) {
        if (!_leftOut && leftSprite->velocity->x != 0) {
          stop(leftSprite);
          resetPortrait(leftSprite, leftSpriteLight, true);
        }
        _leftOut = true;
      }
      if (_rightOut || rightSprite->x >= SCREEN_WIDTH) {
        if (!_rightOut && rightSprite->velocity->x != 0) {
          stop(rightSprite);
          resetPortrait(rightSprite, rightSpriteLight, true);
        }
        _rightOut = true;
      }
      // The command is done when both sides are out, in whichever order they leave. nextCommand()
      // clears the two flags before the next command, or a later exit would end at once.
      done = _leftOut && _rightOut;
      break;
    }
    case WaitTarget::BOTH_EXIT_FADE: {
      const auto side = [&](bool& out, const Ref<KtSprite>& s, const Ref<KtSprite>& light,
                            double& velocity) {
        if (out) return;
        if (s->alpha > 0) {
          fadeStep(s, velocity);
          return;
        }
        // The velocity doubles as the sign that the reset is still to be done; it is zeroed so
        // that this happens once for a side. The portrait is made opaque again for its next
        // entrance.
        if (velocity != 0) {
          velocity = 0;
          s->set_alpha(1);
          resetPortrait(s, light, true);
        }
        out = true;
      };
      side(_leftOut, leftSprite, leftSpriteLight, leftFadeVelocity);
      side(_rightOut, rightSprite, rightSpriteLight, rightFadeVelocity);
      done = _leftOut && _rightOut;
      break;
    }
    default:
      break;
  }
  // Lights follow their portraits also in the frame their command completes.
  const std::tuple<const Ref<KtSprite>&, const Ref<KtSprite>&, double> lights[] = {
      {leftSpriteLight, leftSprite, leftSpriteLight_maxAlpha},
      {rightSpriteLight, rightSprite, rightSpriteLight_maxAlpha},
      {midSpriteLight, midSprite, midSpriteLight_maxAlpha}};
  // A light follows the place and the opacity of its portrait, up to the cap read by bakeLight().
  // With a cap of 0.7, a portrait at 0.4 has its light at 0.4, and an opaque one at 0.7.
  for (const auto& [light, portrait, cap] : lights) {
    if (!light || !portrait || !light->visible) continue;
    light->x = portrait->x;
    light->y = portrait->y;
    // Set once: the portrait's alpha and then the cap would repaint the light every frame.
    light->set_alpha(std::min(portrait->alpha, cap));
  }
  // Comes last on purpose: it may run several further commands, which load other pictures into
  // these sprites and set a new waitTarget.
  if (done) commandComplete();
}

// Scales a sprite from its picture's own size, either by a factor or, when `height` is above 0, to
// that height: 800 by 600 brought to 768 has the factor 1.28 and becomes 1024 by 768. A factor of
// 0 or less without a height leaves the picture's own size.
void State_Cutscene::scalifySprite(const Ref<KtSprite>& sprite, double scale, double height) {
  if (!sprite || !sprite->get_pixels()) return;
  double w = sprite->get_pixels()->width(), h = sprite->get_pixels()->height();
  // No height to divide by: the sprite keeps its size.
  if (height > 0 && h <= 0) return;
  if (height > 0) scale = height / h;
  if (scale > 0) {
    w = std::trunc(w * scale);
    h = std::trunc(h * scale);
  }
  // A background scaled to the screen's height that ends less than a pixel short of the
  // screen's right edge (a fractional unit: 1067 pixels at 768 / 600 truncated to 1365 in 1366
  // columns) reaches it, where its last column stayed black.
  const double right = bkgX() + w;
  // Tested just for calls with a height, so portraits and layers, which are scaled by a factor,
  // keep their proportions.
  if (height > 0 && right < SCREEN_WIDTH && right + 1 >= SCREEN_WIDTH) w = SCREEN_WIDTH - bkgX();
  sprite->set_antialiasing(true);
  if (scale > 0) sprite->scale->set(scale, scale);
  // The whole pixel size has the last word over the factor set above. updateHitbox() must follow,
  // as get_width() and get_height() are used for placing right after this call.
  sprite->setGraphicSize(static_cast<int32_t>(w), static_cast<int32_t>(h));
  sprite->updateHitbox();
}

// Empties a portrait after it has left, so that its old picture is not kept or shown again, and
// hides its light. `move` also parks it at -10, -10; the middle portrait is reset without it.
void State_Cutscene::resetPortrait(const Ref<KtSprite>& sprite, const Ref<KtSprite>& light,
                                   bool move) {
  if (move) {
    sprite->x = -10;
    sprite->y = -10;
  }
  sprite->makeGraphic(1, 1, 0xFFFFFFFFu);
  if (light) light->set_visible(false);
}

// --- image lookup ---

std::string State_Cutscene::imgAlias(const std::string& name) const {
  return aliasIn(aliases ? &aliases->images : nullptr, name);
}

std::string State_Cutscene::lightAlias(const std::string& name) const {
  return aliasIn(aliases ? &aliases->lights : nullptr, name);
}

// Finds the picture to load for a name. In HD mode "hero" is looked up as "hero_hd" first; that
// inner call has `fallback` off, so a miss returns none and the plain name gets its turn. If that
// is missing too, the result is "image_not_found" in the same folder, so a caller with `fallback`
// on gets something to show.
kite::system::KtGraphicAsset State_Cutscene::getCutsceneImage(const std::string& folder,
                                                              const std::string& name,
                                                              const std::string& extension,
                                                              bool fallback) {
  if (!vellum::core::PathCheck::staysBelow(name) || !vellum::core::PathCheck::staysBelow(extension))
    throw leavesItsFolder(sceneId, "image name", name);
  if (fallback && OmniData::OMNI && OmniData::OMNI->isCutsceneModeHD()) {
    auto hd = getCutsceneImage(folder, name + "_hd", extension, false);
    if (!hd.isNone()) return hd;
  }
  const PictureSpot spot = pictureSpot(folder, name, extension, aliases.get(),
                                         USING_WIDE_SCREEN, DIR_CHARS_LIGHT);
  const std::string& dir = spot.dir;
  std::string path = spot.path;
  // A talking portrait is replaced by the frame the mouth index gives for its path. This comes
  // before the cache lookup, which therefore asks for the final key.
  if (spot.talk) path = mouthIndex ? mouthIndex->getTalkFrame(path) : path;
  auto cached = cachedGraphic(path);
  // A picture in the cache counts as found even when no file of that name exists. Where both are
  // there, the cached one is returned, which avoids reading the file again.
  if (!imageFile(path) && !cached)
    return fallback ? kite::system::KtGraphicAsset(dir + "image_not_found." + extension)
                    : kite::system::KtGraphicAsset();
  if (cached) return cached;
  return path;
}

// Turns a name into a folder and a file path without touching the disk. The alias table, the
// aspect and the light folder are passed in, so picturesAhead() can call it before the members are
// set.
State_Cutscene::PictureSpot State_Cutscene::pictureSpot(const std::string& folder,
                                                        const std::string& name,
                                                        const std::string& extension,
                                                        const CutsceneAliases* table,
                                                        bool wide,
                                                        const std::string& lightsDir) const {
  PictureSpot spot;
  spot.dir = wide && folder == DIR_BACKGROUNDS ? DIR_BACKGROUNDS_WIDE : folder;
  spot.path = spot.dir + aliasIn(table ? &table->images : nullptr, name) + "." + extension;
  // In the foreground and light folders "_talk" is part of the file name and stays. Elsewhere it
  // is a mark: "hero_talk" becomes the path of "hero.png" with `talk` set, and the caller looks
  // for the mouth.
  if (spot.dir != DIR_FOREGROUNDS && spot.dir != lightsDir &&
      spot.path.find("_talk") != std::string::npos) {
    strip(spot.path, "_talk");
    spot.talk = true;
  }
  return spot;
}

// Tests the exact name: no alias, no HD variant and no cache, in contrast to getCutsceneImage().
bool State_Cutscene::existsCSImage(const std::string& folder, const std::string& name,
                                   const std::string& extension) const {
  return imageFile(folder + name + "." + extension);
}

void State_Cutscene::changeKey(const std::optional<std::string>& oldKey,
                               const std::optional<std::string>& newKey) {
  // A key spelled "null" is treated like a missing one, so a graphic is not filed under that word.
  if (!oldKey || !newKey || *oldKey == "null" || *newKey == "null" || !KtG::bitmap) return;
  auto& cache = *KtG::bitmap->_cache;
  const auto found = cache.find(*oldKey);
  if (found == cache.end() || !found->second) return;
  // The graphic keeps its own key: only where the cache files it changes.
  const Ref<kite::graphics::KtGraphic> graphic = found->second;
  // `graphic` holds its own reference, so the picture outlives the removal from the cache. Erasing
  // first also makes equal keys work: the entry is taken out and put back.
  cache.erase(found);
  cache[*newKey] = graphic;
}

// Files the sprite's graphic under the path that its aliased name would have, so that a later
// lookup by that path finds it.
void State_Cutscene::fixStoredKey(const Ref<KtSprite>& sprite, const std::string& folder,
                                  const std::string& name, const std::string& extension) {
  if (!sprite || !sprite->get_graphic()) return;
  changeKey(sprite->get_graphic()->key, folder + imgAlias(name) + "." + extension);
}

// Loads a source if it can be loaded and says whether it did. On false the sprite keeps the
// picture it had, so callers either hide it or go on with the old one.
bool State_Cutscene::loadSource(const Ref<KtSprite>& sprite,
                                const kite::system::KtGraphicAsset& source) {
  if (!sprite || source.isNone()) return false;
  if (const std::string* id = source.assetId()) {
    if (!imageFile(*id) && !cachedGraphic(*id)) return false;
    // The cached graphic is preferred, as it may stand under this key without there being a file
    // of that name.
    if (auto graphic = cachedGraphic(*id)) {
      sprite->loadGraphic(graphic);
      return true;
    }
  }
  sprite->loadGraphic(source);
  return true;
}

// The layout's buttons report here with their name as the first parameter. Other events, and a
// click without parameters, are ignored.
void State_Cutscene::getEvent(const std::string& name, const Sender&, const Dynamic&,
                              const Params& params) {
  if (name != "click_button" || !params || params->empty()) return;
  const std::string which = params->at(0).toString();
  if (which == "back") onBack();
  else if (which == "skip") onSkip();
  else if (which == "next") onNext();
}

// The back key does what the visible buttons offer: it steps back if Back is shown and otherwise
// skips the scene. On the first text Back is hidden, so there the key skips. While a sub-state is
// open the key is left to that.
void State_Cutscene::onHotKey(const std::string& name, int32_t value, int32_t kind) {
  VEXILState::onHotKey(name, value, kind);
  if (kind != 2 || name != "back" || subState || _ended || get_destroyed()) return;
  if (btn_back && btn_back->visible)
    onBack();
  else if (btn_skip && btn_skip->visible)
    onSkip();
}

// Just leaves a note for update(). It takes effect while the scene waits for a click;
// waitForClick() clears it, so a press during a slide is forgotten. Clearing back_click also turns
// round an undo that is still sliding.
void State_Cutscene::onNext() {
  next_click = true;
  back_click = false;
}

void State_Cutscene::onBack() {
  // Refused during an undo already under way and at or before the first text, since there is
  // nothing earlier to show.
  if (back_click || isUndoing || firstLine >= commandNum || _ended) return;
  next_click = false;
  back_click = true;
  // Ends whatever was being waited for, a slide included, and completes the command at once.
  // completeStep() then sees back_click and goes into undo() instead of forwards.
  waitTarget = WaitTarget::NONE;
  commandComplete();
}

void State_Cutscene::onSkip() { sceneEnd(); }

void State_Cutscene::undo() {
  // Entries that are empty or whose inverse completes at once are taken here one after
  // another, not by recursion, so a long run of them cannot exhaust the stack.
  while (!_ended && !get_destroyed()) {
    // The top entry belongs to the command being shown. With fewer than two entries there is no
    // earlier command to return to, so the scene waits where it is.
    if (undoStack.size() < 2) {
      waitForClick();
      return;
    }
    // One step back. Waiting on command 3 with four entries, commandNum becomes 2, the entry of
    // command 3 is taken off and played, and command 2 is then shown again or, if it is not a
    // text, undone in the next round.
    --commandNum;
    if (btn_back) btn_back->set_visible(commandNum > 0 && commandNum > firstLine);
    UndoEntry entry = std::move(undoStack.back());
    undoStack.pop_back();
    if (!entry.empty()) {
      // Tells completeStep() that a slide ending now belongs to an inverse. The rest of the entry
      // is kept in a member because the work may be broken off here and taken up some frames
      // later.
      isUndoing = true;
      _undoRest = std::move(entry);
      if (!runUndoRest()) return;
    }
    if (!endUndoStep()) return;
  }
}

// Plays the inverses one at a time; false means one of them is still moving or the scene is over.
// The undoing of an exit on both sides holds two entrances, so a second may still be waiting.
bool State_Cutscene::runUndoRest() {
  while (!_undoRest.empty()) {
    const Ref<Command> inverse = _undoRest.front();
    // Taken off before it runs, so that finishUndo() goes on with the one after it and does not
    // play it twice.
    _undoRest.erase(_undoRest.begin());
    execCommand(inverse);
    // A slide or fade: the frame update completes it and calls finishUndo.
    if (_ended || waitTarget != WaitTarget::NONE) return false;
  }
  return true;
}

// After an entry has been played, decides whether to stop here or go further back; true means
// further. Texts and click waits are stops, so Back moves from text to text and passes the
// portraits' moves in between.
bool State_Cutscene::endUndoStep() {
  isUndoing = false;
  if (commandNum < 0 || commandNum >= commandCount()) return false;
  const Ref<Command> current = (*commands)[static_cast<size_t>(commandNum)];
  const std::string& name = current->name;
  if (name == "narration" || name == "line" || name == "wait_for_click") {
    // Shown again; its own entry, made when it first ran, stays on top.
    execCommand(current);
    // A command that waits has cleared back_click through waitForClick(), and that ends the undo.
    // A narration with dontWait does not wait, so the way back goes on past it.
    if (_ended || !back_click || waitTarget != WaitTarget::NONE) return false;
  }
  waitTarget = WaitTarget::NONE;
  // back_click is still set unless Next was pressed while an inverse was sliding. In that case the
  // scene turns round and runs forwards from here.
  if (back_click) return true;
  commandComplete();
  return false;
}

// Called when the slide or fade of an inverse has ended: it plays what is left of the entry and
// then, if no stop was reached, carries on backwards.
void State_Cutscene::finishUndo() {
  if (!runUndoRest()) return;
  if (endUndoStep()) undo();
}

void State_Cutscene::sceneEnd() {
  if (_ended) return;
  // Set first, so that the scene ends once even if something below leads back here, and the loops
  // and update() stop at their next check.
  _ended = true;
  try {
    // The scene is marked as watched before the save, so that the saved game already knows it.
    // Leaving the screen comes after both.
    if (auto progress = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr)
      progress->watchedCutscene(sceneId.value_or(std::string()));
    Main::saveGame();
    finishScene();
  } catch (const Error& e) {
    Main::handleError(e, "");
  }
}

// Tells the application which kind of scene has ended, with the code that init() read from the id.
// An ordinary scene passes empty texts.
void State_Cutscene::finishScene() {
  try {
    if (isEnding)
      Main::endCutscene("ending", ending_str, ending_str2);
    else if (isGameOver)
      Main::endCutscene("gameover", ending_str, std::nullopt);
    else
      Main::endCutscene("", "", std::nullopt);
  } catch (const Error& e) {
    Main::handleError(e, "");
  }
}

// --- handlers of the later commands ---

void State_Cutscene::setOffsetCommand(const std::optional<std::string>& side, double x, double y) {
  // Offsets exist for the left and right portraits; another side is ignored and the command just
  // completes. The values are stored in pixels and read by the next entrance.
  vellum::geom::Point* offset = side == std::optional<std::string>(LEFT)    ? &offset_left
                                : side == std::optional<std::string>(RIGHT) ? &offset_right
                                                                            : nullptr;
  if (!offset) return;
  // At most a screen each way from the portrait's own place.
  offset->x = withinReach(x * SCALE_X, -SCREEN_WIDTH, SCREEN_WIDTH);
  offset->y = withinReach(y * SCALE_Y, -SCREEN_HEIGHT, SCREEN_HEIGHT);
}

// Translates a blend name into a mode the renderer can draw. An empty name means normal, and modes
// without a place in the renderer fall back to it.
vellum::display::BlendMode State_Cutscene::portraitBlend(const std::string& name) {
  using vellum::display::BlendMode;
  const BlendMode mode = UU::getBlendMode(name.empty() ? std::optional<std::string>("normal")
                                                       : std::optional<std::string>(name));
  // The renderer's blend bits have no place for these: they would draw as "normal" anyway, so
  // they are "normal" here too and a scene's author learns of it once.
  if (mode == BlendMode::Normal ||
      kite::graphics::tile::KtDrawBaseItem::blendToInt(mode) != vellum::display::Tilesheet::TILE_BLEND_NORMAL)
    return mode;
  // Modes already reported are remembered, so a scene that uses one on twenty portraits writes a
  // single trace line.
  if (std::find(_tracedBlends.begin(), _tracedBlends.end(), mode) == _tracedBlends.end()) {
    _tracedBlends.push_back(mode);
    vellum::core::Trace::trace(scriptsFile() + ": scene \"" + sceneId.value_or("") + "\": the blend \"" +
                               vellum::core::Enum<BlendMode>::toString(mode) +
                               "\" draws as normal");
  }
  return BlendMode::Normal;
}

// The width a 4:3 window of this height would have: 1024 at 768 rows.
double State_Cutscene::getFourByThreeWidth() const { return SCREEN_HEIGHT * 1.3333333333333333; }

// What the stage has beyond 4:3: 1366 - 1024 = 342 at 1366 by 768. It is 0 on a 4:3 stage and
// below 0 on a narrower one.
double State_Cutscene::getWidescreenWidthExtra() const {
  return SCREEN_WIDTH - getFourByThreeWidth();
}

// midX counts from the left of a 4:3 area centred on the stage, so it scales with the height, and
// half the extra width is added. With SCALE_Y 1.28 on 1366 by 768, a midX of 100 gives 128 + 171 =
// 299. The side adds the offset set for it.
double State_Cutscene::getMidTargetX(const std::optional<std::string>& side, double midX) const {
  const double offset = side == std::optional<std::string>(LEFT)    ? offset_left.x
                        : side == std::optional<std::string>(RIGHT) ? offset_right.x
                                                                    : 0;
  return std::trunc(withinReach(midX * SCALE_Y + 0.5 * getWidescreenWidthExtra() + offset,
                                -SCREEN_WIDTH, 2.0 * SCREEN_WIDTH));
}

// Kept within a screen above the stage and a screen below it. Callers test for -1, meaning no
// height given, before they come here.
double State_Cutscene::midPlaceY(double midY) const {
  return withinReach(midY * SCALE_Y, -SCREEN_HEIGHT, 2.0 * SCREEN_HEIGHT);
}

namespace {

// Covers "mid" alone and forms with a direction after it, such as "mid_a".
bool isMid(const std::optional<std::string>& side) {
  return side && side->compare(0, 3, "mid") == 0;
}

// The part after the first "_", or none when there is no "_".
std::optional<std::string> sidePart(const std::string& side) {
  // "mid_a_b" gives "a", "mid_" gives an empty text and "mid" gives none. enterCommand() tells the
  // last two apart: an empty part means left, none means no direction.
  const size_t at = side.find('_');
  if (at == std::string::npos) return std::nullopt;
  const size_t next = side.find('_', at + 1);
  return side.substr(at + 1, next == std::string::npos ? next : next - at - 1);
}

}  // namespace

void State_Cutscene::bakeLight(const std::string& imageName, const Ref<KtSprite>& portrait,
                               const std::string& light, const std::optional<std::string>&) {
  // The light has its own alias table, so a light picture can serve several portraits or carry
  // another name than the portrait.
  std::string image = lightAlias(imageName);
  const size_t comma = light.find(',');
  const std::string name = light.substr(0, comma);
  double cap = 1;
  if (comma != std::string::npos) {
    const size_t next = light.find(',', comma + 1);
    // The second field is the greatest opacity: "glow,0.6" gives 0.6, and anything after another
    // comma is ignored. A missing field leaves 1, and one that is no number is turned into 1
    // below.
    const std::string part = light.substr(comma + 1, next == std::string::npos ? next : next - comma - 1);
    if (!part.empty()) cap = vellum::core::Num::parseFloat(part);
  }
  // Checked before any lookup, which would refuse it naming neither the scene nor its file.
  if (!vellum::core::PathCheck::staysBelow(name + "_" + image))
    throw leavesItsFolder(sceneId, "light picture", name + "_" + image);
  // If no light is drawn for the talking portrait, the one of the silent portrait is used; the two
  // have the same outline to cover.
  if (!existsCSImage(DIR_CHARS_LIGHT, name + "_" + image) && image.find("_talk") != std::string::npos)
    strip(image, "_talk");
  const auto picture = getCutsceneImage(DIR_CHARS_LIGHT, name + "_" + image);
  // References into the members, so that the loop can write the id and the cap of whichever
  // portrait it matches.
  struct Slot {
    const Ref<KtSprite>& portrait;
    const Ref<KtSprite>& overlay;
    std::string& id;
    double& cap;
  };
  const Slot slots[] = {{leftSprite, leftSpriteLight, leftSpriteLightId, leftSpriteLight_maxAlpha},
                        {rightSprite, rightSpriteLight, rightSpriteLightId, rightSpriteLight_maxAlpha},
                        {midSprite, midSpriteLight, midSpriteLightId, midSpriteLight_maxAlpha}};
  for (const auto& slot : slots) {
    if (!portrait || slot.portrait != portrait || !slot.overlay) continue;
    // The whole text is kept, strength included, because createUndo() passes it on as the "light"
    // of the entrance that brings the portrait back.
    slot.id = light;
    loadSource(slot.overlay, picture);
    // The same scale and mirroring as the portrait, or the light would not lie on it. The callers
    // therefore set the portrait's flip before they come here.
    scalifySprite(slot.overlay, CHAR_SCALE_VALUE);
    slot.overlay->set_blend(vellum::display::BlendMode::Multiply);
    slot.overlay->set_flipX(portrait->flipX);
    slot.overlay->set_visible(true);
    slot.cap = std::isnan(cap) ? 1 : cap;
    return;
  }
}

// Takes the speech bubble and its words off the screen. It also serves as the inverse of a line.
// The group is refreshed afterwards because it draws its members as one picture.
void State_Cutscene::clearLineCommand() {
  for (const auto& part : {Ref<KtSprite>(textBox), Ref<KtSprite>(textBox2), speech_arrow,
                           speech_arrow2, speech_bubble})
    if (part) part->set_visible(false);
  if (group_speech_bubble) group_speech_bubble->refresh();
}

std::string State_Cutscene::prepareText(const std::string& raw, bool lineBreaks) const {
  std::string out = raw;
  // Only "$" keys are looked up: plain script text is shown as written (the locale service
  // gives a text it has no table for back in capitals).
  if (!raw.empty() && raw[0] == '$' && raw.compare(0, 2, "$N") != 0 && OmniData::OMNI &&
      OmniData::OMNI->LOCALE_DATA)
    out = OmniData::OMNI->LOCALE_DATA->get(raw, std::string("cutscene"), true).value_or(raw);
  if (!lineBreaks) return out;
  // The search moves on by one, past the line break just put in: "a$Nb$Nc" becomes three lines.
  for (size_t at = 0; (at = out.find("$N", at)) != std::string::npos; ++at) out.replace(at, 2, "\n");
  return out;
}

// A leading "*" marks a text with hero name flags. The star is dropped even when no party is
// loaded, so it does not appear on the screen.
std::string State_Cutscene::heroNames(const std::string& raw) const {
  if (raw.empty() || raw[0] != '*') return raw;
  const std::string rest = raw.substr(1);
  const auto party = OmniData::OMNI ? OmniData::OMNI->party_data : nullptr;
  return party ? party->replaceHeroNameFlags(rest) : rest;
}

std::string State_Cutscene::speakerName(const std::string& raw) const {
  // Line breaks are left alone in names. A name that still starts with "$" after the locale lookup
  // is then tried against the party.
  std::string name = prepareText(raw, false);
  if (!name.empty() && name[0] == '$') {
    const auto party = OmniData::OMNI ? OmniData::OMNI->party_data : nullptr;
    if (party && name == "$MCG")
      name = party->_mcguffin ? party->_mcguffin->get_name() : name;
    else if (party)
      // A loaded party keeps its hero names in lower case: the speaker is a name, capitalised
      // as the heroes' flags are in the texts.
      name = UU::FU(party->getHeroNameFromAbrev(name));
  }
  return name;
}

// Turns raw script text into what the bubble shows, with its font and size. lineCommand() and
// layOutNextLine() both use it, so the text laid out ahead matches the one shown. The star is
// taken off before the underscore is looked for, so "*_text" is in italics.
State_Cutscene::Words State_Cutscene::lineWords(const std::string& raw, bool symbols) const {
  Words w;
  w.text = heroNames(prepareText(raw));
  w.italic = !w.text.empty() && w.text[0] == '_';
  if (w.italic) w.text.erase(0, 1);
  // The symbol font belongs to the first pass of the campaign.
  const bool playPlus = OmniData::OMNI && OmniData::OMNI->PLAY_PLUS;
  w.face = KtUI::font(symbols && !playPlus ? "glagolitsa" : "verdana");
  // The size is cut to a whole number before the font is asked: a SCALE_VALUE of 1.28 gives 20.48,
  // hence 20.
  w.size = KtUI::fontSize(w.face, static_cast<int32_t>(SCALE_VALUE * 16));
  return w;
}

void State_Cutscene::layOutNextLine() {
  // Remembers the command it last worked for, so the call made on each frame of a slide does its
  // work once.
  if (!commands || !textBox || !textBox2 || _laidOutAfter == commandNum) return;
  _laidOutAfter = commandNum;
  for (size_t i = static_cast<size_t>(std::max(0, commandNum + 1)); i < commands->size(); ++i) {
    const Ref<Command>& c = (*commands)[i];
    // Looks ahead for the next spoken line and gives up at a narration or a click wait, since the
    // player pauses there first.
    if (!c || c->name == "narration" || c->name == "wait_for_click") return;
    if (c->name != "line") continue;
    const Words body = lineWords(textOr(c->get("text"), ""), flag(c->get("symbols", "bool")));
    // A field that is not shown, made once and kept for later lines. Asking for the text width
    // makes it lay out its text; the returned number is not needed.
    if (!_aheadField) _aheadField = make<vellum::text::TextField>();
    vellum::text::TextField& field = *_aheadField;
    // The faces, sizes and styles the boxes will show them in: the glyphs are kept by those.
    const auto nameFormat = textBox->textField->get_defaultTextFormat();
    field.set_embedFonts(true);
    field.set_defaultTextFormat(nameFormat);
    field.set_text(speakerName(textOr(c->get("character"), "")));
    field.get_textWidth();
    auto wordsFormat = textBox2->textField->get_defaultTextFormat();
    wordsFormat->font = kite::text::KtText::formatFontName(body.face);
    wordsFormat->size = body.size;
    wordsFormat->italic = body.italic;
    field.set_defaultTextFormat(wordsFormat);
    field.set_text(body.text);
    field.get_textWidth();
    return;
  }
}

// A speech line: the bubble in its colour over the speaker's side, the name above the text,
// then a wait for the player. Script text is shown as plain text.
void State_Cutscene::lineCommand(const std::optional<std::string>& character,
                                 const std::optional<std::string>& said,
                                 const std::optional<std::string>& side, bool symbols,
                                 int32_t arrowOff, bool arrowAlt, double balloonOff,
                                 const std::string& bubbleColor, bool hideArrow,
                                 const std::string& arrowSide) {
  // Remembers the first command that shows text, the point before which Back does not go.
  // narrationCommand() does the same, and whichever comes first sets it.
  if (firstLine == -1) firstLine = commandNum;
  const Words body = lineWords(said.value_or(std::string()), symbols);
  std::string words = body.text;
  std::string name = speakerName(character.value_or(std::string()));
  const bool black = bubbleColor == "black";
  const char* colour = black ? "black" : "white";
  // Bubble picture and text colours are changed just when the colour differs from the last line's.
  // No colour is stored at the start, so the first line sets them.
  if (!speech_color || *speech_color != bubbleColor) {
    speech_color = bubbleColor;
    if (speech_bubble) {
      if (auto key = U::loadMonoScaledImage(
              U::gfx(black ? "speech_bubble_black" : "speech_bubble", "_hd", "ui", "cutscene"),
              SPEECH_SCALE))
        speech_bubble->loadGraphic(*key);
    }
    for (const auto& box : {textBox, textBox2})
      if (box) box->set_color(black ? 0xFFFFFFu : 0x000000u);
    for (const auto& arrow : {speech_arrow, speech_arrow2})
      if (arrow) arrow->animation->play(std::string(colour));
  }
  // An offset carries the bubble at most a screen away: further it is out of sight all the
  // same, and the bubble's picture, which spans arrow and bubble, would outgrow a bitmap.
  const double reach = SCREEN_WIDTH;
  // Clamped before it is made a whole number, so a huge offset in a script cannot overflow the
  // conversion.
  ARROW_OFF = Conventions::toInt(std::clamp(double(arrowOff) * SCALE_VALUE, -reach, reach));
  BUBBLE_OFF = std::trunc(std::clamp(balloonOff * SCALE_VALUE, -reach, reach));
  if (std::isnan(BUBBLE_OFF)) BUBBLE_OFF = 0;
  // Without the bubble's parts there is nothing to lay out; no wait is set, so the command
  // completes at once and the scene moves on.
  if (!textBox || !textBox2 || !speech_bubble || !speech_arrow || !speech_arrow2) return;
  const std::string place = commandPlace(sceneId, commandNum, "line");
  if (group_speech_bubble) group_speech_bubble->source = place;
  textBox->set_visible(true);
  textBox2->set_visible(true);
  for (const auto& box : {narrBox, narrBoxSub, narrBoxSubSub})
    if (box) box->set_visible(false);
  textBox2->setFormat(body.face, body.size, kite::util::KtColor(textBox2->color), true,
                      kite::text::KtTextAlign::CENTER, kite::text::KtTextBorderStyle::NONE);
  textBox2->set_italic(body.italic);

  const double W = SCREEN_WIDTH, bw = speech_bubble->get_width(), aw = speech_arrow->get_width();
  const double SBX = SPEECH_BUBBLE_X;
  speech_arrow->set_visible(!hideArrow);
  const std::string where = side.value_or(std::string());
  if (where == RIGHT) {
    // The arrow is drawn pointing right, and a scale of -1 mirrors it for the left side.
    speech_arrow->scale->set_x(1);
    group_speech_bubble->refresh();
    // A portrait of 450 design units or more is too tall for the bubble to pass over. On a wide
    // screen the bubble is moved beside it, overlapping a quarter of its width: 1366 - 700 - 0.75
    // × 400 = 366. Offsets move bubble and arrow to the left here and to the right in the branch
    // below.
    if (rightSprite->get_height() >= 450 * SCALE_Y) {
      speech_bubble->x = USING_WIDE_SCREEN ? W - bw - 0.75 * rightSprite->get_width() : SBX;
      speech_arrow->x = speech_bubble->x + bw - aw;
      speech_arrow->x -= ARROW_OFF;
      speech_bubble->x -= ARROW_OFF;
      speech_bubble->x -= BUBBLE_OFF;
    } else {
      speech_bubble->x = W - SBX - bw;
      speech_arrow->x = speech_bubble->x + bw - aw;
      // Over a lower portrait the bubble stays at the screen edge, and just the arrow moves in
      // towards the speaker, provided one is on the screen.
      if (rightSprite->visible && rightSprite->x < W) speech_arrow->x -= 0.75 * rightSprite->get_width();
      speech_arrow->x += ARROW_OFF;
      speech_bubble->x += ARROW_OFF;
      speech_bubble->x += BUBBLE_OFF;
    }
    speech_arrow->animation->play(std::string(colour));
    speech_align = RIGHT;
  } else if (where == LEFT) {
    speech_arrow->scale->set_x(-1);
    group_speech_bubble->refresh();
    if (leftSprite->get_height() >= 450 * SCALE_Y) {
      speech_bubble->x = 0.75 * leftSprite->get_width();
      // A bubble that would run past the right edge is pulled back so that a small margin of 2
      // design units remains.
      if (speech_bubble->x + bw > W - 10 * SCALE_X) speech_bubble->x = W - 2 * SCALE_X - bw;
      speech_arrow->x = speech_bubble->x + ARROW_OFF;
      speech_bubble->x += ARROW_OFF;
      speech_bubble->x += BUBBLE_OFF;
    } else {
      speech_bubble->x = SBX;
      // The arrow stands in from the bubble's left by the room a 4:3 window of this height
      // leaves beside the bubble: in a wider window the whole room would put it in the
      // bubble's middle, over no one.
      const double narrow = std::min(W, std::round(getFourByThreeWidth()));
      // The margin of 10 on an 800 wide design, cut to whole pixels: at 768 rows the 4:3 width is
      // 1024 and the margin 12, so the arrow stands 1024 - 24 - bw to the right of the bubble's
      // left edge.
      const double narrowMargin = std::trunc(narrow / 800 * 10);
      speech_arrow->x = SBX + (narrow - 2 * narrowMargin - bw) + ARROW_OFF;
      speech_bubble->x += ARROW_OFF;
      speech_bubble->x += BUBBLE_OFF;
    }
    speech_align = LEFT;
    speech_arrow->animation->play(std::string(colour));
  } else if (where == "center") {
    speech_align = "center";
    // The arrow takes its place from the centred bubble before BUBBLE_OFF is added, so that offset
    // moves the bubble and not the arrow.
    speech_bubble->x = (W - bw) / 2;
    speech_arrow->x = speech_bubble->x + (bw - aw) / 2 + ARROW_OFF;
    speech_bubble->x += BUBBLE_OFF;
    speech_arrow->animation->play(std::string(colour) + "_center");
  } else {
    // An empty speech_align is what exitCommand() looks at: after a line without a known side, a
    // portrait can leave while the bubble stays up.
    speech_align = where == "none" ? "center" : "";
    speech_bubble->x = (W - bw) / 2;
  }
  // Overrides the arrow's direction after the side has placed it. The position stays; just the
  // frame and the mirroring change.
  if (!arrowSide.empty()) {
    speech_arrow->animation->play(std::string(colour));
    if (arrowSide == LEFT) speech_arrow->scale->set_x(-1);
    else if (arrowSide == RIGHT) speech_arrow->scale->set_x(1);
    else {
      speech_arrow->animation->play(std::string(colour) + "_center");
      speech_arrow->scale->set_x(1);
    }
  }
  group_speech_bubble->refresh();
  if (btn_next) btn_next->set_visible(true);
  speech_bubble->set_visible(true);
  group_speech_bubble->set_visible(true);
  // set_visible on the group shows every member: the arrows keep their own choice.
  speech_arrow->set_visible(!hideArrow);
  speech_arrow2->set_visible(false);
  // The insets are the 600-row bubble's, scaled with it: in pixels the name stood 3 pixels
  // inside the bubble's edge at 1,080 rows where it stands 6 at 600.
  textBox->x = speech_bubble->x + std::trunc(TEXT_TITLE_OFF * SCALE_VALUE);
  textBox2->x = speech_bubble->x + std::trunc(TEXT_BODY_OFF * SCALE_VALUE);
  showText(*textBox, name, place);
  // The line break in front keeps the first row free for the speaker's name, which is in the other
  // box.
  showText(*textBox2, "\n" + words, place);
  waitForClick();
  textBox->set_alignment(kite::text::KtTextAlign::LEFT);
  textBox2->set_alignment(kite::text::KtTextAlign::LEFT);
  if (arrowAlt && speech_arrow->visible) {
    speech_arrow2->scale->set_x(speech_arrow->scale->x);
    speech_arrow2->x = speech_arrow->x;
    speech_arrow2->y = speech_arrow->y;
    speech_arrow2->set_visible(true);
    speech_arrow->set_visible(false);
  }
  // Done last, when the places and the visible members are final, because the group's picture is
  // built from what its members show at this moment.
  group_speech_bubble->refresh();
  group_speech_bubble->composite(group_speech_bubble->alpha);
}

// A narration card: up to three centred texts over a colour or a background, portraits moved
// off, then a wait unless `dontWait`.
void State_Cutscene::narrationCommand(const std::optional<std::string>& title, int32_t, uint32_t bkg,
                                      const std::optional<std::string>& image, bool dontWait,
                                      const std::string& subText, const std::string& subSubText,
                                      bool smallFont) {
  if (firstLine == -1) firstLine = commandNum;
  // Keys are looked up first and hero names replaced further down, in the same order as for spoken
  // lines.
  std::string texts[3] = {title.value_or(std::string()), subText, subSubText};
  for (auto& t : texts)
    if (!t.empty()) t = prepareText(t);
  const struct {
    Ref<KtText> box;
    const char* face;
    double size, small;
  } boxes[] = {{narrBox, "moolboran", 50, 40}, {narrBoxSub, "myriadpro", 30, 25},
               {narrBoxSubSub, "moolboran", 30, 25}};
  if (narrBox) narrBox->set_visible(true);
  for (size_t i = 0; i < 3; ++i) {
    const auto& b = boxes[i];
    if (!b.box) continue;
    if (i > 0) b.box->set_visible(false);
    const std::string file = KtUI::font(b.face);
    // Cut to whole sizes, the smaller set with `small_font`: at a SCALE_VALUE of 1.28 the title
    // asks for 64 or 51.
    b.box->setFormat(file, KtUI::fontSize(file, static_cast<int32_t>(SCALE_VALUE * (smallFont ? b.small : b.size))),
                     kite::util::KtColor(0xFFFFFFFFu), true, kite::text::KtTextAlign::CENTER,
                     kite::text::KtTextBorderStyle::NONE);
  }
  // Portraits go out of sight without a slide, and their sideways speed is zeroed so that none
  // drifts back in. They keep their pictures.
  for (const auto& p : {leftSprite, midSprite, rightSprite}) {
    if (!p) continue;
    p->x = p == rightSprite ? SCREEN_WIDTH + p->get_width() : -p->get_width();
    p->velocity->set_x(0);
  }
  for (const auto& layer : {midgroundSprite, foregroundLSprite, foregroundRSprite})
    if (layer) layer->set_visible(false);
  for (size_t i = 0; i < 3; ++i) {
    texts[i] = heroNames(texts[i]);
    if (!boxes[i].box) continue;
    // Boxes without text are hidden. A narration with no text therefore shows just its background,
    // which is how the inverse of a narration works.
    boxes[i].box->set_visible(!texts[i].empty());
    if (!texts[i].empty())
      showText(*boxes[i].box, texts[i], commandPlace(sceneId, commandNum, "narration"));
  }
  if (KtG::camera) KtG::camera->bgColor = bkg | 0xFF000000u;
  if (backgroundSprite) {
    if (image && !image->empty() &&
        loadSource(backgroundSprite, UU::getBkgImage(*image, USING_WIDE_SCREEN))) {
      scalifySprite(backgroundSprite, -1, SCREEN_HEIGHT);
      backgroundSprite->set_visible(true);
    } else {
      backgroundSprite->set_visible(false);
    }
  }
  if (btn_next) btn_next->set_visible(true);
  // With `dontWait` no target is set and the next command follows at once. The entry made by
  // createUndo() uses this to put the old background back without stopping.
  if (!dontWait) waitForClick();
}

void State_Cutscene::soundCommand(const std::optional<std::string>& id) {
  if (SoundManager::GAME && id) SoundManager::GAME->playSFX(*id, false);
}

void State_Cutscene::musicCommand(const std::optional<std::string>& id) {
  const auto& sound = SoundManager::GAME;
  if (!sound) return;
  // An undo entry made while no music was current has no id and ends up here, which brings the
  // silence back.
  if (!id || id->empty() || *id == "silence" || *id == "none") {
    sound->stopMusic();
    return;
  }
  // The manager keeps a music that is already the current one playing.
  sound->prepareMusic(*id, true);
  sound->playMusic();
}
namespace {

void hideBubble(const std::initializer_list<Ref<KtSprite>>& parts) {
  for (const auto& part : parts)
    if (part) part->set_visible(false);
}

}  // namespace

// Brings a portrait in. `instant` puts it in place and completes at once; `fade` makes it clear at
// its place and waits for its opacity; otherwise it starts outside and slides. `instant` wins when
// both are given. The bubble is hidden in each case, as its speaker may be about to change.
void State_Cutscene::enterCommand(const std::optional<std::string>& image,
                                  const std::optional<std::string>& side, bool instant, bool fade,
                                  const std::string& blend, const std::string& light, double midY,
                                  double midX) {
  hideBubble({group_speech_bubble, speech_arrow, speech_arrow2, speech_bubble, textBox, textBox2});
  const std::string name = image.value_or(std::string());
  const auto load = [&](const Ref<KtSprite>& portrait, const Ref<KtSprite>& overlay,
                        const std::optional<std::string>& lightSide) {
    if (!name.empty()) {
      // Load, scale, then place: the callers below work out positions from the width and height
      // that this leaves behind.
      loadSource(portrait, getCutsceneImage(DIR_CHARS, name));
      scalifySprite(portrait, CHAR_SCALE_VALUE);
      portrait->updateHitbox();
    } else {
      // No picture: a plain white stand-in of the design's portrait size.
      portrait->makeGraphic(300, 400, 0xFFFFFFFFu);
      portrait->scale->set(1, 1);
      portrait->updateHitbox();
    }
    portrait->set_blend(portraitBlend(blend));
    if (!light.empty())
      bakeLight(name, portrait, light, lightSide);
    else if (overlay)
      overlay->set_visible(false);
  };
  // The portraits stand on the upper edge of the button band or, in a layout without it, on the
  // bottom of the stage.
  const double floor = ui_chrome ? ui_chrome->y : SCREEN_HEIGHT;
  if (side == std::optional<std::string>(LEFT) || side == std::optional<std::string>(RIGHT)) {
    const bool left = *side == LEFT;
    const Ref<KtSprite>& portrait = left ? leftSprite : rightSprite;
    // Portraits on the right are mirrored. This comes before load(), because the light copies the
    // flip.
    portrait->set_flipX(!left);
    load(portrait, left ? leftSpriteLight : rightSpriteLight, side);
    portrait->y = floor - portrait->get_height();
    const double rest = left ? offset_left.x : SCREEN_WIDTH - portrait->get_width() + offset_right.x;
    if (instant) {
      portrait->x = rest;
    } else if (fade) {
      portrait->x = rest;
      // Set to clear and given a velocity of 2, so update() has it opaque after half a second.
      portrait->set_alpha(0);
      (left ? leftFadeVelocity : rightFadeVelocity) = 2;
      waitTarget = left ? WaitTarget::LEFT_ENTER_FADE : WaitTarget::RIGHT_ENTER_FADE;
      (left ? leftEntering : rightEntering) = true;
    } else {
      // Starts just outside its own edge, so the whole slide is seen and the speed points inwards.
      portrait->x = left ? -portrait->get_width() : SCREEN_WIDTH;
      portrait->velocity->set(left ? slideSpeed : -slideSpeed, 0);
      waitTarget = left ? WaitTarget::LEFT_ENTER : WaitTarget::RIGHT_ENTER;
      (left ? leftEntering : rightEntering) = true;
    }
  } else if (isMid(side)) {
    const auto part = sidePart(*side);
    // "mid_" means left and "mid" no direction. With no direction the portrait takes no side
    // offset and comes in from the right.
    midTargetSide = part ? (part->empty() ? std::string(LEFT) : *part) : std::string();
    load(midSprite, midSpriteLight, midTargetSide);
    midYRaw = midY;
    midXRaw = midX;
    // With no height given, the portrait stands 25 design units above the floor.
    midSprite->y = midY != -1 ? midPlaceY(midY) : floor - midSprite->get_height() - 25 * SCALE_Y;
    const bool fromLeft = midTargetSide == LEFT;
    midTargetX = getMidTargetX(midTargetSide, midX);
    if (instant) {
      midSprite->x = midTargetX;
    } else if (fade) {
      midSprite->x = midTargetX;
      midSprite->set_alpha(0);
      midFadeVelocity = 2;
      waitTarget = WaitTarget::MID_ENTER_FADE;
      midEntering = true;
    } else {
      // From the right it starts a full width beyond the edge, so it appears a moment later than a
      // portrait from the left.
      midSprite->x = fromLeft ? -midSprite->get_width() : SCREEN_WIDTH + midSprite->get_width();
      midSprite->velocity->set_x(fromLeft ? slideSpeed : -slideSpeed);
      waitTarget = WaitTarget::MID_ENTER;
      midEntering = true;
    }
  }
}

void State_Cutscene::exitCommand(const std::optional<std::string>& side, bool instant, bool fade,
                                 const std::string& blend, double midY, double midX) {
  midYRaw = midY;
  midXRaw = midX;
  // The bubble is left alone if the last line had no known side; see how lineCommand() sets
  // speech_align.
  if (!speech_align.empty())
    hideBubble({group_speech_bubble, speech_arrow, speech_arrow2, speech_bubble, textBox, textBox2});
  const auto setBlend = [&](const Ref<KtSprite>& portrait) {
    if (!blend.empty()) portrait->set_blend(portraitBlend(blend));
  };
  if (side == std::optional<std::string>(LEFT)) {
    // An instant exit just moves the portrait outside; picture and size stay until the next
    // entrance replaces them. The timed exits are reset by update() instead.
    if (instant) leftSprite->x = -leftSprite->get_width();
    else if (fade) {
      leftFadeVelocity = -2;
      waitTarget = WaitTarget::LEFT_EXIT_FADE;
    } else {
      leftSprite->velocity->set_x(-slideSpeed);
      waitTarget = WaitTarget::LEFT_EXIT;
    }
    setBlend(leftSprite);
  } else if (side == std::optional<std::string>(RIGHT)) {
    if (instant) {
      if (btn_next) btn_next->set_visible(true);
      rightSprite->x = SCREEN_WIDTH + rightSprite->get_width();
    } else if (fade) {
      rightFadeVelocity = -2;
      waitTarget = WaitTarget::RIGHT_EXIT_FADE;
    } else {
      rightSprite->velocity->set_x(slideSpeed);
      waitTarget = WaitTarget::RIGHT_EXIT;
    }
    setBlend(rightSprite);
  } else if (side == std::optional<std::string>("both")) {
    if (instant) {
      leftSprite->x = -leftSprite->get_width();
      rightSprite->x = SCREEN_WIDTH + rightSprite->get_width();
      if (btn_next) btn_next->set_visible(true);
    } else if (fade) {
      leftFadeVelocity = rightFadeVelocity = -2;
      waitTarget = WaitTarget::BOTH_EXIT_FADE;
    } else {
      leftSprite->velocity->set_x(-slideSpeed);
      rightSprite->velocity->set_x(slideSpeed);
      waitTarget = WaitTarget::BOTH_EXIT;
    }
    setBlend(leftSprite);
    setBlend(rightSprite);
    // The texts are emptied as well as the bubble hidden, since with both speakers gone no words
    // should remain.
    for (const auto& box : {textBox, textBox2})
      if (box) box->set_text(std::string());
    hideBubble({speech_arrow, speech_arrow2, speech_bubble});
  } else if (isMid(side)) {
    // An exit that names no direction leaves by the side stored at the last entrance or exit that
    // named one.
    if (const auto part = sidePart(*side)) midTargetSide = *part;
    if (midY != -1) midSprite->y = midPlaceY(midY);
    const bool toLeft = midTargetSide == LEFT;
    if (instant) {
      if (btn_next) btn_next->set_visible(true);
      midSprite->x = toLeft ? -midSprite->get_width() : SCREEN_WIDTH + midSprite->get_width();
    } else if (fade) {
      midFadeVelocity = -2;
      waitTarget = WaitTarget::MID_EXIT_FADE;
    } else {
      midSprite->velocity->set_x(toLeft ? -slideSpeed : slideSpeed);
      waitTarget = WaitTarget::MID_EXIT;
    }
    setBlend(midSprite);
  }
  // The bubble's parts may have been hidden above, so the shared picture is brought up to date
  // with them.
  if (group_speech_bubble) group_speech_bubble->composite(group_speech_bubble->alpha);
}

// Changes a portrait's picture where it stands. It sets no wait, so it completes at once, and an
// empty light takes the old one away.
void State_Cutscene::swapCommand(const std::optional<std::string>& image,
                                 const std::optional<std::string>& side, const std::string& light,
                                 double midY, double midX, const std::string& blend) {
  const std::string name = image.value_or(std::string());
  const auto load = [&](const Ref<KtSprite>& portrait) {
    if (!name.empty()) {
      loadSource(portrait, getCutsceneImage(DIR_CHARS, name));
      scalifySprite(portrait, CHAR_SCALE_VALUE);
      portrait->updateHitbox();
    } else {
      portrait->makeGraphic(300, 400, 0xFFFFFFFFu);
      portrait->scale->set(1, 1);
      portrait->updateHitbox();
    }
  };
  const auto setBlend = [&](const Ref<KtSprite>& portrait) {
    portrait->set_blend(portraitBlend(blend));
  };
  const auto setLight = [&](const Ref<KtSprite>& portrait, const Ref<KtSprite>& overlay,
                            const std::optional<std::string>& lightSide) {
    if (!light.empty())
      bakeLight(name, portrait, light, lightSide);
    else if (overlay)
      overlay->set_visible(false);
  };
  const double floor = ui_chrome ? ui_chrome->y : SCREEN_HEIGHT;
  if (side == std::optional<std::string>(LEFT)) {
    leftSprite->set_flipX(false);
    load(leftSprite);
    setBlend(leftSprite);
    setLight(leftSprite, leftSpriteLight, side);
    leftSprite->y = floor - leftSprite->get_height();
  } else if (side == std::optional<std::string>(RIGHT)) {
    // The right edge stays where it was.
    const double before = rightSprite->get_width();
    rightSprite->set_flipX(true);
    load(rightSprite);
    setBlend(rightSprite);
    setLight(rightSprite, rightSpriteLight, side);
    rightSprite->y = floor - rightSprite->get_height();
    // The difference in width is taken off the left edge: from 400 to 500 wide, x moves from 966
    // to 866, and the right edge stays at 1366.
    rightSprite->x -= rightSprite->get_width() - before;
  } else if (isMid(side)) {
    load(midSprite);
    const auto part = sidePart(*side);
    setBlend(midSprite);
    setLight(midSprite, midSpriteLight, part);
    midYRaw = midY;
    midXRaw = midX;
    midSprite->y = midY != -1 ? midPlaceY(midY) : floor - midSprite->get_height() - 25 * SCALE_Y;
    // The side in the swap picks the offset for this placement alone. midTargetSide is not
    // changed, so a later exit without a direction still leaves the way the portrait came.
    midTargetX = getMidTargetX(part, midX);
    midSprite->x = midTargetX;
  }
}
// Restates the whole scenery: the background (faded in over the old one with `fade`), the
// camera colour behind it and the three layers, each hidden when not named.
void State_Cutscene::backgroundCommand(const std::optional<std::string>& image, int32_t color,
                                       int32_t bkg, int32_t flash, bool shake, bool fade,
                                       const std::optional<std::string>& foregroundLeft,
                                       const std::optional<std::string>& foregroundRight,
                                       const std::string& midground) {
  for (const auto& box : {narrBox, narrBoxSub, narrBoxSubSub})
    if (box) box->set_visible(false);
  std::string name = image.value_or(std::string());
  uint32_t back = static_cast<uint32_t>(bkg);
  if (name.compare(0, 5, "color") == 0) {
    // "color", one separator, a number: that colour and no picture; no number gives black.
    back = static_cast<uint32_t>(vellum::core::Num::parseInt(name.size() > 6 ? name.substr(6) : ""));
    name.clear();
  }
  if (flash != 0) VEXILFlash(static_cast<uint32_t>(flash), 1);
  if (shake && KtG::camera) KtG::camera->shake(0.025, 0.5);
  // The new background grows in on the overlay while the old one still stands behind it; update()
  // swaps them when the fade is over. Without `fade` the background is replaced directly and the
  // command completes at once.
  if (fade && backgroundOver) {
    waitTarget = WaitTarget::BACKGROUND_FADE;
    backgroundOver->set_alpha(0);
    backgroundOver->set_visible(true);
    // The overlay takes the background's x, so the two pictures lie exactly over each other.
    if (backgroundSprite) backgroundOver->x = backgroundSprite->x;
    if (!name.empty() && loadSource(backgroundOver, UU::getBkgImage(name, USING_WIDE_SCREEN))) {
      scalifySprite(backgroundOver, -1, SCREEN_HEIGHT);
    } else {
      // The colour keeps its own alpha: 0 fades in a clear overlay over the camera colour.
      backgroundOver->makeGraphic(SCREEN_WIDTH, SCREEN_HEIGHT, static_cast<uint32_t>(color));
      backgroundOver->scale->set(1, 1);
      backgroundOver->updateHitbox();
    }
  } else if (backgroundSprite) {
    if (!name.empty() && loadSource(backgroundSprite, UU::getBkgImage(name, USING_WIDE_SCREEN))) {
      scalifySprite(backgroundSprite, -1, SCREEN_HEIGHT);
      backgroundSprite->set_visible(true);
    } else {
      backgroundSprite->set_visible(false);
    }
  }
  if (KtG::camera) KtG::camera->bgColor = back | 0xFF000000u;
  // The layers change at once, even when the background behind them is still fading.
  placeLayer(foregroundLSprite, foregroundLeft, DIR_FOREGROUNDS, -1);
  placeLayer(foregroundRSprite, foregroundRight, DIR_FOREGROUNDS, 1);
  placeLayer(midgroundSprite, midground.empty() ? std::nullopt : std::optional<std::string>(midground),
             DIR_MIDGROUNDS, 0);
}

// --- stepping back ---

std::optional<std::string> State_Cutscene::getUndoImage(const std::optional<std::string>& text) {
  // Keeps what stands before the first dot, as script names carry no extension. A name without a
  // dot comes back whole.
  if (!text) return std::nullopt;
  return text->substr(0, text->find('.'));
}

std::optional<std::string> State_Cutscene::undoImageOf(const Ref<KtSprite>& sprite) {
  if (!sprite || !sprite->get_graphic() || !sprite->get_graphic()->key) return std::nullopt;
  const std::string& key = *sprite->get_graphic()->key;
  // A picture made in code ("<w>x<h>:<colour>", a colour fill or a reset portrait) has no file
  // to load again: named, it would come back as the placeholder picture.
  if (key.find(':') != std::string::npos && key.find_first_of("/\\") == std::string::npos)
    return std::nullopt;
  // Takes the bare name out of a cache path: "a/b/hero.png" gives "hero". An HD picture gives
  // "hero_hd", which getCutsceneImage() still finds, after trying "hero_hd_hd" first.
  const size_t slash = key.find_last_of("/\\");
  std::string file = slash == std::string::npos ? key : key.substr(slash + 1);
  if (const size_t dot = file.find_last_of('.'); dot != std::string::npos) file.erase(dot);
  return getUndoImage(file);
}

std::string State_Cutscene::blendNameOf(const Ref<KtSprite>& sprite) {
  using vellum::display::BlendMode;
  const BlendMode mode = sprite && sprite->blend ? *sprite->blend : BlendMode::Add;
  const std::string name = vellum::core::Enum<BlendMode>::toString(mode);
  return name.empty() ? std::string("normal") : name;
}

namespace {

// A number as text that reads back as the same double.
std::string exactText(double v) {
  // std::to_chars writes the shortest text that reads back to the same value, and it does not
  // depend on the system's decimal sign.
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The design units that give back exactly `pixels` at `scale`: the quotient, moved by an ulp or
// two where the product rounds off it (-32 / 1.6 × 1.6 is not -32 in doubles).
double designUnits(double pixels, double scale) {
  if (scale == 0) return 0;
  double units = pixels / scale;
  // At most four steps, so the search ends even where no double gives back the exact pixel.
  for (int tries = 0; tries < 4 && units * scale != pixels; ++tries)
    units = std::nextafter(units, units * scale < pixels ? HUGE_VAL : -HUGE_VAL);
  return units;
}

std::string colourText(uint32_t argb) {
  // Eight digits keep the alpha byte: opaque black is written as "0xFF000000", ten characters and
  // the closing zero.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08X", argb);
  return buffer;
}

}  // namespace

// Records how to undo a command, as a short list of ordinary commands built from the present state
// of the screen. nextCommand() calls it just before the command runs. Commands that leave nothing
// to put back still get an empty entry, since undo() takes off one entry for each step back.
void State_Cutscene::createUndo(const Ref<Command>& command) {
  // At most one entry a command of the scene: the stack stays in step with commandNum and cannot
  // outgrow the script.
  const size_t below = static_cast<size_t>(std::max(commandNum, 0));
  // Running forwards again after a step back finds old entries above the current command. With
  // commandNum at 2 and four entries, the stack is cut to two and the new entry becomes the third.
  if (undoStack.size() > below) undoStack.resize(below);
  UndoEntry entry;
  if (!command) {
    undoStack.push_back(entry);
    return;
  }
  Command::Properties p;
  // Carries an attribute over just when the script gave it, so a missing one stays missing and
  // gets its default again.
  const auto copy = [&](const char* key) {
    if (const auto found = command->properties.find(key); found != command->properties.end())
      p[key] = found->second;
  };
  const auto put = [&](const char* key, const std::optional<std::string>& value) {
    if (value) p[key] = *value;
  };
  const auto textOf = [&](const char* key) {
    const Dynamic v = command->get(key, "string", this);
    return v.isNull() ? std::optional<std::string>() : std::optional<std::string>(v.as<std::string>());
  };
  // The stored id outlives the light it belonged to, so it is used just while the overlay can be
  // seen.
  const auto lightOf = [](const Ref<KtSprite>& overlay, const std::string& id) {
    return overlay && overlay->visible ? id : std::string();
  };
  const std::string& n = command->name;
  const std::optional<std::string> side = textOf("side");
  const std::string where = side.value_or(std::string());
  const bool mid = where.compare(0, 3, "mid") == 0;
  // The entrance that brings a leaving portrait back as it stands now.
  const auto entrance = [&](const std::string& toSide, const Ref<KtSprite>& portrait,
                            const Ref<KtSprite>& overlay, const std::string& lightId) {
    // The properties are shared by the lambdas, and an exit on both sides calls this twice, so
    // what the first portrait left has to be cleared.
    p.clear();
    put("image", undoImageOf(portrait));
    p["side"] = toSide;
    copy("instant");
    copy("fade");
    p["blend"] = blendNameOf(portrait);
    p["light"] = lightOf(overlay, lightId);
    copy("midX");
    copy("midY");
    return make<Command>("enter", p);
  };
  if (n == "set_offset" && (where == LEFT || where == RIGHT)) {
    const vellum::geom::Point& offset = where == LEFT ? offset_left : offset_right;
    p["side"] = where;
    // Offsets are held in pixels and set_offset takes design units, so they are divided back;
    // setOffsetCommand() multiplies them again and arrives at the same pixels.
    p["x"] = exactText(designUnits(offset.x, SCALE_X));
    p["y"] = exactText(designUnits(offset.y, SCALE_Y));
    entry.push_back(make<Command>("set_offset", p));
  } else if (n == "line") {
    // Clearing the bubble is enough: the line before it is shown by endUndoStep(), which runs that
    // command again.
    entry.push_back(make<Command>("clear_line"));
  } else if (n == "narration") {
    // A narration hides or replaces the background, so the inverse is a narration without text
    // that names the present one. If none is visible, no image is named and it is hidden again.
    if (backgroundSprite && backgroundSprite->visible) put("image", undoImageOf(backgroundSprite));
    p["dontWait"] = "true";
    entry.push_back(make<Command>("narration", p));
  } else if (n == "music") {
    if (SoundManager::GAME) put("id", SoundManager::GAME->getCurrMusic());
    entry.push_back(make<Command>("music", p));
  } else if (n == "enter") {
    // The portrait leaves the way it came: an instant entrance is undone at once, a faded one by a
    // fade.
    for (const char* key : {"side", "fade", "instant", "blend"}) copy(key);
    entry.push_back(make<Command>("exit", p));
  } else if (n == "exit" && where == LEFT) {
    entry.push_back(entrance(where, leftSprite, leftSpriteLight, leftSpriteLightId));
  } else if (n == "exit" && where == RIGHT) {
    entry.push_back(entrance(where, rightSprite, rightSpriteLight, rightSpriteLightId));
  } else if (n == "exit" && mid) {
    entry.push_back(entrance(where, midSprite, midSpriteLight, midSpriteLightId));
  } else if (n == "exit" && where == "both") {
    // One entry for the one command: both entrances, right then left, in the same step.
    entry.push_back(entrance(RIGHT, rightSprite, rightSpriteLight, rightSpriteLightId));
    entry.push_back(entrance(LEFT, leftSprite, leftSpriteLight, leftSpriteLightId));
  } else if (n == "exit") {
    // An exit with no known side becomes an enter for the same side. That moves no portrait, so
    // its effect is to hide the bubble.
    copy("side");
    p["image"] = "";
    p["light"] = "";
    p["blend"] = "normal";
    for (const char* key : {"instant", "fade", "midX", "midY"}) copy(key);
    entry.push_back(make<Command>("enter", p));
  } else if (n == "swap") {
    const bool left = where == LEFT, right = where == RIGHT;
    // As in swapCommand(), the present picture is read before it is replaced. Anything that is
    // neither left nor right is taken from the middle portrait.
    const Ref<KtSprite>& portrait = left ? leftSprite : right ? rightSprite : midSprite;
    put("image", undoImageOf(portrait));
    copy("side");
    p["light"] = left    ? lightOf(leftSpriteLight, leftSpriteLightId)
                 : right ? lightOf(rightSpriteLight, rightSpriteLightId)
                         : lightOf(midSpriteLight, midSpriteLightId);
    // Written from the stored raw values, so the middle portrait returns to its own place and not
    // to the one the new swap asks for.
    p["midX"] = exactText(midXRaw);
    p["midY"] = exactText(midYRaw);
    copy("blend");
    entry.push_back(make<Command>("swap", p));
  } else if (n == "background") {
    // Just visible layers are named. backgroundCommand() hides a layer without a name, so the
    // hidden ones come back hidden. Fade, flash and shake are not copied, and the old scenery
    // returns at once.
    const auto shown = [&](const char* key, const Ref<KtSprite>& sprite) {
      if (sprite && sprite->visible) put(key, undoImageOf(sprite));
    };
    shown("image", backgroundSprite);
    shown("foreground_left", foregroundLSprite);
    shown("foreground_right", foregroundRSprite);
    shown("midground", midgroundSprite);
    p["color"] = colourText(narrBox ? narrBox->color : 0u);
    p["bkg"] = colourText(KtG::camera ? KtG::camera->bgColor : 0xFF000000u);
    entry.push_back(make<Command>("background", p));
  }
  // "wait_for_click", "clear_line", "sfx", other sides and other names: nothing to put back.
  undoStack.push_back(std::move(entry));
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Cutscene, "com.corvanta.vexil.State_Cutscene",
                    com::corvanta::vexil::VEXILState) {}
