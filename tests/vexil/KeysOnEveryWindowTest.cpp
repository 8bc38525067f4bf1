// The keys and the pad on every window size the game is played at, through the application's
// loop: on the screens whose camera is centred in a wider game (battle, party, cutscene) and on
// those whose camera is not (title, map, town), the pointer the finger's Return and the pad's
// select place stands on the widget the finger shows, as the widget's own camera reads it; the
// pointer the keys steer never leaves the window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/ICursorPointable.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUITooltip.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "vexil/WindowStartUpFixture.h"
#include "vexil/app/VEXILPopUp.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/app/VirtualMouse.h"
#include "vexil/data/OmniData.h"
#include "vexil/items/Item.h"
#include "vexil/party/PartyData.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/screens/Popup_MapPreview.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_Cutscene.h"
#include "vexil/screens/State_Options.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Party.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Town.h"
#include "vexil/party/Character.h"
#include "vexil/ui/Popup_Localization.h"
#include "vexil/ui/Popup_Radios.h"
#include "vexil/ui/Popup_Redesign.h"
#include "kite/addons/ui/KtUIColorSwatch.h"
#include "kite/addons/ui/KtUIColorSwatchSelecter.h"
#include "vexil/ui/CursorRegion.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "vexil/ui/UI_Merchandise.h"
#include "vexil/ui/UI_Recruit.h"
#include "vexil/ui/UI_Shop.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "vexil/util/IVEXILState.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

struct WindowRow {
  const char* name;
  int32_t width;
  int32_t height;
};

std::string rowName(const ::testing::TestParamInfo<WindowRow>& info) { return info.param.name; }

const WindowRow WINDOWS[] = {
    {"W800x600", 800, 600},     {"W1024x768", 1024, 768},   {"W1280x720", 1280, 720},
    {"W1920x1080", 1920, 1080}, {"Magnified1920x1440", 1920, 1440},
};

class KeysOnEveryWindowTest : public testing::WindowStartUpFixture,
                              public ::testing::WithParamInterface<WindowRow> {
 protected:
  void SetUp() override {
    WindowStartUpFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(startAtTitleWith({"-window", "800x600"}));
    Main::setScreenSource([] { return vellum::geom::Point{2560, 1600}; });
    Main::setWindowSize(GetParam().width, GetParam().height, false, false);
    ASSERT_EQ(window().get_width(), GetParam().width);
    ASSERT_EQ(window().get_height(), GetParam().height);
    ASSERT_GE(stepUntilSettled<State_Title>(), 0);
  }
  // One game step through the application's loop: the queued events, then the frame.
  void loopStep() {
    ++steps;
    now = static_cast<int64_t>(std::ceil(steps * 1000.0 / 60));
    app->runFrames(1);
  }
  void loopSteps(int n) {
    for (int i = 0; i < n; ++i) loopStep();
  }
  // A key pressed and let go at once, both in the queue before the next frame.
  void tapQueued(SDL_Keycode sym, SDL_Scancode scan) {
    for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = sym;
      e.key.keysym.scancode = scan;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    loopSteps(3);
  }
  void holdQueued(SDL_Keycode sym, SDL_Scancode scan, int frames) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    loopSteps(frames);
    e.type = SDL_KEYUP;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    loopSteps(2);
  }
  void enter() { tapQueued(SDLK_RETURN, SDL_SCANCODE_RETURN); }
  void down() { tapQueued(SDLK_DOWN, SDL_SCANCODE_DOWN); }
  void back() { tapQueued(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE); }
  void pointerAside() {
    window().get_stage()->setPointerPosition(2, 2);
    loopStep();
  }

  // A new game on the first slot, to the world map.
  void newGameToTheMap() {
    press(KtG::get_state(), "saves");
    ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
    press(KtG::get_state(), "play", 1);
    ASSERT_GE(chooseDefaultNewGame(), 0);
    ASSERT_GE(acceptNaming(), 0);
    ASSERT_GE(stepUntilSettled<State_Overworld>(), 0);
    loopSteps(10);
  }
  // From the map's battle button and its preview's begin into the ford, its start pages
  // closed by their next buttons.
  Ref<State_Battle> intoTheFord() {
    press(KtG::get_state(), "battle");
    loopSteps(3);
    auto preview = cast<Popup_MapPreview>(KtG::get_state()->subState);
    EXPECT_TRUE(preview);
    if (!preview) return nullptr;
    preview->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"begin"}));
    if (stepUntilSettled<State_Battle>() < 0) return nullptr;
    auto battle = cast<State_Battle>(KtG::get_state());
    loopSteps(30);
    for (int i = 0; i < 8 && battle->subState; ++i) {
      press(battle->subState, "next");
      loopSteps(20);
    }
    return battle;
  }

  static IVEXILState* ui(const Ref<kite::KtState>& state) {
    return dynamic_cast<IVEXILState*>(state.get());
  }
  static Ref<VEXILStateModule> moduleOf(const Ref<kite::KtState>& state) {
    if (auto screen = cast<VEXILState>(state)) return screen->module;
    if (auto popup = cast<VEXILPopUp>(state)) return popup->module;
    return nullptr;
  }
  // Whether the engine's mouse stands on the thing as a button reads it: its world position
  // through each camera that draws the thing.
  static bool underPointer(kite::KtObject& object) {
    const auto& cameras = object.get_cameras();
    std::vector<Ref<kite::KtCamera>> list;
    if (cameras && !cameras->empty())
      list.assign(cameras->begin(), cameras->end());
    else
      list.push_back(KtG::camera);
    // A group (a check box and the button of its label) has no picture of its own: the pointer
    // stands on it within its box.
    auto* group = dynamic_cast<kite::addons::ui::KtUIGroup*>(&object);
    for (const auto& camera : list) {
      auto p = KtG::mouse->getWorldPosition(camera);
      if (group ? p->x >= object.x && p->x <= object.x + group->get_width() && p->y >= object.y &&
                      p->y <= object.y + group->get_height()
                : object.overlapsPoint(p, true, camera))
        return true;
    }
    return false;
  }
  // Every shown widget of the finger's lists: the finger put on it, Return's jump and the pad's
  // select each leave the pointer on it, and the window's pointer inside the window.
  void everyShownWidgetTakesTheFingersPress(const Ref<kite::KtState>& state,
                                            const std::string& screen) {
    auto* s = ui(state);
    ASSERT_TRUE(s) << screen;
    auto cursor = s->get_cursor();
    auto module = moduleOf(state);
    ASSERT_TRUE(cursor && module) << screen;
    int checked = 0;
    for (size_t l = 0; l < cursor->_lists.size(); ++l) {
      const auto widgets = *cursor->_lists[l].widgets;
      for (const auto& widget : widgets) {
        auto* object = dynamic_cast<kite::KtObject*>(widget.get());
        if (!object || !object->visible || !object->exists) continue;
        // A widget outside the game's screen is shown to no one.
        if (object->x < 0 || object->y < 0) continue;
        ASSERT_TRUE(cursor->jumpTo(widget));
        cursor->set_visible(true);
        const std::string name = screen + " " + widget->get_name().value_or("?") + " at " +
                                 std::to_string(int(object->x)) + "," +
                                 std::to_string(int(object->y));
        module->jumpToCursor();
        EXPECT_TRUE(underPointer(*object)) << "Return: " << name;
        const double wx = window().get_stage()->get_mouseX(), wy = window().get_stage()->get_mouseY();
        EXPECT_TRUE(wx >= 0 && wy >= 0 && wx < window().get_width() && wy < window().get_height())
            << name << ": " << wx << "," << wy;
        // Away, and the finger back on the widget (the pointer's move took it along).
        VEXILState::virtualMouse->setWindowPosition(1, 1);
        cursor->jumpTo(widget);
        if (auto screenState = cast<VEXILState>(state)) {
          screenState->onPadSelect();
          if (screenState->module) screenState->module->_padTapPending = false;
          EXPECT_TRUE(underPointer(*object)) << "the pad's select: " << name;
        }
        ++checked;
      }
    }
    EXPECT_GT(checked, 0) << screen << " lists no shown widget";
    cursor->set_visible(false);
  }
  // Held D, S, A and W in turn: the window's pointer stays inside the window, and reaches its
  // top left corner.
  void theSteeredPointerStaysInTheWindow(const std::string& screen) {
    struct Key {
      SDL_Keycode sym;
      SDL_Scancode scan;
    };
    // The fastest pointer the options offer, so that a second and a half crosses the widest
    // window.
    VEXILState::virtualMouse->set_speed(8);
    for (Key k : {Key{SDLK_d, SDL_SCANCODE_D}, Key{SDLK_s, SDL_SCANCODE_S},
                  Key{SDLK_a, SDL_SCANCODE_A}, Key{SDLK_w, SDL_SCANCODE_W}}) {
      ASSERT_NO_FATAL_FAILURE(holdQueued(k.sym, k.scan, 90));
      const double x = window().get_stage()->get_mouseX(), y = window().get_stage()->get_mouseY();
      EXPECT_TRUE(x >= 0 && y >= 0 && x < window().get_width() && y < window().get_height())
          << screen << " after " << SDL_GetKeyName(k.sym) << ": " << x << "," << y;
    }
    const double x = window().get_stage()->get_mouseX(), y = window().get_stage()->get_mouseY();
    EXPECT_LE(x, 1) << screen << ": the keys reached the window's left edge";
    EXPECT_LE(y, 1) << screen << ": and its top";
    VEXILState::refreshVirtualMouse();
  }
  // Taps the key until the finger shows the widget, then Return.
  void returnOn(const Ref<kite::KtState>& state, const std::string& name, SDL_Keycode sym,
                SDL_Scancode scan) {
    auto* s = ui(state);
    ASSERT_TRUE(s);
    auto cursor = s->get_cursor();
    // By its name in the layout, or in the finger's lists (a nested layout's widget).
    auto target = widget(s->get__ui(), name);
    auto wanted = std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(target);
    for (const auto& list : cursor->_lists)
      for (const auto& w : *list.widgets)
        if (!wanted && w->get_name() == name) wanted = w;
    ASSERT_TRUE(wanted) << name;
    ASSERT_NO_FATAL_FAILURE(reach(state, wanted, sym, scan)) << name;
    enter();
  }
  // Taps the key until the finger shows the widget.
  void reach(const Ref<kite::KtState>& state, const kite::addons::ui::KtUICursor::Widget& wanted,
             SDL_Keycode sym, SDL_Scancode scan) {
    auto cursor = ui(state)->get_cursor();
    ASSERT_TRUE(cursor && wanted);
    for (int i = 0; i < 40 && !(cursor->visible && cursor->getCurrentWidget() == wanted); ++i)
      tapQueued(sym, scan);
    ASSERT_TRUE(cursor->visible && cursor->getCurrentWidget() == wanted)
        << "the keys never bring the finger to " << wanted->get_name().value_or("?");
  }

  // The ford's market, settled.
  Ref<State_Town> intoTheMarket() {
    KtG::switchState(make<State_Town>(std::string("ford_market")));
    EXPECT_GE(stepUntilSettled<State_Town>(), 0);
    loopSteps(10);
    return cast<State_Town>(KtG::get_state());
  }
  // The pointer aside, the keys onto the town's button and Return: its panel opens.
  void openByKeys(const Ref<State_Town>& town, const std::string& button, const std::string& mode) {
    ASSERT_TRUE(town);
    pointerAside();
    ASSERT_NO_FATAL_FAILURE(returnOn(town, button, SDLK_RIGHT, SDL_SCANCODE_RIGHT));
    loopSteps(10);
    ASSERT_EQ(town->_ui->get_currMode(), mode) << "Return on " << button;
  }

  // Whether the layout draws the thing: it and every group above it shown, and no plain
  // picture (a panel, a backdrop) drawn after it over the whole of it.
  static bool drawnOnTop(kite::addons::ui::KtUI& ui, kite::KtObject& thing) {
    std::vector<std::pair<kite::KtSprite*, bool>> drawn;
    auto walk = [&](auto& self, kite::addons::ui::KtUIGroup& group, bool above) -> void {
      if (!group.group) return;
      for (const auto& m : *group.group->members) {
        if (!m) continue;
        const bool on = above && m->visible && m->exists;
        drawn.emplace_back(m.get(), on);
        if (auto* inner = dynamic_cast<kite::addons::ui::KtUIGroup*>(m.get())) self(self, *inner, on);
      }
    };
    walk(walk, ui, ui.visible);
    auto at = std::find_if(drawn.begin(), drawn.end(),
                           [&](const auto& d) { return d.first == &thing; });
    if (at == drawn.end() || !at->second) return false;
    for (auto it = at + 1; it != drawn.end(); ++it) {
      kite::KtSprite& c = *it->first;
      if (!it->second || !dynamic_cast<kite::addons::ui::KtUISprite*>(&c) ||
          dynamic_cast<kite::addons::ui::ICursorPointable*>(&c) || c.alpha < 0.5)
        continue;
      // A selection frame drawn over a card is no panel: a panel is far larger than the thing.
      if (c.get_width() * c.get_height() < 2 * thing.get_width() * thing.get_height()) continue;
      if (c.x <= thing.x && c.y <= thing.y && c.x + c.get_width() >= thing.x + thing.get_width() &&
          c.y + c.get_height() >= thing.y + thing.get_height())
        return false;
    }
    return true;
  }
  // The finger of the state on top shows on a widget its layout draws on top, and the finger
  // of every state below it is hidden; Return then puts the pointer on that widget.
  void theFingerShowsWhatReturnPresses(const std::string& step) {
    Ref<kite::KtState> top = KtG::get_state();
    while (top->subState) {
      auto below = ui(top) ? ui(top)->get_cursor() : nullptr;
      EXPECT_FALSE(below && below->visible) << step << ": a finger shows under the dialog";
      top = top->subState;
    }
    auto cursor = ui(top)->get_cursor();
    ASSERT_TRUE(cursor && cursor->visible) << step << ": no finger on top";
    auto* on = dynamic_cast<kite::KtObject*>(cursor->getCurrentWidget().get());
    ASSERT_TRUE(on) << step;
    const std::string name = step + ", " + cursor->getCurrentWidget()->get_name().value_or("?");
    EXPECT_TRUE(drawnOnTop(*ui(top)->get__ui(), *on)) << name << ": not drawn on top";
    // The finger stands by the widget: within its own width of the widget's box.
    const double fw = cursor->get_width(), fh = cursor->get_height();
    const double w = cursor->getCurrentWidget()->get_width(), h = cursor->getCurrentWidget()->get_height();
    EXPECT_TRUE(cursor->x + fw >= on->x - 4 && cursor->x <= on->x + w + 4 &&
                cursor->y + fh >= on->y && cursor->y <= on->y + h)
        << name << ": the finger at " << cursor->x << "," << cursor->y << " is not by it, at "
        << on->x << "," << on->y;
    moduleOf(top)->jumpToCursor();
    EXPECT_TRUE(underPointer(*on)) << name << ": Return presses elsewhere";
  }
  // For every shown widget of the finger's lists, the finger drawn by it lies over no other
  // shown widget of the lists.
  void theFingerLiesOverNoNeighbour(const Ref<kite::KtState>& state, const std::string& screen) {
    auto cursor = ui(state)->get_cursor();
    ASSERT_TRUE(cursor) << screen;
    std::vector<kite::addons::ui::KtUICursor::Widget> shown;
    for (const auto& list : cursor->_lists)
      for (const auto& w : *list.widgets)
        if (auto* o = dynamic_cast<kite::KtObject*>(w.get());
            o && o->visible && o->exists && drawnOnTop(*ui(state)->get__ui(), *o))
          shown.push_back(w);
    ASSERT_FALSE(shown.empty()) << screen;
    for (const auto& w : shown) {
      ASSERT_TRUE(cursor->jumpTo(w));
      const double l = cursor->x, t = cursor->y;
      const double r = l + cursor->get_width(), b = t + cursor->get_height();
      for (const auto& other : shown) {
        auto* o = dynamic_cast<kite::KtObject*>(other.get());
        if (other == w) continue;
        const bool over = o->x < r && o->x + other->get_width() > l && o->y < b &&
                          o->y + other->get_height() > t;
        EXPECT_FALSE(over) << screen << ": the finger of " << w->get_name().value_or("?")
                           << " lies over " << other->get_name().value_or("?");
      }
    }
    cursor->set_visible(false);
  }
  // Each arrow from each shown widget of the finger's lists takes the finger to a shown widget
  // that way on the screen (its centre past the widget's own in the arrow's direction) or leaves
  // it there; by those moves the finger reaches, from its first widget, every control the
  // screen shows on top (the layout's, and the `others` set beside it).
  void theArrowsFollowTheScreen(const Ref<kite::KtState>& state, const std::string& screen,
                                const std::vector<kite::addons::ui::KtUICursor::Widget>& others = {}) {
    // A magnified window shows the layout of the largest size it holds, whose row walks it.
    if (std::string(GetParam().name).rfind("Magnified", 0) == 0) return;
    using Widget = kite::addons::ui::KtUICursor::Widget;
    auto cursor = ui(state)->get_cursor();
    auto& layout = *ui(state)->get__ui();
    ASSERT_TRUE(cursor) << screen;
    auto nameOf = [](const Widget& w) {
      auto* o = dynamic_cast<kite::KtObject*>(w.get());
      if (!o) return std::string("none");
      return w->get_name().value_or("?") + " at " + std::to_string(int(o->x)) + "," +
             std::to_string(int(o->y));
    };
    auto* self = this;
    auto shownOnTop = [&](const Widget& w) {
      auto* o = dynamic_cast<kite::KtObject*>(w.get());
      return o && o->visible && o->exists && self->drawnOnTop(layout, *o);
    };
    // Every control drawn on top: the layout's pointable widgets but the pointer's own.
    std::vector<Widget> controls = others;
    auto collect = [&](auto& me, kite::addons::ui::KtUIGroup& group) -> void {
      if (!group.group) return;
      for (const auto& m : *group.group->members) {
        if (!m || !m->visible || !m->exists) continue;
        auto* pointable = dynamic_cast<kite::addons::ui::ICursorPointable*>(m.get());
        auto widget = std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(m);
        if (pointable && !pointable->pointerOnly && widget && m->x >= 0 && m->y >= 0 &&
            drawnOnTop(layout, *m))
          controls.push_back(widget);
        // A control is one as a whole (a check box and the button of its label).
        if (auto* inner = dynamic_cast<kite::addons::ui::KtUIGroup*>(m.get()); inner && !pointable)
          me(me, *inner);
      }
    };
    collect(collect, layout);
    std::vector<Widget> listed;
    for (const auto& list : cursor->_lists)
      for (const auto& w : *list.widgets)
        if (shownOnTop(w) || std::find(others.begin(), others.end(), w) != others.end())
          listed.push_back(w);
    ASSERT_FALSE(listed.empty()) << screen;
    struct Arrow {
      SDL_Keycode sym;
      SDL_Scancode scan;
      int hx, hy;
      const char* name;
    };
    const Arrow arrows[] = {{SDLK_RIGHT, SDL_SCANCODE_RIGHT, 1, 0, "Right"},
                            {SDLK_LEFT, SDL_SCANCODE_LEFT, -1, 0, "Left"},
                            {SDLK_DOWN, SDL_SCANCODE_DOWN, 0, 1, "Down"},
                            {SDLK_UP, SDL_SCANCODE_UP, 0, -1, "Up"}};
    auto centre = [](const Widget& w) {
      auto* o = dynamic_cast<kite::KtObject*>(w.get());
      return std::pair<double, double>(o->x + w->get_width() / 2, o->y + w->get_height() / 2);
    };
    std::vector<std::pair<Widget, Widget>> moves;
    for (const Widget& from : listed) {
      for (const Arrow& a : arrows) {
        const std::string step = screen + ": " + a.name + " from " + nameOf(from);
        ASSERT_TRUE(cursor->jumpTo(from)) << step;
        cursor->set_visible(true);
        loopStep();
        ASSERT_NO_FATAL_FAILURE(tapQueued(a.sym, a.scan));
        const Widget to = cursor->getCurrentWidget();
        ASSERT_TRUE(cursor->visible && to) << step;
        EXPECT_TRUE(std::find(listed.begin(), listed.end(), to) != listed.end())
            << step << " reached " << nameOf(to) << ", not shown on top";
        if (to != from) {
          const auto [fx, fy] = centre(from);
          const auto [tx, ty] = centre(to);
          EXPECT_GT(a.hx ? (tx - fx) * a.hx : (ty - fy) * a.hy, 0)
              << step << " went to " << nameOf(to) << " at " << tx << "," << ty
              << ", not that way from " << fx << "," << fy;
        }
        moves.emplace_back(from, to);
      }
    }
    // From the first widget, along the moves.
    std::vector<Widget> reached{listed.front()};
    for (size_t i = 0; i < reached.size(); ++i)
      for (const auto& [from, to] : moves)
        if (from == reached[i] && std::find(reached.begin(), reached.end(), to) == reached.end())
          reached.push_back(to);
    for (const Widget& c : controls)
      EXPECT_TRUE(std::find(reached.begin(), reached.end(), c) != reached.end())
          << screen << ": the arrows never reach " << nameOf(c);
    cursor->set_visible(false);
  }
};

TEST_P(KeysOnEveryWindowTest, TheTitleAndTheMapTakeTheFingersPressWhereItShows) {
  everyShownWidgetTakesTheFingersPress(KtG::get_state(), "title");
  theSteeredPointerStaysInTheWindow("title");
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  everyShownWidgetTakesTheFingersPress(KtG::get_state(), "map");
  theSteeredPointerStaysInTheWindow("map");
  // The map's battle button by the keys: Down shows the finger, Return opens the preview.
  auto map = cast<State_Overworld>(KtG::get_state());
  pointerAside();
  ASSERT_NO_FATAL_FAILURE(returnOn(map, "btn_battle", SDLK_DOWN, SDL_SCANCODE_DOWN));
  loopSteps(10);
  auto preview = cast<Popup_MapPreview>(map->subState);
  ASSERT_TRUE(preview) << "Return on the battle button";
  // The preview's buttons are the finger's too: Down to the enemies and Right lead to Begin,
  // whose Return begins.
  loopSteps(10);
  down();
  ASSERT_NO_FATAL_FAILURE(returnOn(preview, "btn_begin", SDLK_RIGHT, SDL_SCANCODE_RIGHT));
  EXPECT_GE(stepUntilSettled<State_Battle>(), 0) << "Return on Begin entered the battle";
}

// The map scrolled as its drag scrolls it, as far as DEFEND stays in the window: the site's
// buttons scroll with the map while the bar stands still, and the finger's press lands on each
// where it shows. A window the whole map fits in does not scroll.
TEST_P(KeysOnEveryWindowTest, TheScrolledMapTakesTheFingersPressWhereItShows) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  auto map = cast<State_Overworld>(KtG::get_state());
  ASSERT_TRUE(map && map->btn_battle && map->btn_battle->visible);
  const auto& camera = KtG::camera;
  const double startX = camera->scroll->x, startY = camera->scroll->y;
  // DEFEND's corner a little inside the window's, wherever the map lets it go.
  const double wantX = map->btn_battle->x - 40, wantY = map->btn_battle->y - 30;
  // From where the map's scroll point stands, which the scroll bounds may hold back.
  map->scrollMapAbsolute(wantX - map->scrollPointRaw->x, wantY - map->scrollPointRaw->y);
  loopSteps(90);
  const double roomX = camera->maxScrollX.value_or(0) - camera->width;
  const double roomY = camera->maxScrollY.value_or(0) - camera->height;
  const bool fits = roomX <= startX && roomY <= startY;
  if (fits) {
    EXPECT_EQ(camera->scroll->x, startX) << "the whole map shows: it does not scroll";
    EXPECT_EQ(camera->scroll->y, startY);
  } else {
    EXPECT_NEAR(camera->scroll->x, std::min(wantX, roomX), 1) << "the map scrolled";
    EXPECT_NEAR(camera->scroll->y, std::min(wantY, roomY), 1);
  }
  everyShownWidgetTakesTheFingersPress(map, "scrolled map");
  pointerAside();
  ASSERT_NO_FATAL_FAILURE(returnOn(map, "btn_battle", SDLK_DOWN, SDL_SCANCODE_DOWN));
  loopSteps(10);
  EXPECT_TRUE(cast<Popup_MapPreview>(map->subState)) << "Return on DEFEND of the scrolled map";
}

TEST_P(KeysOnEveryWindowTest, TheTownAndThePartyScreenTakeTheFingersPressWhereItShows) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  press(KtG::get_state(), "party");
  ASSERT_GE(stepUntilSettled<State_Party>(), 0);
  loopSteps(10);
  everyShownWidgetTakesTheFingersPress(KtG::get_state(), "party");
  theSteeredPointerStaysInTheWindow("party");
  auto town = intoTheMarket();
  everyShownWidgetTakesTheFingersPress(town, "town");
  theSteeredPointerStaysInTheWindow("town");
  // The town's buttons by the keys: Recruit opens its panel, the pad's cancel closes it,
  // Leave leaves.
  ASSERT_NO_FATAL_FAILURE(openByKeys(town, "btn_recruit", "recruit"));
  town->onActionDigital(*make<kite::input::actions::KtActionDigital>("menu_cancel"));
  loopSteps(3);
  EXPECT_EQ(town->_ui->get_currMode(), "default") << "the pad's cancel left the recruit panel";
  pointerAside();
  ASSERT_NO_FATAL_FAILURE(returnOn(town, "btn_leave", SDLK_RIGHT, SDL_SCANCODE_RIGHT));
  EXPECT_GE(stepUntilSettled<State_Overworld>(), 0) << "Return on Leave";
}

TEST_P(KeysOnEveryWindowTest, TheBattleAndACutsceneTakeTheFingersPressWhereItShows) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  auto battle = intoTheFord();
  ASSERT_TRUE(battle);
  ASSERT_FALSE(battle->subState) << "the start pages closed";
  everyShownWidgetTakesTheFingersPress(battle, "battle");
  theSteeredPointerStaysInTheWindow("battle");

  // Z chooses the first hero; the pad's directions lead the pointer a square at a time, onto
  // the square where the battle's camera shows it.
  tapQueued(SDLK_z, SDL_SCANCODE_Z);
  ASSERT_TRUE(battle->_battlefield->_selectedChar) << "Z chose a hero";
  auto field = battle->_battlefield;
  auto from = field->getMapLocInPixels(3.5, 3.5);
  VEXILState::virtualMouse->setWorldPosition(from->x, from->y);
  loopStep();
  for (const char* name : {"menu_right", "menu_down"}) {
    battle->onActionDigital(*make<kite::input::actions::KtActionDigital>(name));
    loopStep();
  }
  auto to = field->getMapLocInPixels(4.5, 4.5);
  EXPECT_NEAR(KtG::mouse->x, to->x, 1) << "the pointer on square 4,4";
  EXPECT_NEAR(KtG::mouse->y, to->y, 1);
  battle->onActionDigital(*make<kite::input::actions::KtActionDigital>("menu_select"));
  loopSteps(3);
  EXPECT_FALSE(field->_selectedChar) << "the pad's select placed the hero";

  // The pause menu by Tab and Return, its options page by Down and Return; each BackSpace
  // closes one of them.
  pointerAside();
  ASSERT_NO_FATAL_FAILURE(returnOn(battle, "options", SDLK_TAB, SDL_SCANCODE_TAB));
  loopSteps(30);
  auto pause = cast<State_Options>(battle->subState);
  ASSERT_TRUE(pause) << "Return on the battle's options";
  pointerAside();
  ASSERT_NO_FATAL_FAILURE(returnOn(pause, "btn_options", SDLK_DOWN, SDL_SCANCODE_DOWN));
  loopSteps(10);
  ASSERT_EQ(pause->_ui->get_currMode(), "battle_options");
  back();
  loopSteps(10);
  ASSERT_EQ(battle->subState, pause) << "BackSpace closed only the options page";
  EXPECT_EQ(pause->_ui->get_currMode(), "battle");
  back();
  loopSteps(30);
  EXPECT_FALSE(battle->subState) << "the next BackSpace closed the pause menu";

  auto scene = make<State_Cutscene>(std::optional<std::string>("harrow_town"));
  KtG::switchState(scene);
  ASSERT_GE(stepUntilSettled<State_Cutscene>(), 0);
  loopSteps(30);
  everyShownWidgetTakesTheFingersPress(KtG::get_state(), "cutscene");
}

// Return places the chosen hero where the pointer stands and leaves the finger hidden (the
// next Return does not send the wave its first widget is); a spell chosen by its key stays
// chosen while the pointer keys aim it, and Return casts it there.
TEST_P(KeysOnEveryWindowTest, AHeroAndASpellGoWhereTheKeysAimThem) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  auto battle = intoTheFord();
  ASSERT_TRUE(battle);
  ASSERT_FALSE(battle->subState) << "the start pages closed";
  auto field = battle->_battlefield;
  pointerAside();
  tapQueued(SDLK_z, SDL_SCANCODE_Z);
  ASSERT_TRUE(field->_selectedChar) << "Z chose a hero";
  auto at = field->getMapLocInPixels(4.5, 4.5);
  VEXILState::virtualMouse->setWorldPosition(at->x - 3, at->y);
  tapQueued(SDLK_d, SDL_SCANCODE_D);
  enter();
  EXPECT_FALSE(field->_selectedChar) << "Return placed the hero";
  EXPECT_FALSE(battle->cursor->visible) << "the finger stays hidden";
  ASSERT_FALSE(battle->_model->forceNextWave);
  enter();
  EXPECT_FALSE(battle->_model->forceNextWave) << "the next Return sent no wave";

  Ref<EnemySprite> rat;
  for (int i = 0; i < 1500 && !rat; ++i) {
    loopStep();
    for (const auto& m : *battle->_model->_enemies->members)
      if (auto e = cast<EnemySprite>(m); e && e->alive && !e->dying && !e->spawning && e->squareX >= 2)
        rat = e;
  }
  ASSERT_TRUE(rat) << "the first wave came";
  const double psi = battle->psi;
  tapQueued(SDLK_2, SDL_SCANCODE_2);
  ASSERT_TRUE(field->_selectedSpell) << "2 chose the zap";
  auto on = field->getMapLocInPixels(rat->squareX + 0.5, rat->squareY + 0.5);
  VEXILState::virtualMouse->setWorldPosition(on->x - 3, on->y);
  tapQueued(SDLK_d, SDL_SCANCODE_D);
  ASSERT_TRUE(field->_selectedSpell) << "the pointer's keys keep the zap chosen";
  enter();
  loopSteps(3);
  EXPECT_LT(battle->psi, psi) << "Return cast the zap, paid for";
}

// On the bars packed against the window's edges (the map's, the town's) and in the preview
// and the town's panels, the finger drawn by any widget lies over no other.
TEST_P(KeysOnEveryWindowTest, TheFingerLiesOverNoOtherWidget) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  auto map = cast<State_Overworld>(KtG::get_state());
  theFingerLiesOverNoNeighbour(map, "map");
  press(map, "battle");
  loopSteps(20);
  auto preview = cast<Popup_MapPreview>(map->subState);
  ASSERT_TRUE(preview);
  theFingerLiesOverNoNeighbour(preview, "preview");
  // Gold for the leather cap, so that its row offers Buy.
  OmniData::OMNI->party_data->gold = 77;
  auto town = intoTheMarket();
  theFingerLiesOverNoNeighbour(town, "town");
  // The shop as its button opens it, and with its first row chosen, whose Buy shows.
  press(town, "item_1");
  loopSteps(10);
  ASSERT_EQ(town->_ui->get_currMode(), "shop");
  theFingerLiesOverNoNeighbour(town, "shop");
  town->shop->selectMerchandise(town->shop->merchs[0]);
  loopSteps(3);
  ASSERT_TRUE(town->shop->merchs[0]->btnBuy->visible);
  theFingerLiesOverNoNeighbour(town, "shop, a row chosen");
  // The recruit panel's colour boxes, smaller than the finger and packed in rows.
  press(town, "close_shop");
  press(town, "recruit");
  loopSteps(10);
  ASSERT_EQ(town->_ui->get_currMode(), "recruit");
  theFingerLiesOverNoNeighbour(town, "recruit");
}

// In the shop every shown row and its Buy take the keys: the arrows reach each row, whose
// Return chooses it, and its Buy; Return there buys, and the hand stays on the row.
TEST_P(KeysOnEveryWindowTest, TheShopsRowsAndTheirBuyTakeTheKeys) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  // Enough for the leather cap, not for the iron helm.
  OmniData::OMNI->party_data->gold = 77;
  auto town = intoTheMarket();
  ASSERT_NO_FATAL_FAILURE(openByKeys(town, "btn_item_1", "shop"));
  auto shop = town->shop;
  std::vector<Ref<UI_Merchandise>> rows;
  for (const auto& row : shop->merchs)
    if (row->visible) rows.push_back(row);
  ASSERT_GE(rows.size(), 2u) << "the armorer lists the cap and the helm";
  auto widgetOf = [](const auto& sprite) {
    return std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(sprite);
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    ASSERT_NO_FATAL_FAILURE(reach(town, widgetOf(rows[i]->pick), SDLK_DOWN, SDL_SCANCODE_DOWN));
    enter();
    EXPECT_EQ(shop->selectedMerch, rows[i]) << "Return chose the row the hand is on";
    EXPECT_EQ(town->cursor->getCurrentWidget(), widgetOf(rows[i]->pick)) << "and stays on it";
    const auto buy = rows[i]->btnBuy->visible ? rows[i]->btnBuy : rows[i]->btnCantAfford;
    ASSERT_TRUE(buy->visible);
    ASSERT_NO_FATAL_FAILURE(reach(town, widgetOf(buy), SDLK_DOWN, SDL_SCANCODE_DOWN));
  }
  // The cap by the keys (the box to wear it at once cleared: the keys' Return on the box is
  // held by the game driver's road).
  shop->chkEquipAfter->set_checked(false);
  ASSERT_NO_FATAL_FAILURE(reach(town, widgetOf(rows[0]->pick), SDLK_UP, SDL_SCANCODE_UP));
  enter();
  ASSERT_NO_FATAL_FAILURE(reach(town, widgetOf(rows[0]->btnBuy), SDLK_DOWN, SDL_SCANCODE_DOWN));
  const int32_t gold = OmniData::OMNI->party_data->gold;
  enter();
  loopSteps(3);
  EXPECT_EQ(OmniData::OMNI->party_data->gold, gold - rows[0]->item->cost) << "Return bought it";
  EXPECT_TRUE(town->cursor->visible);
  EXPECT_EQ(town->cursor->getCurrentWidget(), widgetOf(rows[0]->pick))
      << "the hand back on the row whose Buy went";
}

// The recruit's name takes the keys only once the hand's Return chose it: before, D moves the
// hand and types nothing; chosen, the letters go to the name alone and the hand stays; Return
// gives the keys back, and Back then leaves the panel.
TEST_P(KeysOnEveryWindowTest, TheRecruitsNameIsChosenAndLetGoByReturn) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  auto town = intoTheMarket();
  ASSERT_NO_FATAL_FAILURE(openByKeys(town, "btn_recruit", "recruit"));
  auto recruit = town->recruit;
  auto name = recruit->inputName;
  const std::string drawn = name->text;
  tapQueued(SDLK_d, SDL_SCANCODE_D);
  EXPECT_FALSE(name->hasFocus);
  EXPECT_EQ(name->text, drawn) << "the opened panel's keys are not the name's";
  const auto pick = std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(recruit->namePick);
  ASSERT_NO_FATAL_FAILURE(reach(town, pick, SDLK_DOWN, SDL_SCANCODE_DOWN));
  enter();
  ASSERT_TRUE(name->hasFocus) << "Return on the name chose it";
  const double mouseX = KtG::mouse->x, mouseY = KtG::mouse->y;
  tapQueued(SDLK_d, SDL_SCANCODE_D);
  tapQueued(SDLK_DOWN, SDL_SCANCODE_DOWN);
  EXPECT_EQ(name->text, drawn + "d") << "typed at the end of the name";
  EXPECT_EQ(town->cursor->getCurrentWidget(), pick) << "the hand stays while the name types";
  EXPECT_EQ(KtG::mouse->x, mouseX) << "and so does the pointer";
  EXPECT_EQ(KtG::mouse->y, mouseY);
  enter();
  EXPECT_FALSE(name->hasFocus) << "Return gave the keys back";
  EXPECT_EQ(town->_ui->get_currMode(), "recruit");
  EXPECT_EQ(name->text, drawn + "d");
  back();
  loopSteps(3);
  EXPECT_EQ(town->_ui->get_currMode(), "default") << "Back left the panel";
  EXPECT_EQ(name->text, drawn + "d");
}

// Each way a layer opens and closes by the keys (the map's preview, the town's recruit panel):
// the finger shows on a widget drawn on top, the one below it is hidden, and Return presses
// what the finger shows.
TEST_P(KeysOnEveryWindowTest, AfterEachLayerChangeTheFingerShowsWhatReturnPresses) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  auto map = cast<State_Overworld>(KtG::get_state());
  pointerAside();
  ASSERT_NO_FATAL_FAILURE(returnOn(map, "btn_battle", SDLK_DOWN, SDL_SCANCODE_DOWN));
  loopSteps(20);
  ASSERT_TRUE(cast<Popup_MapPreview>(map->subState)) << "Return on the battle button";
  theFingerShowsWhatReturnPresses("the map's preview");
  back();
  loopSteps(20);
  ASSERT_FALSE(map->subState) << "BackSpace closed the preview";
  theFingerShowsWhatReturnPresses("the preview closed");
  EXPECT_EQ(map->cursor->getCurrentWidget()->get_name(), "btn_battle")
      << "the finger back where it stood";

  auto town = intoTheMarket();
  ASSERT_NO_FATAL_FAILURE(openByKeys(town, "btn_recruit", "recruit"));
  theFingerShowsWhatReturnPresses("the recruit panel");
  // The panel closed by the pad's cancel: the finger back on Recruit.
  town->onActionDigital(*make<kite::input::actions::KtActionDigital>("menu_cancel"));
  loopSteps(10);
  ASSERT_EQ(town->_ui->get_currMode(), "default");
  theFingerShowsWhatReturnPresses("the recruit panel closed");
  EXPECT_EQ(town->cursor->getCurrentWidget()->get_name(), "btn_recruit")
      << "the finger back where it stood";
  ASSERT_NO_FATAL_FAILURE(returnOn(town, "btn_recruit", SDLK_RIGHT, SDL_SCANCODE_RIGHT));
  loopSteps(10);
  ASSERT_EQ(town->_ui->get_currMode(), "recruit");
  // Every widget the arrows reach in the panel is the panel's, none under it.
  for (int i = 0; i < 12; ++i) {
    tapQueued(i % 2 ? SDLK_RIGHT : SDLK_DOWN, i % 2 ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_DOWN);
    auto* on = dynamic_cast<kite::KtObject*>(town->cursor->getCurrentWidget().get());
    ASSERT_TRUE(on && town->cursor->visible) << "step " << i;
    EXPECT_TRUE(drawnOnTop(*town->_ui, *on))
        << "step " << i << ": the finger reached " << town->cursor->getCurrentWidget()->get_name().value_or("?")
        << " under the panel";
  }
}

// The battle's pause menu and its options page, opened and closed by the keys.
TEST_P(KeysOnEveryWindowTest, ThePauseMenuAndItsPagesShowTheFingerWhereReturnPresses) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  auto battle = intoTheFord();
  ASSERT_TRUE(battle);
  pointerAside();
  ASSERT_NO_FATAL_FAILURE(returnOn(battle, "options", SDLK_TAB, SDL_SCANCODE_TAB));
  loopSteps(30);
  auto pause = cast<State_Options>(battle->subState);
  ASSERT_TRUE(pause) << "Return on the battle's options";
  theFingerShowsWhatReturnPresses("the pause menu");
  ASSERT_NO_FATAL_FAILURE(returnOn(pause, "btn_options", SDLK_DOWN, SDL_SCANCODE_DOWN));
  loopSteps(10);
  ASSERT_EQ(pause->_ui->get_currMode(), "battle_options");
  theFingerShowsWhatReturnPresses("the options page");
  back();
  loopSteps(10);
  ASSERT_EQ(pause->_ui->get_currMode(), "battle");
  theFingerShowsWhatReturnPresses("back on the pause menu");
  EXPECT_EQ(pause->cursor->getCurrentWidget()->get_name(), "btn_options")
      << "the finger back on Options, where it stood on the pause menu";
  // The page again: back on the widget the finger last stood on there.
  pointerAside();
  ASSERT_NO_FATAL_FAILURE(returnOn(pause, "btn_options", SDLK_DOWN, SDL_SCANCODE_DOWN));
  loopSteps(10);
  ASSERT_EQ(pause->_ui->get_currMode(), "battle_options");
  theFingerShowsWhatReturnPresses("the options page again");
  // Return on the page's Back, where the menu's Close stands: back on Options again.
  ASSERT_NO_FATAL_FAILURE(returnOn(pause, "btn_back", SDLK_DOWN, SDL_SCANCODE_DOWN));
  loopSteps(10);
  ASSERT_EQ(pause->_ui->get_currMode(), "battle");
  theFingerShowsWhatReturnPresses("back on the pause menu by Return");
  EXPECT_EQ(pause->cursor->getCurrentWidget()->get_name(), "btn_options");
}

// In the map's preview each arrow from each widget goes to the nearest widget that way on the
// screen; passing over a star chooses nothing, Return on it does; the tooltip of what the finger
// stands on shows beside it, off the finger, and goes when the finger moves to a widget
// without one.
TEST_P(KeysOnEveryWindowTest, ThePreviewsArrowsGoWhereTheyPointAndItsTooltipsStandByTheFinger) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  auto map = cast<State_Overworld>(KtG::get_state());
  pointerAside();
  ASSERT_NO_FATAL_FAILURE(returnOn(map, "btn_battle", SDLK_DOWN, SDL_SCANCODE_DOWN));
  loopSteps(20);
  auto preview = cast<Popup_MapPreview>(map->subState);
  ASSERT_TRUE(preview) << "Return on the battle button";
  auto cursor = preview->cursor;
  auto find = [&](const std::string& name) -> kite::addons::ui::KtUICursor::Widget {
    for (const auto& list : cursor->_lists)
      for (const auto& w : *list.widgets)
        if (w->get_name() == name) return w;
    return nullptr;
  };
  struct Arrow {
    SDL_Keycode sym;
    SDL_Scancode scan;
    const char* name;
  };
  const Arrow R{SDLK_RIGHT, SDL_SCANCODE_RIGHT, "Right"}, L{SDLK_LEFT, SDL_SCANCODE_LEFT, "Left"},
      U{SDLK_UP, SDL_SCANCODE_UP, "Up"}, D{SDLK_DOWN, SDL_SCANCODE_DOWN, "Down"};
  struct Move {
    const char* from;
    Arrow arrow;
    const char* to;
  };
  // The stars (casual, normal, advanced) stand in a row over the enemies (the rat, the hulk),
  // and the buttons (Cancel, <, >, Begin) along the bottom.
  const Move moves[] = {
      {"star_region_0", R, "star_region_1"},    {"star_region_0", L, "star_region_0"},
      {"star_region_0", U, "star_region_0"},    {"star_region_0", D, "btn_cancel"},
      {"star_region_1", R, "star_region_2"},    {"star_region_1", L, "star_region_0"},
      {"star_region_1", U, "star_region_1"},    {"star_region_1", D, "monster_region_0"},
      {"star_region_2", R, "star_region_2"},    {"star_region_2", L, "star_region_1"},
      {"star_region_2", U, "star_region_2"},    {"star_region_2", D, "monster_region_1"},
      {"monster_region_0", R, "monster_region_1"}, {"monster_region_0", L, "btn_cancel"},
      {"monster_region_0", U, "star_region_1"}, {"monster_region_0", D, "btn_scroll_minus"},
      {"monster_region_1", R, "btn_begin"},     {"monster_region_1", L, "monster_region_0"},
      {"monster_region_1", U, "star_region_2"}, {"monster_region_1", D, "btn_scroll_plus"},
      {"btn_cancel", R, "btn_scroll_minus"},    {"btn_cancel", L, "btn_cancel"},
      {"btn_cancel", U, "star_region_0"},       {"btn_cancel", D, "btn_cancel"},
      {"btn_scroll_minus", R, "btn_scroll_plus"}, {"btn_scroll_minus", L, "btn_cancel"},
      {"btn_scroll_minus", U, "monster_region_0"}, {"btn_scroll_minus", D, "btn_scroll_minus"},
      {"btn_scroll_plus", R, "btn_begin"},      {"btn_scroll_plus", L, "btn_scroll_minus"},
      {"btn_scroll_plus", U, "monster_region_1"}, {"btn_scroll_plus", D, "btn_scroll_plus"},
      {"btn_begin", R, "btn_begin"},            {"btn_begin", L, "btn_scroll_plus"},
      {"btn_begin", U, "star_region_2"},        {"btn_begin", D, "btn_begin"},
  };
  const std::string chosen = preview->_difficulty;
  for (const Move& m : moves) {
    const std::string name = std::string(m.from) + " " + m.arrow.name;
    auto from = find(m.from);
    ASSERT_TRUE(from) << m.from;
    ASSERT_TRUE(cursor->jumpTo(from));
    cursor->set_visible(true);
    loopStep();
    ASSERT_NO_FATAL_FAILURE(tapQueued(m.arrow.sym, m.arrow.scan));
    ASSERT_TRUE(cursor->visible) << name;
    auto on = cursor->getCurrentWidget();
    ASSERT_TRUE(on) << name;
    EXPECT_EQ(on->get_name().value_or("?"), m.to) << name;
    EXPECT_EQ(preview->_difficulty, chosen) << name << ": passing over a star chose it";
    // A star's and an enemy's tooltip beside the widget, the finger uncovered; none elsewhere.
    const bool tipped = std::string(m.to).rfind("btn_", 0) != 0;
    const auto& tips = preview->tooltips;
    ASSERT_EQ(tips->isVisible(), tipped) << name;
    if (!tipped) continue;
    auto* o = dynamic_cast<kite::KtObject*>(on.get());
    const auto& box = tips->tooltip;
    const double room = cursor->get_width();
    const double gapX = std::max({0.0, box->x - (o->x + on->get_width()),
                                  o->x - (box->x + box->get_width())});
    const double gapY = std::max({0.0, box->y - (o->y + on->get_height()),
                                  o->y - (box->y + box->get_height())});
    EXPECT_TRUE(gapX <= room && gapY <= room)
        << name << ": the tooltip at " << box->x << "," << box->y << " stands away from "
        << m.to << " at " << o->x << "," << o->y;
    const bool overFinger = cursor->x < box->x + box->get_width() &&
                            cursor->x + cursor->get_width() > box->x &&
                            cursor->y < box->y + box->get_height() &&
                            cursor->y + cursor->get_height() > box->y;
    EXPECT_FALSE(overFinger) << name << ": the tooltip covers the finger";
  }
  // Return on the advanced star chooses it, and the finger stays on it.
  ASSERT_TRUE(cursor->jumpTo(find("star_region_2")));
  cursor->set_visible(true);
  loopStep();
  enter();
  loopSteps(3);
  EXPECT_EQ(preview->_difficulty, "medium") << "Return on the star chose it";
  EXPECT_EQ(map->subState, preview) << "and began nothing";
}

// The save menu (and its mods' question and languages), the party screen and a recruit's redesign: every
// control each shows (the save menu's Folder, Mods, language and Options, the question's
// choices, the party's cards, equipment and bar, the redesign's colour boxes) is reached by the
// arrows, each arrow goes where it points, Return
// presses what the finger shows and the finger drawn by any widget lies over no other.
TEST_P(KeysOnEveryWindowTest, TheSaveMenuThePartyAndTheRedesignTakeTheArrowsWhereTheyPoint) {
  press(KtG::get_state(), "saves");
  ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
  loopSteps(30);
  auto saves = KtG::get_state();
  theArrowsFollowTheScreen(saves, "save menu");
  everyShownWidgetTakesTheFingersPress(saves, "save menu");
  theFingerLiesOverNoNeighbour(saves, "save menu");
  // The dialogs of its bar: Mods asks what to do (its choices came after its layout was
  // listed), the language button opens the chooser.
  for (const char* action : {"mods", "locales"}) {
    press(saves, action);
    loopSteps(30);
    auto dialog = saves->subState;
    ASSERT_TRUE(cast<Popup_Radios>(dialog) || cast<Popup_Localization>(dialog)) << action;
    theArrowsFollowTheScreen(dialog, action);
    everyShownWidgetTakesTheFingersPress(dialog, action);
    if (cast<Popup_Localization>(dialog)) break;
    press(dialog, "cancel");
    loopSteps(30);
    ASSERT_FALSE(saves->subState);
  }
  press(saves->subState, "affirm");
  // The language kept: the save menu may be built again.
  ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
  loopSteps(30);
  ASSERT_FALSE(KtG::get_state()->subState);
  press(KtG::get_state(), "play", 1);
  ASSERT_GE(chooseDefaultNewGame(), 0);
  ASSERT_GE(acceptNaming(), 0);
  ASSERT_GE(stepUntilSettled<State_Overworld>(), 0);
  loopSteps(10);
  // A berserker hired in town, whose looks the party screen redesigns.
  auto recruit = make<Character>("berserker", "ber1", "Tavish", 0.0, 1);
  OmniData::OMNI->party_data->addCharacter(recruit);
  press(KtG::get_state(), "party");
  ASSERT_GE(stepUntilSettled<State_Party>(), 0);
  loopSteps(10);
  auto party = cast<State_Party>(KtG::get_state());
  ASSERT_TRUE(party);
  for (int i = 0; i < 8 && party->subState; ++i) {
    press(party->subState, "next");
    loopSteps(20);
  }
  ASSERT_FALSE(party->subState) << "the party's tutorial closed";
  theArrowsFollowTheScreen(party, "party");
  theFingerLiesOverNoNeighbour(party, "party");
  party->openSubState(make<Popup_Redesign>(recruit));
  loopSteps(30);
  auto redesign = cast<Popup_Redesign>(party->subState);
  ASSERT_TRUE(redesign);
  std::vector<kite::addons::ui::KtUICursor::Widget> boxes;
  for (const auto& row : redesign->swatchHolders) {
    if (!row.swatch->alive) continue;
    for (const auto& m : *row.swatch->group->members)
      if (auto box = std::dynamic_pointer_cast<kite::addons::ui::KtUIColorSwatch>(m);
          box && box->visible)
        boxes.push_back(box);
  }
  ASSERT_GE(boxes.size(), 4u) << "a melee's cloak and war paint";
  theArrowsFollowTheScreen(redesign, "redesign", boxes);
  everyShownWidgetTakesTheFingersPress(redesign, "redesign");
  theFingerLiesOverNoNeighbour(redesign, "redesign");
}

INSTANTIATE_TEST_SUITE_P(Windows, KeysOnEveryWindowTest, ::testing::ValuesIn(WINDOWS), rowName);

}  // namespace
}  // namespace com::corvanta::vexil
