// Every stop of the hand on every screen and dialog of the road, at the design's size, the
// default window's and full screen's, by the keys and by the pad: the hand walked there by the
// arrows or the d-pad from where it shows, Return or A pressed, does what a mouse click on the
// same widget does (the screens and dialogs then open, the modes shown, the controls' values,
// the sounds, the purse and the party).
#include <gtest/gtest.h>

#include <SDL.h>
#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "../../tools/display-demo/ScriptedMouse.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/transition/Transition.h"
#include "kite/addons/ui/ICursorPointable.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUINumericStepper.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "loom/ui/GameControllers.h"
#include "loom/ui/Mouse.h"
#include "vexil/HandTestUtil.h"
#include "vexil/WindowStartUpFixture.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/VEXILPopUp.h"
#include "vexil/app/VEXILState.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/app/VirtualMouse.h"
#include "vexil/data/HotKeys.h"
#include "vexil/hud/UI_BattleCharacterMenu.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/screens/Popup_Tutorial.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Party.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/screens/State_Town.h"
#include "vexil/screens/State_YouGot.h"
#include "vexil/ui/LevelUpGem.h"
#include "vexil/ui/Popup_Redesign.h"
#include "kite/addons/ui/KtUIColorSwatch.h"
#include "kite/addons/ui/KtUIColorSwatchSelecter.h"
#include "vexil/data/HandState.h"
#include "vexil/util/IVEXILState.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil::pressEveryStop {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;
using Widget = kite::addons::ui::KtUICursor::Widget;

enum class By { Keys, Pad };

struct PressRow {
  const char* name;
  int32_t width;
  int32_t height;
  By by;
  // Whether the device stands chosen in the options before the start; a pad not chosen is the
  // fresh install's, which takes it at its first press.
  bool stored;
  // The HD art style, whose map lays its sites over finer pictures.
  bool hd = false;
};

std::string rowName(const ::testing::TestParamInfo<PressRow>& info) { return info.param.name; }
// A row in a test's line: its device and size.
void PrintTo(const PressRow& row, std::ostream* out) {
  *out << (row.by == By::Pad ? "the pad" : "the keys") << (row.stored ? " chosen" : " unchosen")
       << " at " << row.width << "x" << row.height << (row.hd ? " in the HD style" : "");
}

// Stops another change is mending, each with its reason: walked to and pressed, but neither
// the walk nor its press is held against the row. A screen as the table names it, a stop as
// "NAME#N" (empty: every stop of the screen), a device "keys" or "pad" (empty: both).
struct Elsewhere {
  const char* screen;
  const char* stop;
  const char* by;
  const char* why;
};
const std::vector<Elsewhere> kMendedElsewhere = {};

bool mendedElsewhere(const std::string& screen, const std::string& stop, By by) {
  for (const Elsewhere& e : kMendedElsewhere)
    if (screen == e.screen && (!*e.stop || stop == e.stop) &&
        (!*e.by || std::string(e.by) == (by == By::Pad ? "pad" : "keys")))
      return true;
  return false;
}

std::string classOf(const kite::KtState& state) {
  const char* mangled = typeid(state).name();
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && plain ? plain : mangled;
  std::free(plain);
  const size_t colon = out.rfind("::");
  return colon == std::string::npos ? out : out.substr(colon + 2);
}

IVEXILState* ui(const Ref<kite::KtState>& state) { return dynamic_cast<IVEXILState*>(state.get()); }

Ref<VEXILStateModule> moduleOf(const Ref<kite::KtState>& state) {
  if (auto screen = cast<VEXILState>(state)) return screen->module;
  if (auto popup = cast<VEXILPopUp>(state)) return popup->module;
  return nullptr;
}

// The screen or dialog on top, past the fades.
Ref<kite::KtState> topState() {
  Ref<kite::KtState> top = KtG::get_state();
  while (top && top->subState && !cast<kite::addons::transition::Transition>(top->subState))
    top = top->subState;
  return top;
}

using Facts = std::map<std::string, std::string>;

class PressEveryStopTest : public testing::WindowStartUpFixture,
                           public ::testing::WithParamInterface<PressRow> {
 protected:
  void SetUp() override {
    WindowStartUpFixture::SetUp();
    const bool padChosen = GetParam().by == By::Pad && GetParam().stored;
    if (padChosen || GetParam().hd)
      write(saves() + "options.xml",
            std::string("<options>") +
                (padChosen ? "<controls><device value=\"gamepad\"/>"
                             "<device_chosen value=\"true\"/></controls>"
                           : "") +
                (GetParam().hd ? "<video><graphics><sprites value=\"hd\"/></graphics></video>"
                               : "") +
                "</options>");
    ASSERT_NO_FATAL_FAILURE(startAtTitleWith({"-window", "800x600"}));
    ASSERT_EQ(OmniData::OMNI->isSpriteModeHD(), GetParam().hd) << "the art style is not in force";
    // The game draws each frame as ever (its widgets' hit areas and the hand's place come of
    // the drawing), but nothing the table compares is in the window's picture: the frames are
    // not put together in it, about a seventh of each row's time.
    app->compositor = nullptr;
    Main::setScreenSource([] { return vellum::geom::Point{2560, 1600}; });
    Main::setWindowSize(GetParam().width, GetParam().height, false, false);
    ASSERT_EQ(window().get_width(), GetParam().width);
    ASSERT_GE(stepUntilSettled<State_Title>(), 0);
    if (GetParam().by == By::Pad) {
      const int index = loom::ui::GameControllers::attachVirtual("press table pad");
      ASSERT_GE(index, 0) << SDL_GetError();
      padId = SDL_JoystickGetDeviceInstanceID(index);
      loopSteps(3);
      pad = SDL_JoystickFromInstanceID(padId);
      ASSERT_TRUE(pad);
      // A fresh install's pad takes the device at its first press, which the player makes
      // before the roads: a stick's click, which presses nothing on the title.
      if (!GetParam().stored) tapPad(SDL_CONTROLLER_BUTTON_LEFTSTICK);
    }
  }
  void TearDown() override {
    if (pad)
      for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == padId) SDL_JoystickDetachVirtual(i);
    if (app) app->runFrames(1);
    WindowStartUpFixture::TearDown();
  }
  void tapKey(SDL_Keycode sym, SDL_Scancode scan) { tapQueuedKey(sym, scan); }
  // The button pressed for a step, then let go and `after` steps.
  void tapPad(SDL_GameControllerButton button, int after = 2) {
    SDL_JoystickSetVirtualButton(pad, button, 1);
    loopStep();
    SDL_JoystickSetVirtualButton(pad, button, 0);
    loopSteps(after);
  }
  // An arrow of the device in use: 'U', 'D', 'L' or 'R'. `brief`: only the steps that take
  // it (the key's one, the pad's press and let-go), where the hand already stands where it went;
  // the steps after are for what a press starts.
  void arrow(char a, bool brief = false) {
    if (GetParam().by == By::Pad) {
      tapPad(a == 'U'   ? SDL_CONTROLLER_BUTTON_DPAD_UP
             : a == 'D' ? SDL_CONTROLLER_BUTTON_DPAD_DOWN
             : a == 'L' ? SDL_CONTROLLER_BUTTON_DPAD_LEFT
                        : SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
             brief ? 1 : 2);
      return;
    }
    const int steps = brief ? 1 : 3;
    switch (a) {
      case 'U':
        tapQueuedKey(SDLK_UP, SDL_SCANCODE_UP, steps);
        break;
      case 'D':
        tapQueuedKey(SDLK_DOWN, SDL_SCANCODE_DOWN, steps);
        break;
      case 'L':
        tapQueuedKey(SDLK_LEFT, SDL_SCANCODE_LEFT, steps);
        break;
      default:
        tapQueuedKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT, steps);
        break;
    }
  }
  // Return, or the pad's A.
  void accept() {
    if (GetParam().by == By::Pad)
      tapPad(SDL_CONTROLLER_BUTTON_A);
    else
      tapKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
  }
  const char* device() const { return GetParam().by == By::Pad ? "A" : "Return"; }

  // A press of the mouse on the widget where its camera draws it, the hand hidden.
  void click(const Widget& widget) {
    auto top = topState();
    auto cursor = ui(top)->get_cursor();
    ASSERT_TRUE(cursor && cursor->jumpTo(widget));
    cursor->set_visible(true);
    moduleOf(top)->jumpToCursor();
    const int x = static_cast<int>(window().get_stage()->get_mouseX());
    const int y = static_cast<int>(window().get_stage()->get_mouseY());
    displayDemo::pushMouse(SDL_MOUSEMOTION, x + 1, y);
    loopStep();
    displayDemo::pushMouse(SDL_MOUSEMOTION, x, y);
    loopSteps(2);
    displayDemo::pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    loopSteps(2);
    displayDemo::pushMouse(SDL_MOUSEBUTTONUP, x, y);
    loopSteps(2);
  }
  // The pointer moved aside, as a keys or pad player leaves it.
  void pointerAside() {
    displayDemo::pushMouse(SDL_MOUSEMOTION, 2, 2);
    loopStep();
  }
  // After a press: the frames a switch's fades take, then until nothing covers the top.
  void settle() {
    auto fading = [] {
      for (Ref<kite::KtState> s = KtG::get_state(); s; s = s->subState)
        if (cast<kite::addons::transition::Transition>(s)) return true;
      return false;
    };
    const auto end = std::chrono::steady_clock::now() + PATIENCE;
    for (int quiet = 0, i = 0; quiet < 8; ++i) {
      if (std::chrono::steady_clock::now() >= end) {
        ADD_FAILURE() << "the fades still run after " << PATIENCE.count() << " s of wall time ("
                      << i << " game steps) on " << stateName();
        return;
      }
      loopStep();
      quiet = fading() ? 0 : quiet + 1;
    }
  }

  // What a press may change.
  Facts facts() {
    Facts f;
    std::string screens, modes;
    for (Ref<kite::KtState> s = KtG::get_state(); s; s = s->subState) {
      if (cast<kite::addons::transition::Transition>(s)) continue;
      screens += classOf(*s) + ">";
      if (auto* v = ui(s); v && v->get__ui()) modes += v->get__ui()->get_currMode() + ">";
    }
    f["screens"] = screens;
    f["modes"] = modes;
    f["shown"] = shownNames();
    f["exits"] = std::to_string(exits.size());
    f["restarts"] = std::to_string(restarts.size());
    f["sound"] = std::to_string(SoundManager::MUTE_MUSIC) + std::to_string(SoundManager::MUTE_SFX) +
                 " " + std::to_string(SoundManager::VOLUME_MUSIC) + " " +
                 std::to_string(SoundManager::VOLUME_SFX);
    f["window"] = std::to_string(window().get_width()) + "x" +
                  std::to_string(window().get_height()) +
                  (window().get_fullscreen() ? " full" : "");
    if (const auto& omni = OmniData::OMNI) {
      if (omni->options) f["options"] = omni->options->toString();
      if (const auto& party = omni->party_data) {
        std::string p = "gold " + std::to_string(party->gold);
        if (auto all = party->getAllCharacters(true))
          for (const auto& c : *all)
            if (c) p += " " + c->get_charClass() + ":" + c->get_name() + ":" + std::to_string(c->skill_points);
        f["party"] = p;
      }
    }
    // The colours chosen in the Redesign's colour boxes (the recruit panel's draw a new
    // recruit, and the colours it wears, at each opening).
    {
      std::string colours;
      auto chosen = [&](const std::vector<SwatchHolder>& rows) {
        for (const auto& row : rows)
          if (row.swatch && row.swatch->get_selectedSwatch())
            colours += std::to_string(row.swatch->get_selectedSwatch()->midtone) + ":" + std::to_string(row.swatch->get_selectedSwatch()->color) + " ";
      };
      if (auto redesign = cast<Popup_Redesign>(topState())) chosen(redesign->swatchHolders);
      f["colours"] = colours;
    }
    // The values of the controls on top.
    if (auto top = topState(); ui(top) && ui(top)->get__ui()) {
      std::string values;
      auto walk = [&](auto& self, kite::addons::ui::KtUIGroup& group) -> void {
        if (!group.group) return;
        for (const auto& m : *group.group->members) {
          if (!m || !m->visible || !m->exists) continue;
          auto* named = dynamic_cast<kite::addons::ui::IKtUIWidget*>(m.get());
          const std::string name = named ? named->get_name().value_or("?") : "?";
          if (auto* box = dynamic_cast<kite::addons::ui::KtUICheckBox*>(m.get()))
            values += name + "=" + (box->checked ? "1 " : "0 ");
          else if (auto* radios = dynamic_cast<kite::addons::ui::KtUIRadioGroup*>(m.get()))
            values += name + "=" + std::to_string(radios->get_selectedIndex()) + " ";
          else if (auto* stepper = dynamic_cast<kite::addons::ui::KtUINumericStepper*>(m.get()))
            values += name + "=" + std::to_string(stepper->value) + " ";
          if (auto* inner = dynamic_cast<kite::addons::ui::KtUIGroup*>(m.get())) self(self, *inner);
        }
      };
      walk(walk, *ui(top)->get__ui());
      f["values"] = values;
    }
    return f;
  }
  // What changed from one to the other: the names, with the screens, modes and widgets shown
  // as they are after (a value toggled counts as changed, whatever it became).
  static Facts delta(const Facts& before, const Facts& after) {
    Facts d;
    for (const auto& [k, v] : after) {
      const auto was = before.find(k);
      if (was != before.end() && was->second == v) continue;
      d[k] = k == "screens" || k == "modes" || k == "shown" ? v : "changed";
    }
    return d;
  }
  static std::string told(const Facts& f) {
    std::string out;
    for (const auto& [k, v] : f) out += "\n    " + k + ": " + v;
    return out.empty() ? "\n    nothing" : out;
  }

  // The hand's stops on top, in its lists' order, each named "NAME#N" (its N-th of that name).
  std::vector<std::pair<std::string, Widget>> stops() {
    std::vector<std::pair<std::string, Widget>> out;
    auto top = topState();
    auto* s = ui(top);
    if (!s || !s->get_cursor()) return out;
    std::map<std::string, int> seen;
    for (const auto& list : s->get_cursor()->_lists)
      for (const auto& w : *list.widgets) {
        auto* o = dynamic_cast<kite::KtObject*>(w.get());
        if (!o || !o->visible || !o->exists || !shownOnTop(*s->get__ui(), *o)) continue;
        const std::string name = w->get_name().value_or("?");
        out.emplace_back(name + "#" + std::to_string(seen[name]++), w);
      }
    return out;
  }
  // The layout's controls drawn on top, by name: what a panel or page shown changes (the
  // hand's lists take them in only at the next arrow).
  std::string shownNames() {
    auto top = topState();
    auto* s = ui(top);
    if (!s || !s->get__ui()) return "";
    auto& layout = *s->get__ui();
    std::vector<std::string> names;
    auto walk = [&](auto& self, kite::addons::ui::KtUIGroup& group) -> void {
      if (!group.group) return;
      for (const auto& m : *group.group->members) {
        if (!m || !m->visible || !m->exists) continue;
        auto* pointable = dynamic_cast<kite::addons::ui::ICursorPointable*>(m.get());
        auto* widget = dynamic_cast<kite::addons::ui::IKtUIWidget*>(m.get());
        if (pointable && widget && !pointable->pointerOnly && shownOnTop(layout, *m))
          names.push_back(widget->get_name().value_or("?"));
        if (auto* inner = dynamic_cast<kite::addons::ui::KtUIGroup*>(m.get())) self(self, *inner);
      }
    };
    walk(walk, layout);
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names) out += n + " ";
    return out;
  }
  Widget stopNamed(const std::string& id) {
    for (const auto& [n, w] : stops())
      if (n == id) return w;
    return nullptr;
  }
  std::string idOf(const Widget& w) {
    for (const auto& [n, x] : stops())
      if (x == w) return n;
    return "none";
  }
  // A widget of a nested layout or the screen's own list: shown as its flags say.
  static bool shownOnTop(kite::addons::ui::KtUI& layout, kite::KtObject& thing) {
    return testing::drawnOnTopOf(layout, thing)
        .value_or(thing.visible && thing.exists && thing.x >= 0 && thing.y >= 0);
  }

  // The hand's lists made as an arrow makes them, the hand hidden again: a screen opened by
  // the mouse lists what it shows only then.
  void listTheHandsStops() {
    auto top = topState();
    auto cursor = ui(top) ? ui(top)->get_cursor() : nullptr;
    if (!cursor) return;
    const bool was = cursor->visible;
    arrow('D');
    if (!was) cursor->set_visible(false);
    loopStep();
  }
  // Where each arrow of the device takes the hand from each stop, as the screen stands: read
  // once the arrow is taken (a walk's and a press's arrows take the steps after too).
  using Moves = std::map<std::string, std::map<char, std::string>>;
  Moves learnMoves() {
    Moves moves;
    auto top = topState();
    auto cursor = ui(top)->get_cursor();
    for (const auto& [id, w] : stops())
      for (char a : {'U', 'D', 'L', 'R'}) {
        if (!cursor->jumpTo(w)) continue;
        cursor->set_visible(true);
        loopStep();
        arrow(a, true);
        if (topState() != top) return moves;
        moves[id][a] = cursor->visible ? idOf(cursor->getCurrentWidget()) : "none";
      }
    cursor->set_visible(false);
    return moves;
  }
  // The arrows from one stop to another along the moves; empty when the other is out of reach.
  static std::string route(const Moves& moves, const std::string& from, const std::string& to) {
    std::map<std::string, std::string> path{{from, ""}};
    std::deque<std::string> todo{from};
    while (!todo.empty()) {
      const std::string at = todo.front();
      todo.pop_front();
      if (at == to) return path[at];
      const auto m = moves.find(at);
      if (m == moves.end()) continue;
      for (const auto& [a, next] : m->second)
        if (!path.count(next)) {
          path[next] = path[at] + a;
          todo.push_back(next);
        }
    }
    return "?";
  }
  // Whether no arrow leads to the stop while one leads to another stop in its very box.
  bool twinReached(const std::string& id, const Moves& moves) {
    auto reachedAt = [&](const std::string& stop) {
      for (const auto& [from, to] : moves)
        for (const auto& [a, t] : to)
          if (t == stop && from != stop) return true;
      return false;
    };
    if (reachedAt(id)) return false;
    auto boxOf = [&](const Widget& w) {
      auto* o = dynamic_cast<kite::KtObject*>(w.get());
      return std::vector<double>{o->x, o->y, w->get_width(), w->get_height()};
    };
    const Widget self = stopNamed(id);
    if (!self) return false;
    const auto box = boxOf(self);
    for (const auto& [other, w] : stops()) {
      if (other == id || !reachedAt(other)) continue;
      const auto b = boxOf(w);
      bool same = true;
      for (size_t i = 0; i < 4; ++i) same = same && std::abs(b[i] - box[i]) <= 1;
      if (same) return true;
    }
    return false;
  }
  // The hand shown by the device's first arrow, then walked to the stop; whether it got there.
  bool walkTo(const std::string& id, const Moves& moves, std::string& why) {
    auto top = topState();
    auto cursor = ui(top)->get_cursor();
    if (!cursor) return why = "no hand", false;
    pointerAside();
    if (!cursor->visible) arrow('D');
    // A first arrow that showed the hand where it waited, or moved it: the walk starts there.
    for (int tries = 0; tries < 4; ++tries) {
      if (topState() != top) return why = "an arrow left the screen", false;
      if (!cursor->visible) return why = "the arrows show no hand", false;
      const std::string at = idOf(cursor->getCurrentWidget());
      if (at == id) return true;
      const std::string way = route(moves, at, id);
      if (way == "?") return why = "no arrows lead from " + at, false;
      for (char a : way) {
        arrow(a);
        if (topState() != top) return why = "an arrow left the screen", false;
      }
      if (cursor->visible && idOf(cursor->getCurrentWidget()) == id) return true;
    }
    return why = "the walk ends on " + idOf(cursor->getCurrentWidget()), false;
  }
  // The hand drawn at its own size beside what it points at, over none of it.
  static void handStandsBeside(kite::addons::ui::KtUICursor& cursor, const std::string& step) {
    auto* on = dynamic_cast<kite::KtObject*>(cursor.getCurrentWidget().get());
    if (!on) return;
    double bx = on->x, by = on->y, bw = cursor.getCurrentWidget()->get_width(),
           bh = cursor.getCurrentWidget()->get_height();
    if (const Ref<kite::KtObject> stepper = cursor.stepperHolding(cursor.getCurrentWidget()))
      bx = stepper->x, by = stepper->y, bw = stepper->get_width(), bh = stepper->get_height();
    if (auto* check = dynamic_cast<kite::addons::ui::KtUICheckBox*>(on); check && check->box)
      bx = check->box->x, by = check->box->y, bw = check->box->get_width(),
      bh = check->box->get_height();
    const double l = cursor.x, r = l + cursor.get_width(), t = cursor.y, u = t + cursor.get_height();
    EXPECT_EQ(cursor.scale->x, 1) << step << ": the hand drawn smaller";
    EXPECT_TRUE(r <= bx + 0.5 || l >= bx + bw - 0.5 || u <= by + 0.5 || t >= by + bh - 0.5)
        << step << ": the hand at " << l << "," << t << " lies over its widget at " << bx << ","
        << by << " " << bw << "x" << bh;
  }

  // A way to the screen or dialog the table presses: from wherever the game stands, to it.
  using Road = std::function<void()>;

  // Every stop on top as the road leaves it: clicked, and walked to and pressed by the device,
  // each from the road's end; the two change the same. `same` names stops whose press is
  // another stop's click (a name field's Return is its screen's Continue); `atRandom` those that draw
  // colours at random, whose colours are not compared.
  void pressEveryStop(const std::string& screen, const Road& road,
                      const std::map<std::string, std::string>& same = {},
                      const std::set<std::string>& atRandom = {}) {
    ASSERT_NO_FATAL_FAILURE(road());
    settle();
    listTheHandsStops();
    const Facts start = facts();
    auto ids = stops();
    ASSERT_FALSE(ids.empty()) << screen << ": no stop of the hand";
    Moves moves = learnMoves();
    auto idsNow = [&] {
      std::vector<std::string> out;
      for (const auto& [id, w] : stops()) out.push_back(id);
      return out;
    };
    const std::vector<std::string> startIds = idsNow();
    // A press may change what the screen opens with (the video page's full screen): the
    // screens and dialogs open are the road's end.
    auto at = [&](const Facts& f) { return f.at("screens") == start.at("screens"); };
    // The road taken again before the walk, and before a click after a press that changed
    // anything: a press may leave what the next one meets changed (a value stepped to its end,
    // a panel open, a card chosen, which the arrows' ways depend on).
    auto ready = [&](bool always) {
      if (!always && facts() == start) return true;
      road();
      settle();
      listTheHandsStops();
      return at(facts());
    };
    for (const auto& [id, unused] : ids) {
      const std::string step = screen + " " + id + " by " + device();
      SCOPED_TRACE(step);
      // The click the press is held to.
      const std::string clicked = same.count(id) ? same.at(id) : id;
      ASSERT_TRUE(ready(false)) << step << ": the road no longer reaches the screen" << told(facts());
      Widget target = stopNamed(clicked);
      ASSERT_TRUE(target) << step << ": no stop " << clicked;
      Facts before = facts();
      ASSERT_NO_FATAL_FAILURE(click(target));
      settle();
      Facts byClick = delta(before, facts());

      ASSERT_TRUE(ready(true)) << step << ": the road no longer reaches the screen" << told(facts());
      // A screen that lists other stops at this opening: the arrows' ways are learned again.
      if (idsNow() != startIds) moves = learnMoves();
      // Of two stops in one box (a card and the picture over it) the arrows reach one: the
      // player sees one widget there, pressed through the other.
      if (twinReached(id, moves)) continue;
      std::string why;
      const bool reached = walkTo(id, moves, why);
      if (!mendedElsewhere(screen, id, GetParam().by)) {
        EXPECT_TRUE(reached) << step << ": the hand is not walked there: " << why;
      }
      if (!reached) continue;
      auto cursor = ui(topState())->get_cursor();
      handStandsBeside(*cursor, step);
      before = facts();
      accept();
      settle();
      Facts byPress = delta(before, facts());
      // A roll may draw the colours it had.
      if (atRandom.count(id)) byClick.erase("colours"), byPress.erase("colours");
      if (mendedElsewhere(screen, id, GetParam().by)) continue;
      EXPECT_EQ(byPress, byClick) << step << "\n  the click changed:" << told(byClick)
                                  << "\n  " << device() << " changed:" << told(byPress);
    }
  }

  SDL_Joystick* pad = nullptr;
  SDL_JoystickID padId = -1;
};

const PressRow ROWS[] = {
    {"Keys800x600", 800, 600, By::Keys, false},
    {"Keys1280x720", 1280, 720, By::Keys, false},
    {"Keys1920x1080", 1920, 1080, By::Keys, false},
    {"Pad800x600", 800, 600, By::Pad, true},
    {"Pad1280x720", 1280, 720, By::Pad, true},
    {"Pad1920x1080", 1920, 1080, By::Pad, true},
    // The fresh install's pad at the sizes where its walks differ from the chosen pad's (the
    // map lists its stops in another order there); at 1280x720 every stop's walk, hand, click
    // and press were the chosen pad's row over again.
    {"PadFresh800x600", 800, 600, By::Pad, false},
    {"PadFresh1920x1080", 1920, 1080, By::Pad, false},
    // The HD style at a smooth step of the window's scale, where its map's hand stood on the
    // bar's Quit and not on the hero's site; its widgets are the original's, at one size.
    {"KeysHD1280x720", 1280, 720, By::Keys, false, true},
};

// The roads' steps.
class PressEveryStopRoads : public PressEveryStopTest {
 protected:
  // The stop of that name ("NAME" for its first) on top clicked, and the frames after it. A
  // dialog the last click opens may show its stops a few frames after the fades (its pictures
  // decoded behind them): the stop is waited for.
  void clickStop(const std::string& name) {
    const std::string id = name.find('#') == std::string::npos ? name + "#0" : name;
    Widget w;
    stepUntilThere([&] { return static_cast<bool>(w = stopNamed(id)); }, "the stop " + id);
    ASSERT_TRUE(w) << "no stop " << id << " on " << classOf(*topState()) << ": " << shownNames();
    ASSERT_NO_FATAL_FAILURE(click(w));
    settle();
  }
  // A new screen in the place of what stands, settled: the one before may be of its class.
  void switchTo(const Ref<kite::KtState>& screen) {
    KtG::switchState(screen);
    ASSERT_GE(stepUntilSettledOn(screen), 0) << classOf(*screen);
    loopSteps(10);
  }
  void toTitle() { switchTo(make<State_Title>()); }
  // The save menu, the first slot holding the game saved as the table began.
  void toSaveMenu() {
    if (!savedGame.empty()) write(saves() + "SAVE_SLOT_1.evg", savedGame);
    switchTo(make<State_SaveMenu>());
  }
  // A new game on the first slot, to the world map, once.
  void newGame() {
    ASSERT_NO_FATAL_FAILURE(toSaveMenu());
    press(KtG::get_state(), "play", 1);
    ASSERT_GE(chooseDefaultNewGame(), 0);
    ASSERT_GE(acceptNaming(), 0);
    ASSERT_GE(stepUntilSettled<State_Overworld>(), 0);
    loopSteps(10);
    savedGame = read(saves() + "SAVE_SLOT_1.evg");
    ASSERT_FALSE(savedGame.empty()) << "the new game is saved";
  }
  void toMap() { switchTo(make<State_Overworld>()); }
  std::string savedGame;
  // The pages a screen opened by itself (its tutorial) closed by their Next.
  void closeTutorial() {
    auto screen = KtG::get_state();
    for (int i = 0; i < 8 && cast<Popup_Tutorial>(screen->subState); ++i) {
      press(screen->subState, "next");
      settle();
    }
  }
  // The menu key of the device in use (Escape, the pad's Start): a key would take the keys back
  // from a pad the player has not chosen.
  void menuKey() {
    if (GetParam().by == By::Pad)
      tapPad(SDL_CONTROLLER_BUTTON_START);
    else
      tapKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    settle();
  }
  // After the map's Party: the party screen itself, uncovered, however many frames its switch
  // takes past the click's settling, and its tutorial closed.
  void toPartyScreen() {
    ASSERT_GE(stepUntilSettled<State_Party>(), 0);
    closeTutorial();
  }
};

TEST_P(PressEveryStopRoads, TheTitleAndTheSaveMenu) {
  pressEveryStop("title", [&] { toTitle(); });
  pressEveryStop("save menu", [&] { toSaveMenu(); });
}

TEST_P(PressEveryStopRoads, TheMapItsBarItsMenuAndThePreview) {
  ASSERT_NO_FATAL_FAILURE(newGame());
  pressEveryStop("map", [&] { toMap(); });
  pressEveryStop("map menu", [&] {
    toMap();
    menuKey();
  });
  pressEveryStop("site preview", [&] {
    toMap();
    clickStop("btn_battle");
  });
}

TEST_P(PressEveryStopRoads, TheOptionsEveryPageAndTheAchievements) {
  ASSERT_NO_FATAL_FAILURE(newGame());
  auto options = [&] {
    toMap();
    clickStop("options_btn");
  };
  pressEveryStop("options", options);
  // The video page's choices change the row's window and the controls' its device: their
  // presses stand in OptionsArrowsTest.
  for (const char* page : {"btn_audio", "btn_access", "btn_misc", "btn_achievements"})
    pressEveryStop(std::string("options ") + page, [&] {
      options();
      clickStop(page);
    });
}

TEST_P(PressEveryStopRoads, TheJournalTipsScenesAndBonusMissions) {
  ASSERT_NO_FATAL_FAILURE(newGame());
  for (const char* button : {"journal_btn", "tips_btn", "movies_btn", "bonus_btn"})
    pressEveryStop(button, [&] {
      toMap();
      clickStop(button);
    });
}

TEST_P(PressEveryStopRoads, TheTownItsShopsAndTheRecruitPanel) {
  ASSERT_NO_FATAL_FAILURE(newGame());
  OmniData::OMNI->party_data->gold = 400;
  auto town = [&] {
    switchTo(make<State_Town>(std::string("ford_market")));
    closeTutorial();
  };
  pressEveryStop("town", town);
  for (const char* button : {"btn_item_0", "btn_item_1", "btn_item_2", "btn_recruit"})
    pressEveryStop(std::string("town ") + button, [&] {
      town();
      clickStop(button);
    });
}

TEST_P(PressEveryStopRoads, ThePartyAndItsTree) {
  ASSERT_NO_FATAL_FAILURE(newGame());
  pressEveryStop("party", [&] {
    toMap();
    clickStop("party_btn");
    ASSERT_NO_FATAL_FAILURE(toPartyScreen());
  });
}

// A game saved in the first slot: its File, its Delete's question.
TEST_P(PressEveryStopRoads, TheSlotsFileAndTheDeleteQuestion) {
  ASSERT_NO_FATAL_FAILURE(newGame());
  pressEveryStop("saved slot", [&] { toSaveMenu(); });
  pressEveryStop("delete question", [&] {
    toSaveMenu();
    clickStop("btn_delete");
  });
}

// A new game's naming on the second slot, each time a new one, and an item's reward screen.
TEST_P(PressEveryStopRoads, TheNamingAndTheRewardScreens) {
  ASSERT_NO_FATAL_FAILURE(newGame());
  pressEveryStop(
      "naming",
      [&] {
        // The last one's save, written behind the frames, lands first.
        if (written(saves() + "SAVE_SLOT_2.evg")) std::filesystem::remove(saves() + "SAVE_SLOT_2.evg");
        toSaveMenu();
        press(KtG::get_state(), "play", 2);
        ASSERT_GE(chooseDefaultNewGame(), 0);
        ASSERT_GE(stepUntilSettled<State_YouGot>(), 0);
      },
      // Return on the name is the screen's Continue.
      {{"text_input_pick#0", "btn_continue#0"}});
  pressEveryStop("item reward", [&] {
    switchTo(make<State_YouGot>(nullptr, -1, std::string("item,weapon-sword-1-1|armor-helm-1-2")));
  });
}

TEST_P(PressEveryStopRoads, TheRedesignOfARecruit) {
  ASSERT_NO_FATAL_FAILURE(newGame());
  const auto recruit = make<Character>("berserker", "ber1", "Tavish", 0.0, 1);
  OmniData::OMNI->party_data->addCharacter(recruit);
  pressEveryStop("redesign", [&] {
    toMap();
    clickStop("party_btn");
    ASSERT_NO_FATAL_FAILURE(toPartyScreen());
    auto party = cast<State_Party>(KtG::get_state());
    ASSERT_TRUE(party);
    for (const auto& gem : party->gems)
      if (gem && gem->char_ == recruit) party->selectGem(gem, recruit);
    settle();
    closeTutorial();
    clickStop("redesign");
  }, {}, {"recruit_rand_char_btn#0"});
}

TEST_P(PressEveryStopRoads, TheBattlesHudAndPauseMenu) {
  ASSERT_NO_FATAL_FAILURE(newGame());
  auto battle = [&] {
    toMap();
    clickStop("btn_battle");
    clickStop("btn_begin");
    ASSERT_GE(stepUntilSettled<State_Battle>(), 0);
    loopSteps(30);
    closeTutorial();
  };
  pressEveryStop("battle", battle);
  pressEveryStop("pause menu", [&] {
    battle();
    menuKey();
  });
}

TEST_P(PressEveryStopRoads, TheCredits) {
  pressEveryStop("credits", [&] {
    toSaveMenu();
    clickStop("btn_credits");
  });
}

INSTANTIATE_TEST_SUITE_P(Rows, PressEveryStopRoads, ::testing::ValuesIn(ROWS), rowName);

// The system's pointer moves only with the mouse: the keys' and the pad's presses and the
// hand's arrows move the game's pointer (what hit tests, hover and the drawn pointer read) to
// where the hand is, never the player's; a real move of the mouse after them takes the game's
// pointer back where the mouse really is.
class SystemPointerStays : public PressEveryStopRoads {
 protected:
  static std::string warpsAsked() {
    std::string out;
    for (const auto& w : loom::ui::Mouse::takeRecordedWarps())
      out += " " + std::to_string(w.x) + "," + std::to_string(w.y);
    return out;
  }
  std::pair<int32_t, int32_t> gamePointer() {
    const auto& stage = window().get_stage();
    return {static_cast<int32_t>(stage->get_mouseX()), static_cast<int32_t>(stage->get_mouseY())};
  }
  // The battle's site opened by clicks, its first page up.
  void battleByClicks() {
    toMap();
    clickStop("btn_battle");
    clickStop("btn_begin");
    ASSERT_GE(stepUntilSettled<State_Battle>(), 0);
    loopSteps(30);
  }
};

TEST_P(SystemPointerStays, ThePressesAndTheArrowsMoveOnlyTheGamesPointer) {
  ASSERT_NO_FATAL_FAILURE(newGame());
  const bool byPad = GetParam().by == By::Pad;
  Ref<State_Battle> battle;
  Ref<Popup_Tutorial> page;
  int32_t pageIndex = 0;
  Ref<kite::addons::ui::KtUICursor> hand;
  Widget handOn;
  std::pair<int32_t, int32_t> pointerBefore;
  struct Case {
    const char* what;
    std::function<void()> road, act, did;
  };
  const Case cases[] = {
      {"Next of a tutorial page a click opened",
       [&] {
         ASSERT_NO_FATAL_FAILURE(battleByClicks());
         battle = cast<State_Battle>(KtG::get_state());
         ASSERT_TRUE(battle);
         page = cast<Popup_Tutorial>(battle->subState);
         ASSERT_TRUE(page) << "the battle opened its pages";
         pageIndex = page->curr_index;
       },
       [&] { accept(); },
       [&] {
         EXPECT_TRUE(battle->subState != page || page->curr_index > pageIndex)
             << device() << " pressed the page's Next";
       }},
      {"the hero's own key, or A on its button, and the aim onto the field",
       [&] {
         ASSERT_NO_FATAL_FAILURE(battleByClicks());
         closeTutorial();
         battle = cast<State_Battle>(KtG::get_state());
         ASSERT_TRUE(battle && battle->_battlefield && !battle->subState);
       },
       [&] {
         if (byPad) {
           auto button = battle->charMenu() ? battle->charMenu()->charButton(0) : nullptr;
           ASSERT_TRUE(button && battle->cursor);
           ASSERT_TRUE(battle->cursor->jumpTo(
               std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(button)));
           battle->cursor->set_visible(true);
           loopStep();
           accept();
           ASSERT_TRUE(battle->_battlefield->_selectedChar) << "A on the hero's button";
           arrow('R');
         } else {
           // After a key: the hand shows, and the hero's key enters the aim on the field.
           if (!battle->cursor->visible) arrow('D');
           ASSERT_TRUE(battle->cursor->visible);
           tapKey(SDLK_z, SDL_SCANCODE_Z);
         }
         loopSteps(2);
       },
       [&] {
         const auto& field = battle->_battlefield;
         ASSERT_TRUE(field->_selectedChar) << "the hero held";
         const auto [ex, ey] = field->entrySquare();
         EXPECT_EQ(field->_mouseSquareX, ex) << "its ghost on the aim's entry square";
         EXPECT_EQ(field->_mouseSquareY, ey);
       }},
      {"the hand's arrow on the map's menu",
       [&] {
         toMap();
         menuKey();
         auto top = topState();
         hand = ui(top) ? ui(top)->get_cursor() : nullptr;
         ASSERT_TRUE(hand);
         if (!hand->visible) arrow('D');
         ASSERT_TRUE(hand->visible) << "the menu's hand";
         loopStep();
         handOn = hand->getCurrentWidget();
         pointerBefore = gamePointer();
       },
       [&] { arrow('D'); },
       [&] {
         EXPECT_TRUE(hand->visible);
         EXPECT_NE(hand->getCurrentWidget(), handOn) << "the hand moved";
         EXPECT_NE(gamePointer(), pointerBefore) << "the game's pointer went with it";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " by " + (byPad ? "the pad" : "the keys"));
    ASSERT_NO_FATAL_FAILURE(c.road());
    warpsAsked();
    ASSERT_NO_FATAL_FAILURE(c.act());
    EXPECT_EQ(warpsAsked(), "") << "the system's pointer moved";
    ASSERT_NO_FATAL_FAILURE(c.did());
  }
  // After the keys, the mouse moved: the game's pointer is where the mouse really is.
  ASSERT_TRUE(hand && hand->visible);
  const auto [hx, hy] = gamePointer();
  const int x = hx > 100 ? 40 : 300, y = 30;
  displayDemo::pushMouse(SDL_MOUSEMOTION, x + 1, y);
  loopStep();
  displayDemo::pushMouse(SDL_MOUSEMOTION, x, y);
  loopSteps(3);
  EXPECT_EQ(gamePointer(), (std::pair{x, y})) << "the real mouse followed";
  EXPECT_FALSE(hand->visible) << "the mouse's move hides the hand";
  EXPECT_EQ(OmniData::OMNI->hand->lastInputMoved, GameInput::LAST_INPUT_MOUSE);
  EXPECT_EQ(warpsAsked(), "");
}

const PressRow POINTER_ROWS[] = {
    {"Keys800x600", 800, 600, By::Keys, false},
    {"Pad800x600", 800, 600, By::Pad, true},
};
INSTANTIATE_TEST_SUITE_P(Rows, SystemPointerStays, ::testing::ValuesIn(POINTER_ROWS), rowName);

}  // namespace
}  // namespace com::corvanta::vexil::pressEveryStop
