/*
 * Keeps the stored video options, the widgets that show them and the real game window in step.
 * initWidgets fills the two size groups and ends in refresh, which picks the page mode and the
 * selected size from the stored options. A click arrives in getEvent and goes on to
 * onChangeFullScreen or onChangeScreenSize, which compare it with the live state in KtG and call
 * Main only on a change. A cancel can outlive its page: cancel sets the static cancelWaitForClose,
 * setOption then moves the window back as old values return, and the finish_load event closes
 * whichever page is open by then.
 */
#include "vexil/ui/Popup_Options_SubMenu_Video.h"

#include <algorithm>
#include <cmath>

#include <cctype>

#include "kite/KtG.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/CheckStyle.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/U.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/geom/Point.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/ModFileCheck.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/ui/Popup_Options_SubMenu_Video_Resolution.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::addons::ui::BorderDef;
using kite::addons::ui::CheckStyle;
using kite::addons::ui::KtUIRadioGroup;
using kite::addons::ui::U;
using kite::text::KtText;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// The screen through the game's one screen source, so tests and the command line can set it.
std::pair<int32_t, int32_t> screenSize() {
  // A side of 0 counts as an unknown screen: filterRadio then blocks nothing, and a screen of 0 by
  // 0 matches neither shape in getCurrResolutionIfMatch.
  const vellum::geom::Point p = Main::screenResolution();
  return {vellum::core::Num::toInt(p.x), vellum::core::Num::toInt(p.y)};
}

}  // namespace

void Popup_Options_SubMenu_Video::init(const std::string& name,
                                       std::shared_ptr<OptionsArray> options,
                                       const Ref<vellum::core::DynamicMap>& old,
                                       const Ref<kite::math::KtPoint>& offset) {
  Popup_Options_SubMenu::init(name, std::move(options), offset);
  // Only a given map replaces oldOptions, so a page opened without one keeps whatever the base
  // init left there.
  if (old) oldOptions = old;
}

// The widget references go before the base teardown. With both groups null, a later initWidgets
// would look them up afresh.
void Popup_Options_SubMenu_Video::destroy() {
  title = nullptr;
  radio_screen_size_hd = nullptr;
  radio_screen_size_sd = nullptr;
  Popup_Options_SubMenu::destroy();
}

void Popup_Options_SubMenu_Video::initWidgets() {
  // Looked up once: as soon as either group is found, later calls keep the references they have.
  if (_ui && !radio_screen_size_hd && !radio_screen_size_sd) {
    title = cast<KtText>(_ui->getAsset("text_title"));
    radio_screen_size_hd = cast<KtUIRadioGroup>(_ui->getAsset("radio_screen_size_hd"));
    radio_screen_size_sd = cast<KtUIRadioGroup>(_ui->getAsset("radio_screen_size_sd"));
  }
  // A text the layout leaves empty shows the screen's own resolution.
  if (auto value = _ui ? cast<KtText>(_ui->getAsset("resolution_value")) : nullptr;
      value && value->text.empty()) {
    const auto [w, h] = screenSize();
    value->set_text("(" + std::to_string(w) + "," + std::to_string(h) + ")");
  }
  // The category text must match an id in the table after lowercasing, since getRadioResolutions
  // compares it that way. A group that is absent, or whose category has no sizes, keeps the radios
  // of the layout.
  const std::pair<const char*, Ref<KtUIRadioGroup>> groups[] = {{"16:9", radio_screen_size_hd},
                                                                {"4:3", radio_screen_size_sd}};
  for (const auto& [category, group] : groups) {
    if (!group) continue;
    const auto list = getRadioResolutions(category);
    if (!list) continue;
    group->updateRadios(Texts(list->ids.begin(), list->ids.end()),
                        Texts(list->labels.begin(), list->labels.end()));
  }
  // The sizes' radios came after the page's widgets were listed: listed again, the hand
  // reaches every size, not only the ones the layout wrote. Placing it shows it: a hand the
  // player never called stays hidden.
  if (cursor && _ui) {
    const bool shown = cursor->visible;
    cursor->clearWidgets();
    cursor->addWidgetsFromUI(_ui);
    cursor->findVisibleLocation(0);
    cursor->set_visible(shown);
  }
  // Choosers without a choice are hidden before the base class sets up the widgets.
  checkGraphicStyles();
  Popup_Options_SubMenu::initWidgets();
  // Unavailable sizes: grey, with a dark outline so the label still reads on any backdrop.
  auto style = make<CheckStyle>(
      0xC0C0C0u, nullptr, std::nullopt, 0xC0C0C0u,
      make<BorderDef>(kite::text::KtTextBorderStyle::OUTLINE, kite::util::KtColor(0xFF404040u), 1,
                      1));
  for (const auto& group : {radio_screen_size_hd, radio_screen_size_sd})
    if (group) group->set_inactiveStyle(style);
  // Comes last because it selects by id and greys out sizes, which needs the radios added above.
  refresh();
}

void Popup_Options_SubMenu_Video::refresh() {
  Popup_Options_SubMenu::refresh();
  if (!_ui) return;
  auto video = cast<KtUIRadioGroup>(_ui->getAsset("radio_video"));
  // With nothing selected yet, the radio takes the window's real state. A selection already made
  // is left alone, and the rest of this method follows the radio, not the window.
  if (video && video->get_selectedIndex() < 0)
    video->set_selectedId(std::string(KtG::get_fullscreen() ? "true" : "false"));
  const bool fullscreen = video && video->get_selectedId() == std::optional<std::string>("true");
  if (fullscreen) {
    _ui->setMode("fullscreen");
    // In full screen the window sizes have no effect, so both groups are switched off as a whole
    // and the size filter below is not reached.
    for (const auto& group : {radio_screen_size_hd, radio_screen_size_sd})
      if (group) group->set_active(false);
    // Turns "(1920,1080)" into "1920 x 1080". The result holds no bracket or comma, so running
    // this again at the next refresh changes nothing.
    if (auto value = cast<KtText>(_ui->getAsset("resolution_value"))) {
      std::string text;
      for (const char c : value->text) {
        if (c == '(' || c == ')') continue;
        if (c == ',')
          text += " x ";
        else
          text += c;
      }
      value->set_text(text);
    }
    return;
  }
  _ui->setMode("window");
  for (const auto& group : {radio_screen_size_hd, radio_screen_size_sd})
    if (group) group->set_active(true);
  // The stored point is written in the form of the radio ids, so 1280 by 720 becomes "1280,720"
  // and can be matched as text.
  if (auto pt = getOptionPt("video.screen.size")) {
    const std::string id = std::to_string(vellum::core::Num::toInt(pt->x)) + "," +
                           std::to_string(vellum::core::Num::toInt(pt->y));
    // The wide group goes first, and the narrow one gets the id only if the wide one does not list
    // it. A size present in both lists is therefore not selected twice.
    bool inWide = false;
    if (radio_screen_size_hd) {
      for (int32_t i = 0; i < radio_screen_size_hd->get_numRadios(); ++i)
        if (radio_screen_size_hd->getId(i) == std::optional<std::string>(id)) inWide = true;
      radio_screen_size_hd->set_selectedId(id);
    }
    if (!inWide && radio_screen_size_sd) radio_screen_size_sd->set_selectedId(id);
  }
  // The frame is not subtracted here, so on a 1920 by 1080 screen the size "1920,1080" can still
  // be chosen.
  filterRadio(radio_screen_size_sd, false);
  filterRadio(radio_screen_size_hd, false);
}

void Popup_Options_SubMenu_Video::checkGraphicStyles() {
  if (!_ui) return;
  // True only if the kind supports both "original" and "hd". Without loaded graphics data it is
  // false, which hides the choosers.
  auto both = [](const char* kind) {
    auto* styles = OmniData::OMNI ? OmniData::OMNI->GRAPHICS.get() : nullptr;
    if (!styles) return false;
    return styles->isModeSupported(kind, GraphicStyleData::strToStyle(std::string("original"))) &&
           styles->isModeSupported(kind, GraphicStyleData::strToStyle(std::string("hd")));
  };
  const bool cutscenes = both("cutscenes");
  const bool sprites = both("sprites");
  // An asset the layout lacks is skipped. Radio groups also pass activate, so that a hidden one is
  // inactive as well; titles only change visibility.
  auto show = [&](const char* name, bool visible, bool activate) {
    auto asset = _ui->getAsset(name);
    if (!asset) return;
    asset->set_visible(visible);
    if (activate) asset->set_active(visible);
  };
  show("graphics_cutscenes_title", cutscenes, false);
  show("radio_graphics_cutscenes", cutscenes, true);
  show("graphics_sprites_title", sprites, false);
  show("radio_graphics_sprites", sprites, true);
  // The heading goes only when both kinds are hidden, as it stands above either of them.
  if (!cutscenes && !sprites) show("graphics_title", false, false);
}

// The order of the tests matters: the close click is taken before the base class sees it, the base
// class then handles everything else, and the page's own reactions follow only if the page is
// still alive.
void Popup_Options_SubMenu_Video::getEvent(const std::string& name, const Sender& sender,
                                           const Dynamic& data, const Params& params) {
  const std::optional<std::string> first =
      params && !params->empty() ? std::optional<std::string>((*params)[0].toString())
                                 : std::nullopt;
  // The options are saved before closing. The return keeps the base class from handling the same
  // click a second time.
  if (!closed && name == "click_radio_group" && first == std::optional<std::string>("close")) {
    Main::saveOptions(true);
    close();
    return;
  }
  Popup_Options_SubMenu::getEvent(name, sender, data, params);
  // The base handler may have closed or destroyed the page, after which its widgets must not be
  // touched.
  if (closed || destroyed) return;
  if (name == "finish_load") {
    // Brings the window in line with the stored flag once loading is done, before a waiting cancel
    // saves and closes.
    Main::setWindow(getOptionBool("video.fullscreen"), false, false, false);
    // The flag is static, so it may have been set by the page that was open before the rebuild. It
    // is cleared first, so that the next page to load does not close itself too.
    if (cancelWaitForClose) {
      cancelWaitForClose = false;
      // The window has settled on the values the cancel put back: the file keeps them, so
      // the next start opens as the game stands now.
      Main::saveOptions(true);
      close();
    }
    return;
  }
  if (name == "change_window_size") {
    // The parent is told which page to reopen and gets the values from before the first change. An
    // empty map stands in when there are none.
    if (auto* parent = castParent())
      parent->getEvent(name, sender, data,
                       Dynamic::array({"video", "class=Popup_Options_SubMenu_Video",
                                       Dynamic(oldOptions ? oldOptions : Dynamic::map())}));
    return;
  }
  if (first) {
    if (name == "click_button" && *first == "change_resolution") {
      // The resolution page shares this page's options array.
      openSubState(make<Popup_Options_SubMenu_Video_Resolution>("resolution", optionsArray));
      return;
    }
    if (name == "click_radio_group") {
      // Lowercased so that "TRUE" and "true" count as the same choice; null data becomes an empty
      // text, which reads as not full screen.
      std::string value = data.isNull() ? std::string() : data.toString();
      for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (*first == "video.fullscreen") {
        onChangeFullScreen(value == "true");
        // The page mode and the size groups depend on the full screen choice, so they are brought
        // up to date at once.
        refresh();
      } else if (*first == "video.mouse") {
        if (value == "fancy")
          Main::refreshMouse(true);
        else if (KtG::mouse)
          KtG::mouse->set_useSystemCursor(true);
      } else if (*first == "video.screen.size") {
        if (data.isNull()) return;
        // The second parameter names the group that was clicked. The two groups form one choice
        // for the player, so the selection in the other is cleared; with neither name given, both
        // stay as they are.
        const std::string which = params->size() > 1 ? (*params)[1].toString() : std::string();
        if (which == "sd" && radio_screen_size_hd)
          radio_screen_size_hd->set_selectedIndex(-1);
        else if (which == "hd" && radio_screen_size_sd)
          radio_screen_size_sd->set_selectedIndex(-1);
        onChangeScreenSize(data.toString());
      }
      return;
    }
  }
  // Sent by the resolution page once a new mode is confirmed. It goes on as a window size change,
  // but without the map of old values that the branch above adds.
  if (name == "new_resolution") {
    if (auto* parent = castParent())
      parent->getEvent("change_window_size", sender, data,
                       Dynamic::array({"video", "class=Popup_Options_SubMenu_Video"}));
  }
}

// Does nothing when the window is already in the requested state, so calling it again with the
// same flag is harmless.
void Popup_Options_SubMenu_Video::onChangeFullScreen(bool fullscreen) {
  if (fullscreen && !KtG::get_fullscreen()) {
    Main::setWindow(true, false, true, false);
    // The request can fail without an error, so the real state is read again afterwards.
    if (!KtG::get_fullscreen()) {
      // The desktop refused: the page shows the window it stays in, and says why.
      if (auto video = cast<KtUIRadioGroup>(_ui ? _ui->getAsset("radio_video") : nullptr))
        video->set_selectedId(std::string("false"));
      Main::showWindowNotice(*this);
    }
  } else if (!fullscreen && KtG::get_fullscreen()) {
    // A size stored for a larger screen (the default one, kept while in full screen) gives
    // way to one that fits, as at the start.
    const auto size = Main::storedSizeOnScreen();
    Main::setWindow(false, false, true, false);
    if (size)
      Main::setWindowSize(vellum::core::Num::toInt(size->x), vellum::core::Num::toInt(size->y),
                          true, false);
  }
}

void Popup_Options_SubMenu_Video::onChangeScreenSize(const std::string& size) {
  // Brackets are dropped wherever they stand, so "(1280,720)" and "1280,720" read alike.
  std::string text;
  for (const char c : size)
    if (c != '(' && c != ')') text += c;
  const size_t comma = text.find(',');
  // Exactly one comma is required: "1280" and "1280,720,32" are both ignored.
  if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return;
  // A decimal integer after leading blanks, up to the first non-digit; none without a digit.
  auto number = [](const std::string& part) -> std::optional<int64_t> {
    size_t i = 0;
    while (i < part.size() && std::isspace(static_cast<unsigned char>(part[i]))) ++i;
    bool negative = false;
    if (i < part.size() && (part[i] == '-' || part[i] == '+')) negative = part[i++] == '-';
    int64_t v = 0;
    bool any = false;
    for (; i < part.size() && std::isdigit(static_cast<unsigned char>(part[i])); ++i) {
      any = true;
      // Once the value has reached ten digits further ones are ignored, so it stays below
      // 10000000000 and cannot overflow 64 bits however long the text is.
      if (v < 1000000000) v = v * 10 + (part[i] - '0');
    }
    if (!any) return std::nullopt;
    return negative ? -v : v;
  };
  const auto w = number(text.substr(0, comma));
  const auto h = number(text.substr(comma + 1));
  // Both halves need a digit. "1280px,720" passes, because reading stops at the first non-digit,
  // while "wide,720" does not.
  if (!w || !h) return;
  // A hand-edited option cannot ask for a window of no pixels or one no bitmap can hold.
  if (*w < 1 || *h < 1 || *w > Main::MAX_WINDOW_SIDE || *h > Main::MAX_WINDOW_SIDE ||
      *w * *h > Main::MAX_WINDOW_PIXELS)
    return;
  // Asking for the present size ends here. cancel relies on this when it repeats a move that
  // restoring the option may already have made.
  if (*w == KtG::width && *h == KtG::height) return;
  Main::setWindowSize(static_cast<int32_t>(*w), static_cast<int32_t>(*h), true, false);
}

namespace {

// A stored size as "width,height", whether the tree holds it as a point or as text.
std::string sizeText(const Dynamic& value) {
  if (value.kind() == Dynamic::Kind::Object)
    if (auto pt = vellum::core::cast<kite::math::KtPoint>(value.asObject()))
      return std::to_string(vellum::core::Num::toInt(pt->x)) + "," +
             std::to_string(vellum::core::Num::toInt(pt->y));
  return value.toString();
}

// Whether the window value differs from the one before the first change: a point never equals
// another point object, a flag compares by value.
bool differs(const Dynamic& now, const Dynamic& old) {
  // Without an old value there is nothing to go back to, so this never counts as a change. An old
  // value that has since been removed does count.
  if (old.isNull()) return false;
  if (now.isNull()) return true;
  if (now.kind() == Dynamic::Kind::Object || old.kind() == Dynamic::Kind::Object)
    return now.kind() != old.kind() || now.asObject() != old.asObject();
  return now.toString() != old.toString();
}

}  // namespace

// Acts as a plain store except while a cancel is pending. Then a window key that was changed also
// puts the window back to the old value; the window follows oldOptions, not the value passed in.
void Popup_Options_SubMenu_Video::setOption(const std::string& key, const Dynamic& value) {
  std::optional<bool> fullscreen;
  std::optional<std::string> size;
  if (cancelWaitForClose && oldOptions && oldOptions->exists(key) &&
      (key == "video.fullscreen" || key == "video.screen.size")) {
    const Dynamic old = oldOptions->get(key);
    // Must be compared before the base call below, which overwrites the current value and with it
    // the difference.
    if (differs(getOption(key), old)) {
      if (key == "video.fullscreen")
        fullscreen = old.isString() ? OptionsData::boolify(old.asString()) : old.asBool();
      else
        size = sizeText(old);
    }
  }
  Popup_Options_SubMenu::setOption(key, value);
  // The window moves only after the option is stored, so whatever the move triggers already finds
  // the restored value.
  if (fullscreen) onChangeFullScreen(*fullscreen);
  if (size) onChangeScreenSize(*size);
}

// The argument is ignored: whether the page closes now depends on whether the window has to move
// back first.
void Popup_Options_SubMenu_Video::cancel(bool) {
  const bool windowKeys =
      oldOptions && (oldOptions->exists("video.screen.size") || oldOptions->exists("video.fullscreen"));
  // Set before the base cancel runs, because setOption moves the window only while this flag is
  // up.
  cancelWaitForClose = windowKeys;
  if (cancelWaitForClose) {
    const Dynamic size = getOption("video.screen.size");
    const Dynamic full = getOption("video.fullscreen");
    const Dynamic oldSize =
        oldOptions->exists("video.screen.size") ? oldOptions->get("video.screen.size") : Dynamic();
    const Dynamic oldFull =
        oldOptions->exists("video.fullscreen") ? oldOptions->get("video.fullscreen") : Dynamic();
    // The window options were recorded but hold their old values again, so there is no rebuild to
    // wait for and the page can close right away.
    if (!differs(size, oldSize) && !differs(full, oldFull)) {
      cancelWaitForClose = false;
    } else if (!oldSize.isNull() && differs(size, oldSize)) {
      // Puts the options back but keeps the page open. The differences were worked out beforehand,
      // since after this call they would be gone.
      Popup_Options_SubMenu::cancel(false);
      // Restoring the option above may have moved the window already; a second move of the
      // same size would rebuild the popup twice.
      onChangeScreenSize(sizeText(oldSize));
    }
  }
  // With a window change pending the page stays open, and finish_load saves and closes later.
  // Otherwise it closes here.
  Popup_Options_SubMenu::cancel(!cancelWaitForClose);
  // Nothing to rebuild: the window is as the put-back values say, and so is the file.
  if (windowKeys && !cancelWaitForClose) Main::saveOptions(true);
}

void Popup_Options_SubMenu_Video::filterRadio(const Ref<KtUIRadioGroup>& group, bool decorated) {
  if (!group) return;
  const auto [screenX, screenY] = screenSize();
  int32_t maxX = screenX;
  int32_t maxY = screenY;
  // On a 1920 by 1080 screen with the default frame of 8 and 30, the limit becomes 1912 by 1050,
  // so "1920,1080" no longer fits.
  if (decorated) {
    maxX -= getChromeX();
    maxY -= getChromeY();
  }
  const bool known = screenX != 0 && screenY != 0;
  std::vector<std::string> unavailable;
  for (int32_t i = 0;; ++i) {
    const auto id = group->getId(i);
    if (!id) break;
    // An id that cannot be read as a point is skipped and so stays available.
    const auto pt = OptionsData::pointify(*id);
    if (!known || !pt) continue;
    if (static_cast<int32_t>(pt->x) > maxX || static_cast<int32_t>(pt->y) > maxY)
      unavailable.push_back(*id);
  }
  // Everything is enabled first, so a size blocked by an earlier call comes back if it fits now.
  // The second call passes a list even when it is empty, which matches no radio; a null pointer
  // would disable them all.
  activateRadio(group, true);
  activateRadio(group, false, &unavailable);
}

void Popup_Options_SubMenu_Video::activateRadio(const Ref<KtUIRadioGroup>& group, bool available,
                                                const std::vector<std::string>* ids) {
  if (!group) return;
  for (int32_t i = 0; i < group->get_numRadios(); ++i) {
    if (ids) {
      const auto id = group->getId(i);
      // Radios outside the list keep the state they had.
      if (!id || std::find(ids->begin(), ids->end(), *id) == ids->end()) continue;
    }
    group->setRadioActive(i, available);
  }
}

std::optional<std::pair<int32_t, int32_t>> Popup_Options_SubMenu_Video::getCurrResolutionIfMatch(
    const std::string& category) {
  const std::pair<int32_t, int32_t> screen = screenSize();
  const auto [w, h] = screen;
  // Computed in floating point, so a screen of 0 by 0 gives no valid ratio instead of a crash.
  // Every comparison below then fails and no size is returned.
  const double ratio = static_cast<double>(w) / static_cast<double>(h);
  double target;
  if (category == "4:3")
    target = 4.0 / 3.0;
  else if (category == "16:9")
    target = 16.0 / 9.0;
  else
    return screen;
  // A 16:10 screen has a ratio of 1.6, which is 0.18 from wide and 0.27 from narrow, so it joins
  // the wide list. A ratio of 1.55 lies within 0.25 of both and joins both.
  if (std::abs(ratio - target) < 0.25) return screen;
  // A 2560 by 1080 screen has a ratio of 2.37, near neither shape, and is offered in the narrow
  // list so that it appears somewhere.
  if (category == "4:3" && std::abs(ratio - 16.0 / 9.0) > 0.25) return screen;
  return std::nullopt;
}

void Popup_Options_SubMenu_Video::tryAddResolution(SizeList& list, const std::string& id,
                                                   const std::string& label) {
  if (std::find(list.ids.begin(), list.ids.end(), id) != list.ids.end()) return;
  if (std::find(list.labels.begin(), list.labels.end(), label) != list.labels.end()) return;
  list.ids.push_back(id);
  list.labels.push_back(label);
}

std::optional<Popup_Options_SubMenu_Video::SizeList>
Popup_Options_SubMenu_Video::getRadioResolutions(const std::string& category) {
  const auto screen = getCurrResolutionIfMatch(category);
  const vellum::xml::XmlElement root = U::xml(RESOLUTIONS_ID);
  if (!root) return std::nullopt;
  vellum::xml::XmlElement chosen;
  for (const auto& c : root.elements("category")) {
    if (Conventions::lower(c.optionalAttribute("id").value_or("")) != category) continue;
    // A category without sizes is passed over, so a later one with the same id can still be used.
    if (!c.hasElement("resolution")) continue;
    chosen = c;
    break;
  }
  if (!chosen) return std::nullopt;
  SizeList list;
  auto offer = [&](int32_t w, int32_t h) {
    tryAddResolution(list, std::to_string(w) + "," + std::to_string(h), getResolutionLabel(w, h));
  };
  bool seen = false;
  for (const auto& [w, h] : sizesOf(chosen)) {
    // The screen size goes in before the first table size with a larger area. With 1280 by 720 and
    // 1920 by 1080 in the table, a 1600 by 900 screen lands between them. The products are 64-bit
    // so that large sides cannot overflow.
    if (screen && !seen) {
      if (w == screen->first && h == screen->second)
        seen = true;
      else if (static_cast<int64_t>(w) * h >
               static_cast<int64_t>(screen->first) * screen->second) {
        offer(screen->first, screen->second);
        seen = true;
      }
    }
    offer(w, h);
  }
  // Reached when the table has no larger size and not the screen's own, so the screen size becomes
  // the last entry.
  if (screen && !seen) offer(screen->first, screen->second);
  return list;
}

std::vector<std::pair<int32_t, int32_t>> Popup_Options_SubMenu_Video::sizesOf(
    const vellum::xml::XmlElement& category) {
  // Static and free of page state, so the file check below reads the table exactly as the page
  // does.
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const auto& r : category.elements("resolution"))
    out.emplace_back(U::xml_i(r, "width"), U::xml_i(r, "height"));
  return out;
}

namespace {

// A size past what the page reads stopped the Video page as it opened.
std::string resolutionsDamage(const std::string&, const vellum::xml::XmlElement& root) {
  for (const auto& category : root.elements("category"))
    (void)Popup_Options_SubMenu_Video::sizesOf(category);
  return std::string();
}

// Initialised at namespace scope, so the rule is registered without a page having been opened.
const bool resolutionsRule = ModFileCheck::addValueRule(
    std::string("assets/xml/") + Popup_Options_SubMenu_Video::RESOLUTIONS_ID + ".xml",
    &resolutionsDamage);

}  // namespace

// 1280 by 720 gives "128O x 72O" and 800 by 600 gives "8OO  x 6OO". These labels are for display
// only; the ids keep real digits, since they are parsed back into sizes.
std::string Popup_Options_SubMenu_Video::getResolutionLabel(int32_t width, int32_t height) {
  std::string w = std::to_string(width);
  if (w.size() <= 3) w += " ";
  std::string h = std::to_string(height);
  std::replace(w.begin(), w.end(), '0', 'O');
  std::replace(h.begin(), h.end(), '0', 'O');
  return w + " x " + h;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Options_SubMenu_Video,
                    "com.corvanta.vexil.Popup_Options_SubMenu_Video",
                    com::corvanta::vexil::Popup_Options_SubMenu) {
  c.constructor();
}
