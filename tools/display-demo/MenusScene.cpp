/*
 * Builds a tab menu and two drop-down menus, plays a fixed run of mouse clicks against them and
 * prints what comes back. The create method lays the widgets out; update then counts frames and
 * has script push the SDL mouse events due on each one. UI events return through getEvent, which
 * prints them and copies the menu choices into the status text. The click points are plain
 * constants, so they have to move along with the positions set in create.
 */
#include "MenusScene.h"

#include <cstdio>
#include <vector>

#include "ScriptedMouse.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "loom/Assets.h"
#include "vellum/core/Reflect.h"
#include "vellum/geom/Rectangle.h"

namespace displayDemo {

namespace {

using kite::addons::ui::KtUI9SliceSprite;
using kite::addons::ui::KtUIAssets;
using kite::addons::ui::KtUIDropDownMenu;
using kite::addons::ui::KtUIGroup;
using kite::addons::ui::KtUITabMenu;
using kite::addons::ui::KtUIText;
using kite::addons::ui::StrNameLabel;
using vellum::core::make;
using vellum::core::Ref;

// Where the scripted clicks land, in window pixels.
constexpr int TAB_X = 170, TAB_Y = 26;        // the second tab, "Items"
// A header's point is its menu's position plus (40, 10): (20, 260) gives (60, 270) here, and (20,
// 570) gives (60, 580) for the lower menu.
constexpr int UPPER_X = 60, UPPER_Y = 270;    // the upper menu's header
constexpr int ENTRY_X = 60, ENTRY_Y = 330;    // its third entry, "Hard"
constexpr int LOWER_X = 60, LOWER_Y = 580;    // the lower menu's header

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  // Flushed line by line, since stdout into a pipe or file is usually block-buffered and a reader
  // would see the lines late.
  std::fflush(stdout);
}

// A content page: a framed box with a line of text.
Ref<KtUIGroup> page(const std::string& name, const std::string& text, uint32_t color) {
  auto g = make<KtUIGroup>();
  g->name = name;
  // Starting at x 10 and 280 wide, the box ends at 290, within the 300-wide background of the tab
  // menu.
  auto box = make<KtUI9SliceSprite>(10, 14, KtUIAssets::IMG_CHROME_INSET,
                                    vellum::geom::Rectangle(0, 0, 280, 120),
                                    std::vector<int32_t>{4, 4, 7, 7});
  g->add(box);
  auto line = make<KtUIText>(20, 24, 260, text, 8);
  line->set_color(color);
  g->add(line);
  return g;
}

KtUIDropDownMenu::Items items(const std::vector<std::pair<std::string, std::string>>& pairs) {
  KtUIDropDownMenu::Items out;
  for (const auto& [name, label] : pairs) out.push_back(make<StrNameLabel>(name, label));
  return out;
}

}  // namespace

void MenusState::create() {
  // The program's library (the manifest's files) unless one is there already.
  loom::Assets::initialize();
  KtUIState::create();
  kite::KtG::cameras->set_bgColor(0xFF202830);

  auto back = make<KtUI9SliceSprite>(0, 0, KtUIAssets::IMG_CHROME_FLAT,
                                     vellum::geom::Rectangle(0, 0, 300, 160),
                                     std::vector<int32_t>{4, 4, 7, 7});
  _tabs = make<KtUITabMenu>(back, std::nullopt,
                            KtUITabMenu::Names{make<StrNameLabel>("0", "Stats"),
                                               make<StrNameLabel>("1", "Items"),
                                               make<StrNameLabel>("2", "Spells")},
                            nullptr, true);
  _tabs->name = "tabs";
  _tabs->setPosition(20, 16);
  // The pages carry the same ids as the tabs above, "0" to "2", so a new tab needs an entry in
  // both places.
  _tabs->addGroup(page("0", "Strength 12   Wits 9", 0xFFFFE080u));
  _tabs->addGroup(page("1", "Torch, rope, three apples", 0xFF80FF80u));
  _tabs->addGroup(page("2", "Spark, Mend", 0xFF80C0FFu));
  add(_tabs);

  _upper = make<KtUIDropDownMenu>(20, 260, items({{"easy", "Easy"}, {"normal", "Normal"},
                                                  {"hard", "Hard"}}));
  _upper->name = "difficulty";
  add(_upper);
  // Near the bottom edge: the list does not fit below and opens upwards.
  _lower = make<KtUIDropDownMenu>(20, 570, items({{"en", "English"}, {"fr", "Francais"},
                                                  {"de", "Deutsch"}}));
  _lower->name = "language";
  add(_lower);
  // The dash stands until the first menu event; getEvent writes to this text without a null test,
  // so it must exist before any click is played.
  _status = make<KtUIText>(200, 262, 150, std::string("-"), 8);
  _status->set_color(0xFFFFFFFFu);
  add(_status);
}

void MenusState::update(double elapsed) {
  // Incremented before use, so the first update plays frame 1.
  script(++_frames);
  KtUIState::update(elapsed);
}

void MenusState::script(int64_t frame) {
  struct Step {
    int64_t frame;
    const char* input;  // said when the press goes out
    int x, y;
  };
  static const Step steps[] = {
      {10, "tab", TAB_X, TAB_Y},
      {30, "open", UPPER_X, UPPER_Y},
      {50, "entry", ENTRY_X, ENTRY_Y},
      {70, "open", LOWER_X, LOWER_Y},
  };
  // Each step moves the pointer on its own frame, presses 4 frames later and releases 8 later:
  // "tab" runs at 10, 14 and 18. The tests are for equality, so a frame number passed over would
  // lose its event. Starts lie 20 apart, so one click ends before the next begins, and the entry
  // is pressed at 54, after its list was opened at 34.
  for (const Step& s : steps) {
    if (frame == s.frame) pushMouse(SDL_MOUSEMOTION, s.x, s.y);
    if (frame == s.frame + 4) {
      // Printed before the push, so this line comes ahead of the event lines the press causes.
      say(std::string("input ") + s.input);
      pushMouse(SDL_MOUSEBUTTONDOWN, s.x, s.y);
    }
    if (frame == s.frame + 8) pushMouse(SDL_MOUSEBUTTONUP, s.x, s.y);
  }
  // Rest the pointer off every widget once the last list is open.
  if (frame == 86) pushMouse(SDL_MOUSEMOTION, 600, 420);
}

void MenusState::getEvent(const std::string& name, const Sender&, const vellum::core::Dynamic& data,
                          const Params&) {
  if (name == "finish_load") return;
  // An event without data prints the word "null"; other data is read as a string.
  const std::string text = data.isNull() ? std::string("null") : data.as<std::string>();
  say("event " + name + " " + text);
  if (name == "tab_menu_click" || name == "click_dropdown") _status->set_text(name + " " + text);
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::MenusState, "displayDemo.MenusState",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}
