// Every screen a player reaches from the title by its buttons, walked on the game's own start-up:
// each draws a picture (not one colour) and shows a button that leads on. Each road is played
// from a fresh start, a press by the mouse on the button's middle. The road tree is walked in
// parts, one ctest case each, so they run side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtState.h"
#include "kite/KtSubState.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUISubState.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/MouseEvent.h"
#include "vexil/StartUpFixture.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_Title.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;

// A part of the walk: every road that starts with the prefix's presses, but those of the parts
// whose prefixes lie below it, and the screens the part must meet. The part without a prefix
// walks from the title.
struct WalkPart {
  const char* name;
  std::vector<std::string> prefix;
  std::vector<std::string> mustMeet;
};

// The parts run as ctest cases of their own, side by side: the whole walk is too long for one.
// Each part is a few fresh starts' worth (the world map's roads start a game each).
const std::vector<WalkPart>& walkParts() {
  using Road = std::vector<std::string>;
  const Road map = {"btn_saves", "slot_3/btn_new", "btn_default", "btn_continue"};
  auto onMap = [&](const char* button) {
    Road road = map;
    road.push_back(button);
    return road;
  };
  static const std::vector<WalkPart> parts = {
      {"Rest", {}, {"State_Title", "State_SaveMenu", "State_YouGot"}},
      {"TitleOptions", {"btn_options"}, {"State_Title > State_Options"}},
      {"TitleControls", {"btn_options", "btn_controls"}, {}},
      {"SaveOptions", {"btn_saves", "btn_options"}, {}},
      {"SaveControls", {"btn_saves", "btn_options", "btn_controls"}, {}},
      {"Map", map, {"State_Overworld"}},
      {"MapOptions", onMap("options_btn"), {}},
      {"MapParty", onMap("party_btn"), {}},
      {"MapTips", onMap("tips_btn"), {}},
      {"MapJournal", onMap("journal_btn"), {}},
      {"MapBattle", onMap("btn_battle"), {"State_Battle > Popup_Tutorial"}},
      {"MapBonus", onMap("bonus_btn"), {}},
  };
  return parts;
}

// The screens the whole walk must meet, whichever part meets them.
const std::set<std::string> kMustMeet = {"State_Title",     "State_Title > State_Options",
                                         "State_SaveMenu",  "State_YouGot",
                                         "State_Overworld", "State_Battle > Popup_Tutorial"};

// The prefixes of the parts right below this one: its roads stop where theirs begin.
std::set<std::vector<std::string>> partsBelow(const std::vector<std::string>& prefix) {
  auto extends = [](const std::vector<std::string>& longer, const std::vector<std::string>& shorter) {
    return longer.size() > shorter.size() && std::equal(shorter.begin(), shorter.end(), longer.begin());
  };
  std::set<std::vector<std::string>> below;
  for (const auto& q : walkParts()) {
    if (!extends(q.prefix, prefix)) continue;
    bool between = false;
    for (const auto& r : walkParts())
      if (extends(r.prefix, prefix) && extends(q.prefix, r.prefix)) between = true;
    if (!between) below.insert(q.prefix);
  }
  return below;
}

void PrintTo(const WalkPart& part, std::ostream* out) { *out << part.name; }

class ScreenWalkTest : public testing::StartUpFixture,
                       public ::testing::WithParamInterface<WalkPart> {
 protected:
  // The innermost state or dialog with a layout, and a name for where the walk stands.
  static Ref<kite::addons::ui::KtUI> innermostUI() {
    Ref<kite::addons::ui::KtUI> found;
    for (Ref<kite::KtState> s = KtG::get_state(); s; s = s->subState) {
      if (auto ui = cast<kite::addons::ui::KtUIState>(s); ui && ui->_ui) found = ui->_ui;
      if (auto sub = cast<kite::addons::ui::KtUISubState>(s); sub && sub->_ui) found = sub->_ui;
    }
    return found;
  }
  static std::string where() {
    std::string name;
    for (Ref<kite::KtState> s = KtG::get_state(); s; s = s->subState)
      name += (name.empty() ? "" : " > ") + std::string(s->getClass().simpleName());
    return name;
  }
  // The shown buttons of the innermost layout and the layouts inside it, by name; a nested
  // layout's as "LAYOUT/NAME" (the save screen's slots share their buttons' names).
  static void buttonsOf(const Ref<kite::addons::ui::KtUI>& ui, std::vector<std::string>& names,
                        const std::string& prefix = std::string()) {
    for (const auto& [name, sprite] : ui->_asset_index) {
      if (auto b = cast<kite::addons::ui::KtUITypedButton>(sprite); b && b->visible && b->exists)
        names.push_back(prefix + name);
      if (auto inner = cast<kite::addons::ui::KtUI>(sprite); inner && inner != ui && inner->visible)
        buttonsOf(inner, names, prefix + name + "/");
    }
  }
  // The widget of such a name.
  static Ref<kite::KtObject> widgetAt(Ref<kite::addons::ui::KtUI> ui, const std::string& path) {
    std::string rest = path;
    for (size_t slash; ui && (slash = rest.find('/')) != std::string::npos;
         rest = rest.substr(slash + 1))
      ui = cast<kite::addons::ui::KtUI>(ui->getAsset(rest.substr(0, slash)));
    return ui ? cast<kite::KtObject>(ui->getAsset(rest)) : nullptr;
  }
  static std::vector<std::string> buttons() {
    std::vector<std::string> names;
    if (auto ui = innermostUI()) buttonsOf(ui, names);
    return names;
  }
  // A fresh start at the title, then the road's presses; false when a press found no button.
  bool walk(const std::vector<std::string>& road) {
    stop();
    // A road that starts a game saves it: the next road must not meet that slot taken.
    std::filesystem::remove_all(root / "data");
    exits.clear();
    haveLocale();
    run({"-window", "800x600"});
    if (stepUntil<State_Title>() < 0) return false;
    for (int i = 0; i < 10; ++i) step();
    for (const auto& name : road) {
      auto ui = innermostUI();
      auto b = widgetAt(ui, name);
      if (!b || !b->visible) return false;
      // Where the camera shows it: a site's button scrolls with the map.
      const auto shown = b->getScreenPosition();
      stage->setPointerPosition(shown->x + b->get_width() / 2, shown->y + b->get_height() / 2);
      step();
      stage->dispatchEvent(
          *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
      step();
      stage->dispatchEvent(
          *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
      for (int i = 0; i < 90; ++i) step();
    }
    return true;
  }
  size_t colours() {
    KtG::mouse->set_visible(false);
    auto picture = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    picture->draw(*game);
    std::set<uint32_t> seen;
    for (int32_t y = 0; y < 600; y += 4)
      for (int32_t x = 0; x < 800; x += 4) seen.insert(picture->getPixel32(x, y));
    return seen.size();
  }
};

TEST_P(ScreenWalkTest, EveryScreenOnItsRoadsDrawsAndHasAWayOn) {
  const WalkPart& part = GetParam();
  // Roads that begin the parts below are left to them, and must each still be offered, so no
  // part walks from a button that is gone; the title's part walks every other road.
  const auto below = partsBelow(part.prefix);
  std::set<std::vector<std::string>> offered;
  // Roads still to walk, and the screens already met (each is walked on from once).
  std::vector<std::vector<std::string>> roads = {part.prefix};
  std::map<std::string, std::vector<std::string>> met;
  std::string above;
  if (!part.prefix.empty()) {
    // The screen the part's first press is made on is walked on by the part above.
    const std::vector<std::string> from(part.prefix.begin(), part.prefix.end() - 1);
    ASSERT_TRUE(walk(from)) << "the road to part " << part.name << " lost a button";
    above = where();
    met[above] = from;
  }
  while (!roads.empty()) {
    const auto road = roads.back();
    roads.pop_back();
    if (below.count(road)) {
      offered.insert(road);
      continue;
    }
    std::string path;
    for (const auto& n : road) path += " / " + n;
    ASSERT_TRUE(walk(road)) << "the road" << path << " lost a button";
    if (!exits.empty()) {
      EXPECT_EQ(exits, std::vector<int32_t>{0}) << "by" << path;
      continue;  // Quit: the program ended, as asked.
    }
    const std::string here = where();
    if (met.count(here) && road != part.prefix) continue;
    met[here] = road;
    EXPECT_GT(colours(), 3u) << here << " (by" << path << ") draws nothing";
    const auto names = buttons();
    EXPECT_FALSE(names.empty()) << here << " (by" << path << ") has no way on";
    // The battle is walked elsewhere; its buttons play it (it opens under its start tutorial).
    // Six presses reach the battle: saves, a slot's new game, its default, the naming, the site.
    if (cast<State_Battle>(KtG::get_state()) || road.size() >= 6) continue;
    for (const auto& name : names) {
      auto next = road;
      next.push_back(name);
      roads.push_back(next);
    }
  }
  std::string seen;
  for (const auto& [name, road] : met) seen += name + "; ";
  for (const auto& screen : part.mustMeet)
    EXPECT_TRUE(met.count(screen) && screen != above)
        << screen << " was not reached; met: " << seen;
  for (const auto& prefix : below) {
    std::string path;
    for (const auto& n : prefix) path += " / " + n;
    EXPECT_TRUE(offered.count(prefix)) << "no screen offers the road" << path << " a part walks";
  }
  if (!part.prefix.empty()) return;
  std::set<std::string> listed;
  for (const auto& p : walkParts()) listed.insert(p.mustMeet.begin(), p.mustMeet.end());
  EXPECT_EQ(listed, kMustMeet) << "every screen the walk must meet belongs to a part";
}

INSTANTIATE_TEST_SUITE_P(Roads, ScreenWalkTest, ::testing::ValuesIn(walkParts()),
                         [](const ::testing::TestParamInfo<WalkPart>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace com::corvanta::vexil
