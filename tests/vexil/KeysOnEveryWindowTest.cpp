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
#include "vexil/HandTestUtil.h"
#include "vexil/WindowStartUpFixture.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/app/VEXILPopUp.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/app/VirtualMouse.h"
#include "vexil/data/OmniData.h"
#include "vexil/items/Item.h"
#include "vexil/party/PartyData.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/hud/UI_BattleDefenderMenu.h"
#include "vexil/hud/UI_DefenderPreview.h"
#include "vexil/hud/UI_EnemyWaveBar.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/screens/Popup_MapPreview.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_Cutscene.h"
#include "vexil/screens/State_Options.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_YouGot.h"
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
#include "../../tools/display-demo/ScriptedMouse.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/ui/KtTypedButtonBase.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/group/KtTypedGroupBase.h"
#include "kite/text/KtText.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextLayout.h"
#include "vellum/core/Ascii.h"
#include "vexil/ui/UI_Merchandise.h"
#include "vexil/ui/UI_Recruit.h"
#include "vexil/ui/UI_Shop.h"
#include "vexil/ui/UI_SkillOrb.h"
#include "vexil/ui/UI_SkillsMenu.h"
#include "vexil/ui/LevelUpGem.h"
#include "vexil/party/Skill.h"
#include "vexil/data/HotKeys.h"
#include "vexil/creatures/GameTexts.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUINumericStepper.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "vexil/enums/GameState.h"
#include "vexil/ui/Popup_Options_SubMenu.h"
#include "vexil/ui/Popup_OverworldMenu.h"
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
// A row in a test's line: its window, not its bytes.
void PrintTo(const WindowRow& row, std::ostream* out) {
  *out << "a window of " << row.width << "x" << row.height;
}

const WindowRow WINDOWS[] = {
    {"W800x600", 800, 600},     {"W1024x768", 1024, 768},   {"W1280x720", 1280, 720},
    {"W1920x1080", 1920, 1080}, {"Magnified1920x1440", 1920, 1440},
};

// The colour boxes Redesign shows, row by row (a melee's cloak and war paint).
std::vector<kite::addons::ui::KtUICursor::Widget> shownSwatches(const Popup_Redesign& redesign) {
  std::vector<kite::addons::ui::KtUICursor::Widget> boxes;
  for (const auto& row : redesign.swatchHolders) {
    if (!row.swatch->alive) continue;
    for (const auto& m : *row.swatch->group->members)
      if (auto box = std::dynamic_pointer_cast<kite::addons::ui::KtUIColorSwatch>(m);
          box && box->visible)
        boxes.push_back(box);
  }
  return boxes;
}

// The four arrows, each with the way it points.
struct ArrowKey {
  SDL_Keycode sym;
  SDL_Scancode scan;
  int hx, hy;
  const char* name;
};
const ArrowKey ARROW_KEYS[] = {{SDLK_RIGHT, SDL_SCANCODE_RIGHT, 1, 0, "Right"},
                               {SDLK_LEFT, SDL_SCANCODE_LEFT, -1, 0, "Left"},
                               {SDLK_DOWN, SDL_SCANCODE_DOWN, 0, 1, "Down"},
                               {SDLK_UP, SDL_SCANCODE_UP, 0, -1, "Up"}};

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
  void tapQueued(SDL_Keycode sym, SDL_Scancode scan) { tapQueuedTyping(sym, scan); }
  // Text as a layout types it, a character at a time: its key down, the text, its key up; a
  // character beyond ASCII by a key of no code (the layout's own, as a French e acute).
  void typeQueued(const std::string& utf8) {
    for (size_t at = 0; at < utf8.size();) {
      size_t n = 1;
      while (at + n < utf8.size() && (static_cast<unsigned char>(utf8[at + n]) & 0xC0) == 0x80) ++n;
      const SDL_Keycode sym =
          n == 1 ? static_cast<SDL_Keycode>(vellum::core::Ascii::lower(utf8[at])) : SDLK_UNKNOWN;
      for (uint32_t type : {SDL_KEYDOWN, SDL_TEXTINPUT, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_TEXTINPUT) {
          utf8.copy(e.text.text, n, at);
        } else {
          e.key.keysym.sym = sym;
          e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
      }
      loopSteps(3);
      at += n;
    }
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
        // The hand's own press (the pad's A on the options' menu and pages) puts the engine's
        // mouse at the widget's point: it went to the widget's place inside a view centred in
        // the window, 160 pixels left of it over the battle at 1280x720.
        VEXILState::virtualMouse->setWindowPosition(1, 1);
        cursor->jumpTo(widget);
        if (const auto point = cursor->_getWidgetPoint()) {
          KtG::mouse->setGlobalScreenPositionUnsafe(point->x, point->y);
          point->put();
          EXPECT_TRUE(underPointer(*object)) << "the hand's own press: " << name;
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
    // The steps after stand for the mouse's presses: its move comes last, as a mouse player's.
    pointerAside();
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
  // The bar's button under the map's DEFEND where the camera shows it: the nearest across of
  // the widgets fixed to the window.
  static kite::addons::ui::KtUICursor::Widget underDefend(const Ref<State_Overworld>& map) {
    auto battle = std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(map->btn_battle);
    if (!battle) return nullptr;
    const double middle =
        map->btn_battle->x + battle->get_width() / 2 - KtG::camera->scroll->x;
    kite::addons::ui::KtUICursor::Widget under;
    double best = 1e9;
    for (const auto& list : map->cursor->_lists)
      for (const auto& w : *list.widgets) {
        auto* o = dynamic_cast<kite::KtObject*>(w.get());
        if (!o || w == battle || !o->visible || o->scrollFactor->x != 0) continue;
        const double d = std::abs(o->x + w->get_width() / 2 - middle);
        if (d < best) best = d, under = w;
      }
    return under;
  }

  // Asks by Return or by the pad's select with the hand on `button`, expects the question on
  // Cancel and answers it so by Return.
  void asks(const Ref<kite::KtState>& state, const Ref<kite::addons::ui::IKtUIWidget>& on,
            bool byPad, const std::string& step) {
    ASSERT_TRUE(on) << step;
    ASSERT_TRUE(moduleOf(state)->landFingerOn(on)) << step << ": the hand's " << on->get_name().value_or("?");
    loopSteps(2);
    if (byPad)
      ASSERT_TRUE(moduleOf(state)->pressFinger()) << step;
    else
      enter();
    loopSteps(30);
    auto question = cast<Popup_Confirmation>(state->subState);
    ASSERT_TRUE(question) << step << ": the press asked";
    ASSERT_TRUE(question->cursor && question->cursor->visible) << step;
    ASSERT_TRUE(question->cursor->getCurrentWidget()) << step;
    EXPECT_EQ(question->cursor->getCurrentWidget()->get_name(), "btn_cancel") << step;
    enter();
    loopSteps(30);
    EXPECT_FALSE(state->subState) << step << ": Return answered it";
  }
  void asks(const Ref<kite::KtState>& state, const std::string& button, bool byPad,
            const std::string& step) {
    auto* s = ui(state);
    ASSERT_TRUE(s) << step;
    asks(state, std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(widget(s->get__ui(), button)),
         byPad, step);
  }

  // The pages a screen opened by itself (its tutorial) closed by their Next.
  void closeTutorial(const Ref<kite::KtState>& screen) {
    for (int i = 0; i < 8 && screen->subState; ++i) {
      press(screen->subState, "next");
      loopSteps(20);
    }
    ASSERT_FALSE(screen->subState) << "the tutorial closed";
  }
  // The map's Party, the screen settled and its tutorial closed; null when it did not open.
  Ref<State_Party> openPartyFromTheMap() {
    press(KtG::get_state(), "party");
    EXPECT_GE(stepUntilSettled<State_Party>(), 0);
    loopSteps(10);
    auto party = cast<State_Party>(KtG::get_state());
    if (party) closeTutorial(party);
    return party && !party->subState ? party : nullptr;
  }
  // The ford's market, settled.
  // A new game's market with its recruit panel opened by the keys.
  Ref<State_Town> recruitPanelByKeys() {
    newGameToTheMap();
    auto town = intoTheMarket();
    openByKeys(town, "btn_recruit", "recruit");
    return town;
  }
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
    return testing::drawnOnTopOf(ui, thing).value_or(false);
  }
  struct Box {
    double x = 0, y = 0, w = 0, h = 0;
  };
  // What the finger points at: the widget, a stepper's button's whole stepper, a check box's box.
  static Box pointedBox(kite::addons::ui::KtUICursor& cursor) {
    const auto widget = cursor.getCurrentWidget();
    auto* on = dynamic_cast<kite::KtObject*>(widget.get());
    if (!on) return {};
    const Ref<kite::KtObject> stepper = cursor.stepperHolding(widget);
    auto* check = dynamic_cast<kite::addons::ui::KtUICheckBox*>(widget.get());
    if (stepper) return {stepper->x, stepper->y, stepper->get_width(), stepper->get_height()};
    if (check && check->box)
      return {check->box->x, check->box->y, check->box->get_width(), check->box->get_height()};
    return {on->x, on->y, widget->get_width(), widget->get_height()};
  }
  // The finger stands whole beside the thing it points at: at its own size, over none of the
  // thing, within 2 pixels of one of its sides and level with it along that side.
  static void fingerStandsWholeBeside(kite::addons::ui::KtUICursor& cursor, const std::string& step) {
    ASSERT_TRUE(dynamic_cast<kite::KtObject*>(cursor.getCurrentWidget().get())) << step;
    const Box by = pointedBox(cursor);
    const double l = cursor.x, r = l + cursor.get_width(), t = cursor.y, u = t + cursor.get_height();
    const std::string at = step + ": the finger at " + std::to_string(int(l)) + "," +
                           std::to_string(int(t)) + ", its widget at " + std::to_string(int(by.x)) +
                           "," + std::to_string(int(by.y)) + " " + std::to_string(int(by.w)) + "x" +
                           std::to_string(int(by.h));
    EXPECT_EQ(cursor.scale->x, 1) << at << ": drawn smaller";
    EXPECT_TRUE(r <= by.x || l >= by.x + by.w || u <= by.y || t >= by.y + by.h) << at << ": over it";
    const bool level = t < by.y + by.h && u > by.y, inLine = l < by.x + by.w && r > by.x;
    const double gapX = std::max(by.x - r, l - by.x - by.w), gapY = std::max(by.y - u, t - by.y - by.h);
    EXPECT_TRUE((level && gapX <= 2.5) || (inLine && gapY <= 2.5)) << at << ": not beside it";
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
    fingerStandsWholeBeside(*cursor, name);
    moduleOf(top)->jumpToCursor();
    EXPECT_TRUE(underPointer(*on)) << name << ": Return presses elsewhere";
  }
  // For every shown widget of the finger's lists (of the panel `within` only, when given, and
  // not of its part `besides`), the finger drawn by it stands whole beside it and lies over no
  // other shown widget of the lists.
  void theFingerLiesOverNoNeighbour(const Ref<kite::KtState>& state, const std::string& screen,
                                    kite::addons::ui::KtUIGroup* within = nullptr,
                                    kite::addons::ui::KtUIGroup* besides = nullptr) {
    auto cursor = ui(state)->get_cursor();
    ASSERT_TRUE(cursor) << screen;
    std::vector<kite::addons::ui::KtUICursor::Widget> shown;
    for (const auto& list : cursor->_lists)
      for (const auto& w : *list.widgets)
        if (auto* o = dynamic_cast<kite::KtObject*>(w.get());
            o && o->visible && o->exists && drawnOnTop(*ui(state)->get__ui(), *o))
          shown.push_back(w);
    ASSERT_FALSE(shown.empty()) << screen;
    std::vector<const kite::KtSprite*> inside;
    auto collect = [&](auto& self, kite::addons::ui::KtUIGroup& group) -> void {
      if (!group.group) return;
      for (const auto& m : *group.group->members) {
        if (!m) continue;
        inside.push_back(m.get());
        if (auto* inner = dynamic_cast<kite::addons::ui::KtUIGroup*>(m.get())) self(self, *inner);
      }
    };
    if (within) collect(collect, *within);
    const size_t kept = inside.size();
    if (besides) collect(collect, *besides);
    for (const auto& w : shown) {
      auto* sprite = dynamic_cast<const kite::KtSprite*>(w.get());
      const auto found = std::find(inside.begin(), inside.end(), sprite);
      if (within && (found == inside.end() ||
                     std::find(inside.begin() + static_cast<std::ptrdiff_t>(kept), inside.end(),
                               sprite) != inside.end()))
        continue;
      ASSERT_TRUE(cursor->jumpTo(w));
      fingerStandsWholeBeside(*cursor, screen + ", " + w->get_name().value_or("?"));
      const double fw = cursor->get_width(), fh = cursor->get_height();
      auto overOthers = [&](double l, double t) {
        int n = 0;
        for (const auto& other : shown) {
          auto* o = dynamic_cast<kite::KtObject*>(other.get());
          if (other != w && o->x < l + fw && o->x + other->get_width() > l && o->y < t + fh &&
              o->y + other->get_height() > t)
            ++n;
        }
        return n;
      };
      // A side of the widget with room for the whole finger, inside the window and over no other
      // widget nor anything the screen draws: then the finger lies over none; in a block packed
      // tighter than the finger is big (the battle panel's targets), over one at most.
      const Box by = pointedBox(*cursor);
      const double sx = KtG::camera->scroll->x * cursor->scrollFactor->x;
      const double sy = KtG::camera->scroll->y * cursor->scrollFactor->y;
      bool room = false;
      for (auto [l, t] : {std::pair{by.x - 2 - fw, by.y + (by.h - fh) / 2},
                          std::pair{by.x + by.w + 2, by.y + (by.h - fh) / 2},
                          std::pair{by.x + (by.w - fw) / 2, by.y - 2 - fh},
                          std::pair{by.x + (by.w - fw) / 2, by.y + by.h + 2}})
        room = room || (l - sx >= 0 && l - sx + fw <= KtG::width && t - sy >= 0 &&
                        t - sy + fh <= KtG::height && overOthers(l, t) == 0 &&
                        !(cursor->coversDrawn && cursor->coversDrawn(l, t, fw, fh) > 0));
      EXPECT_LE(overOthers(cursor->x, cursor->y), room ? 0 : 1)
          << screen << ": the finger of " << w->get_name().value_or("?") << " at "
          << cursor->x << "," << cursor->y << " lies over other widgets";
    }
    cursor->set_visible(false);
  }
  // Each arrow from each shown widget of the finger's lists takes the finger to a shown widget
  // that way on the screen (its centre past the widget's own in the arrow's direction), past
  // none lying wholly between them, or leaves it there while none lies wholly that way; by those
  // moves the finger reaches, from its first widget, every control the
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
    const auto& arrows = ARROW_KEYS;
    auto centre = [](const Widget& w) {
      auto* o = dynamic_cast<kite::KtObject*>(w.get());
      return std::pair<double, double>(o->x + w->get_width() / 2, o->y + w->get_height() / 2);
    };
    // How far a widget's near and far edges lie past `from`'s edge in the arrow's direction.
    auto span = [](const Widget& from, const Widget& w, const ArrowKey& a) {
      auto* f = dynamic_cast<kite::KtObject*>(from.get());
      auto* o = dynamic_cast<kite::KtObject*>(w.get());
      const double s = a.hx ? a.hx : a.hy;
      const double flo = a.hx ? f->x : f->y, fhi = flo + (a.hx ? from->get_width() : from->get_height());
      const double lo = a.hx ? o->x : o->y, hi = lo + (a.hx ? w->get_width() : w->get_height());
      const double edge = s > 0 ? fhi : -flo;
      return std::pair<double, double>((s > 0 ? lo : -hi) - edge, (s > 0 ? hi : -lo) - edge);
    };
    const ArrowKey* arrowNow = nullptr;
    // Whether two widgets' boxes overlap across the arrow's direction.
    auto acrossOverlaps = [&arrowNow](const Widget& a, const Widget& b) {
      auto* p = dynamic_cast<kite::KtObject*>(a.get());
      auto* q = dynamic_cast<kite::KtObject*>(b.get());
      return arrowNow->hx ? p->y < q->y + b->get_height() && q->y < p->y + a->get_height()
                          : p->x < q->x + b->get_width() && q->x < p->x + a->get_width();
    };
    std::vector<std::pair<Widget, Widget>> moves;
    for (const Widget& from : listed) {
      for (const ArrowKey& a : arrows) {
        const std::string step = screen + ": " + a.name + " from " + nameOf(from);
        arrowNow = &a;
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
        // A widget lying wholly past the current one's edge that way is reached, or one is;
        // and none lies wholly between them, in line with both.
        for (const Widget& other : listed) {
          if (other == from || other == to) continue;
          const auto [oNear, oFar] = span(from, other, a);
          if (to == from) {
            // Left and Right stop at the end of a row of a control's parts; a cursor keeping
            // to the cone stops short of one far aslant.
            if ((a.hx && !cursor->partsInRow(from).empty()) || !cursor->reachBeyondTheCone) break;
            EXPECT_LT(oNear, 0) << step << " stays, though " << nameOf(other) << " lies that way";
            continue;
          }
          const auto [tNear, tFar] = span(from, to, a);
          EXPECT_FALSE(oNear >= 0 && oFar <= tNear && acrossOverlaps(other, from) &&
                       acrossOverlaps(other, to))
              << step << " went to " << nameOf(to) << ", past " << nameOf(other);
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
  // The dialogs over it, fixed to the window, the same: the map's menu and the options.
  tapQueued(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  loopSteps(30);
  ASSERT_TRUE(cast<Popup_OverworldMenu>(map->subState)) << "Escape opened the map's menu";
  everyShownWidgetTakesTheFingersPress(map->subState, "the map's menu");
  back();
  loopSteps(30);
  ASSERT_FALSE(map->subState) << "BackSpace closed the map's menu";
  pointerAside();
  ASSERT_NO_FATAL_FAILURE(returnOn(map, "btn_battle", SDLK_DOWN, SDL_SCANCODE_DOWN));
  loopSteps(10);
  EXPECT_TRUE(cast<Popup_MapPreview>(map->subState)) << "Return on DEFEND of the scrolled map";
  back();
  loopSteps(30);
  ASSERT_FALSE(map->subState) << "BackSpace closed the preview";
  press(map, "options");
  loopSteps(30);
  ASSERT_TRUE(cast<State_Options>(map->subState)) << "the bar's Options";
  everyShownWidgetTakesTheFingersPress(map->subState, "the options over the scrolled map");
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

// Every class's tree takes point after point by the keys and by the pad: the hand on each orb
// that can take a point, Return or A spends one there, the rebuilt tree's orb is the one the
// hand stands on and reads, and the arrows walk the rebuilt orbs alone. After the first point
// the keeper's tree kept the old orbs in the hand's list beside the new ones: the hand walked
// orbs no longer drawn, read nothing and spent nothing.
TEST_P(KeysOnEveryWindowTest, EveryClasssTreeTakesPointAfterPointByReturnAndThePad) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  const auto& pd = OmniData::OMNI->party_data;
  pd->addCharacter(make<Character>("archer", "arc1", "Morven", 0.0, 10));
  auto party = openPartyFromTheMap();
  ASSERT_TRUE(party);
  auto cursor = party->cursor;
  const auto& menu = party->_skillsMenu;
  ASSERT_TRUE(cursor && menu);
  // The hand's lists hold each widget once, and of the tree only the orbs it draws.
  auto listsHoldTheDrawnOrbs = [&](const std::string& step) {
    std::vector<const kite::addons::ui::IKtUIWidget*> seen;
    for (const auto& list : cursor->_lists)
      for (const auto& w : *list.widgets) {
        EXPECT_TRUE(std::find(seen.begin(), seen.end(), w.get()) == seen.end())
            << step << ": " << w->get_name().value_or("?") << " listed twice";
        seen.push_back(w.get());
        if (!cast<UI_SkillOrb>(std::dynamic_pointer_cast<kite::KtSprite>(w))) continue;
        EXPECT_TRUE(std::any_of(menu->orbs.begin(), menu->orbs.end(),
                                [&](const Ref<OrbNode>& o) { return o->btn.get() == w.get(); }))
            << step << ": the hand lists an orb the tree no longer draws";
      }
  };
  std::vector<State_Party::GemRef> heroGems;
  // One hero of each class, with points to spend.
  std::vector<std::string> classes;
  for (const auto& gem : party->gems)
    if (gem && gem->char_ &&
        std::find(classes.begin(), classes.end(), gem->char_->get_charClass()) == classes.end()) {
      classes.push_back(gem->char_->get_charClass());
      gem->char_->set_level(10);
      gem->char_->skill_points = 40;
      heroGems.push_back(gem);
    }
  ASSERT_EQ(heroGems.size(), 3u) << "the keeper, the berserker and the archer";
  // A level-up's gold mark, drawn nowhere at the card's points bubble, is no stop of the hand:
  // Up from the card took it there, over the bubble's number.
  for (const auto& gem : heroGems) gem->showGold(true);
  party->relistCursor();
  for (const auto& list : cursor->_lists)
    for (const auto& w : *list.widgets)
      for (const auto& gem : heroGems)
        EXPECT_NE(w.get(), static_cast<kite::addons::ui::IKtUIWidget*>(gem->gold.get()))
            << "the hand's lists hold a gem's gold mark";
  bool byPad = false;
  for (const auto& gem : heroGems) {
    const Ref<Character> hero = gem->char_;
    SCOPED_TRACE(hero->get_charClass());
    party->selectGem(gem, hero);
    if (party->_ui->get_currMode() != "skills") party->enterSkillMode();
    loopSteps(30);
    // A hero's first choice may open a tutorial.
    ASSERT_NO_FATAL_FAILURE(closeTutorial(party));
    ASSERT_EQ(menu->char_, hero);
    byPad = false;
    int spent = 0;
    for (int round = 0; round < 3; ++round)
      for (size_t i = 0; i < menu->orbs.size(); ++i) {
        const Ref<OrbNode> orb = menu->orbs[i];
        const std::string name = orb->skill->name.value_or("");
        const std::string list = orb->skill->skillClass.value_or("");
        const std::string step = name + " round " + std::to_string(round);
        // Put there as a walk of the arrows leaves it.
        ASSERT_TRUE(moduleOf(party)->landFingerOn(orb->btn)) << step << ": the orb is the hand's";
        loopSteps(2);
        EXPECT_EQ(menu->orbUnderMouse, orb) << step << ": the hand's orb is the one read";
        EXPECT_TRUE(menu->txt_skill_name->visible && !menu->txt_skill_name->text.empty()) << step;
        const int before = hero->getSkillLevel(list, name);
        const bool takes = orb->unlocked && before < orb->skill->maxLevel;
        const int points = hero->skill_points;
        if (byPad) {
          party->onPadSelect();
          loopSteps(3);
        } else {
          enter();
        }
        if (takes) {
          EXPECT_EQ(hero->getSkillLevel(list, name), before + 1)
              << step << (byPad ? ": A" : ": Return") << " spent no point";
          EXPECT_EQ(hero->skill_points, points - 1) << step;
          ++spent;
          byPad = !byPad;
        }
        ASSERT_NO_FATAL_FAILURE(listsHoldTheDrawnOrbs(step));
        // The hand stays on the rebuilt orb, read, and the next arrow walks the new tree.
        Ref<OrbNode> rebuilt;
        for (const auto& o : menu->orbs)
          if (o->skill->name == name) rebuilt = o;
        ASSERT_TRUE(rebuilt) << step;
        EXPECT_TRUE(cursor->visible) << step << ": the hand let go";
        EXPECT_EQ(cursor->getCurrentWidget().get(), rebuilt->btn.get()) << step;
        EXPECT_EQ(menu->orbUnderMouse, rebuilt) << step;
        tapQueued(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
        if (auto* at = dynamic_cast<UI_SkillOrb*>(cursor->getCurrentWidget().get())) {
          EXPECT_TRUE(menu->orbUnderMouse && menu->orbUnderMouse->btn.get() == at)
              << step << ": Right reached an orb that reads nothing";
        }
      }
    EXPECT_GE(spent, 2) << "point after point";
  }
  // The box names the press that spends as the device in force makes it: the mouse's and the
  // keys' click, the pad's accept button (it told the pad player to click).
  const Ref<OrbNode> open = *std::find_if(menu->orbs.begin(), menu->orbs.end(), [&](const auto& o) {
    return o->unlocked && menu->char_->getSkillLevel(o->skill->skillClass.value_or(""),
                                                     o->skill->name.value_or("")) <
                              o->skill->maxLevel;
  });
  menu->setOrbUnderMouse(open);
  EXPECT_EQ(menu->txt_skill_status->text, "Click to spend a point on this skill.");
  const auto& hub = OmniData::OMNI;
  const Ref<HotKeys> keys = hub->the_hotkeys;
  for (const auto& set : *hub->list_hotkeys)
    if (set && set->type == HotKeyType::Gamepad) hub->the_hotkeys = set;
  ASSERT_NE(hub->the_hotkeys, keys) << "the game's pad bindings";
  menu->setOrbUnderMouse(nullptr);
  menu->setOrbUnderMouse(open);
  const std::string accept = GameTexts::keyName("accept", 1);
  ASSERT_FALSE(accept.empty());
  EXPECT_EQ(menu->txt_skill_status->text, "Press " + accept + " to spend a point on this skill.");
  hub->the_hotkeys = keys;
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
  everyShownWidgetTakesTheFingersPress(pause, "pause menu");
  // The hand left on the menu's last button.
  pointerAside();
  ASSERT_NO_FATAL_FAILURE(returnOn(pause, "btn_options", SDLK_UP, SDL_SCANCODE_UP));
  loopSteps(10);
  ASSERT_EQ(pause->_ui->get_currMode(), "battle_options");
  everyShownWidgetTakesTheFingersPress(pause, "pause menu's options");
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

// A hero placed by the keys and chosen by the cycle key (the finger hidden: Return pressed
// where the pointer stood): its panel stands in the summoning menu's place, the first arrow
// shows the finger on the panel's first widget, over no other widget there, and the arrows
// reach Boost, whose Return spends what a boost costs, and Recall, whose Return gives the hero
// back, the finger then back in the summoning menu. The first arrow showed the finger on the
// wave bar, whose Return sends a wave.
TEST_P(KeysOnEveryWindowTest, AHeroChosenByTheCycleKeyIsBoostedAndRecalledByTheArrowsAndReturn) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  auto battle = intoTheFord();
  ASSERT_TRUE(battle && battle->_battleDefMenu);
  ASSERT_FALSE(battle->subState) << "the start pages closed";
  auto field = battle->_battlefield;
  pointerAside();
  tapQueued(SDLK_z, SDL_SCANCODE_Z);
  const Ref<Character> hero = field->_selectedChar;
  ASSERT_TRUE(hero) << "Z chose a hero";
  auto at = field->getMapLocInPixels(4.5, 4.5);
  VEXILState::virtualMouse->setWorldPosition(at->x, at->y);
  loopStep();
  enter();
  ASSERT_TRUE(hero->get_onField()) << "Return placed the hero";
  auto chosen = [&] { return field->_selectedDefender && field->_selectedDefender->character == hero; };
  for (int i = 0; i < 4 && !chosen(); ++i) tapQueued(SDLK_PERIOD, SDL_SCANCODE_PERIOD);
  ASSERT_TRUE(chosen()) << "the cycle key chose the hero";
  const auto placed = field->_selectedDefender;
  down();
  auto panel = battle->_battleDefMenu;
  auto named = [&](const char* name) {
    return std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(panel->getAsset(name, true));
  };
  ASSERT_TRUE(battle->cursor->visible);
  EXPECT_EQ(battle->cursor->getCurrentWidget(), named("target_first"))
      << "the first arrow showed the finger on the panel's first widget, not on "
      << battle->cursor->getCurrentWidget()->get_name().value_or("?");
  theFingerShowsWhatReturnPresses("the hero's panel");
  // The stats' tooltip areas below reach over the Menu button at some sizes: the hero's
  // controls are held here.
  theFingerLiesOverNoNeighbour(battle, "the hero's panel", panel.get(), panel->defPrev.get());
  ASSERT_TRUE(battle->cursor->jumpTo(named("target_first")));
  battle->cursor->set_visible(true);

  ASSERT_NO_FATAL_FAILURE(reach(battle, named("boost"), SDLK_DOWN, SDL_SCANCODE_DOWN));
  theFingerShowsWhatReturnPresses("Boost");
  const int32_t level = placed->boost;
  const double cost =
      OmniData::OMNI->level_up_table->getBoostCost(placed->charClass->id, level + 1);
  battle->setMaxPSI(200, true);
  const double purse = battle->psi;
  enter();
  EXPECT_EQ(placed->boost, level + 1) << "Return boosted the hero";
  EXPECT_DOUBLE_EQ(battle->psi, purse - cost);
  ASSERT_NO_FATAL_FAILURE(reach(battle, named("recall"), SDLK_DOWN, SDL_SCANCODE_DOWN));
  theFingerShowsWhatReturnPresses("Recall");
  enter();
  EXPECT_TRUE(placed->recalled) << "Return recalled the hero";
  EXPECT_FALSE(hero->get_onField());
  EXPECT_FALSE(battle->_model->forceNextWave) << "no Return sent a wave";
  theFingerShowsWhatReturnPresses("the hero recalled");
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

// In the shop every shown row and its Buy take the keys: the arrows reach each row (Right from
// the tabs to the first, Down to the next), whose Return chooses it, and its Buy at its right
// end; Return there buys, and the hand stays on the row.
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
    if (i == 0) {
      ASSERT_NO_FATAL_FAILURE(reach(town, widgetOf(rows[0]->pick), SDLK_RIGHT, SDL_SCANCODE_RIGHT));
    } else {
      // From the Buy before, back onto its row and down.
      ASSERT_NO_FATAL_FAILURE(reach(town, widgetOf(rows[i - 1]->pick), SDLK_LEFT, SDL_SCANCODE_LEFT));
      ASSERT_NO_FATAL_FAILURE(reach(town, widgetOf(rows[i]->pick), SDLK_DOWN, SDL_SCANCODE_DOWN));
    }
    enter();
    EXPECT_EQ(shop->selectedMerch, rows[i]) << "Return chose the row the hand is on";
    EXPECT_EQ(town->cursor->getCurrentWidget(), widgetOf(rows[i]->pick)) << "and stays on it";
    const auto buy = rows[i]->btnBuy->visible ? rows[i]->btnBuy : rows[i]->btnCantAfford;
    ASSERT_TRUE(buy->visible);
    ASSERT_NO_FATAL_FAILURE(reach(town, widgetOf(buy), SDLK_RIGHT, SDL_SCANCODE_RIGHT));
  }
  // The cap by the keys (the box to wear it at once cleared: the keys' Return on the box is
  // held by the game driver's road).
  shop->chkEquipAfter->set_checked(false);
  ASSERT_NO_FATAL_FAILURE(reach(town, widgetOf(rows.back()->pick), SDLK_LEFT, SDL_SCANCODE_LEFT));
  ASSERT_NO_FATAL_FAILURE(reach(town, widgetOf(rows[0]->pick), SDLK_UP, SDL_SCANCODE_UP));
  enter();
  ASSERT_NO_FATAL_FAILURE(reach(town, widgetOf(rows[0]->btnBuy), SDLK_RIGHT, SDL_SCANCODE_RIGHT));
  const int32_t gold = OmniData::OMNI->party_data->gold;
  enter();
  loopSteps(3);
  EXPECT_EQ(OmniData::OMNI->party_data->gold, gold - rows[0]->item->cost) << "Return bought it";
  EXPECT_TRUE(town->cursor->visible);
  EXPECT_EQ(town->cursor->getCurrentWidget(), widgetOf(rows[0]->pick))
      << "the hand back on the row whose Buy went";
}

// "Name your hero" is a stop of the hand: brought back there by Up after Return showed the hand,
// the name has the keys again, and its letters, BackSpace and the pointer's own keys only type;
// Down takes the hand to Continue and the name lets the keys go.
TEST_P(KeysOnEveryWindowTest, TheHerosNameHasTheKeysWheneverTheHandStandsOnIt) {
  press(KtG::get_state(), "saves");
  ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
  press(KtG::get_state(), "play", 1);
  ASSERT_GE(chooseDefaultNewGame(), 0);
  ASSERT_GE(stepUntilSettled<State_YouGot>(), 0);
  loopSteps(10);
  auto screen = cast<State_YouGot>(KtG::get_state());
  ASSERT_TRUE(screen);
  auto name = cast<kite::addons::ui::KtUIInputText>(screen->_ui->getAsset("text_input"));
  auto pick = std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(
      screen->_ui->getAsset("text_input_pick"));
  auto next = std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(
      screen->_ui->getAsset("btn_continue"));
  ASSERT_TRUE(name && pick && next);
  const std::string offered = name->text;
  enter();
  ASSERT_NO_FATAL_FAILURE(reach(screen, next, SDLK_DOWN, SDL_SCANCODE_DOWN));
  EXPECT_FALSE(name->hasFocus) << "the hand on Continue";
  ASSERT_NO_FATAL_FAILURE(reach(screen, pick, SDLK_UP, SDL_SCANCODE_UP));
  loopStep();
  ASSERT_TRUE(name->hasFocus) << "the hand back on the name gave it the keys";
  const double mouseX = KtG::mouse->x, mouseY = KtG::mouse->y;
  tapQueued(SDLK_z, SDL_SCANCODE_Z);
  tapQueued(SDLK_y, SDL_SCANCODE_Y);
  back();
  EXPECT_EQ(name->text, offered + "z") << "typed and taken back";
  for (SDL_Keycode k : {SDLK_a, SDLK_d}) tapQueued(k, SDL_GetScancodeFromKey(k));
  EXPECT_EQ(name->text, offered + "zad");
  EXPECT_EQ(KtG::mouse->x, mouseX) << "the letters moved no pointer";
  EXPECT_EQ(KtG::mouse->y, mouseY);
  EXPECT_EQ(screen->cursor->getCurrentWidget(), pick) << "nor the hand";
  ASSERT_NO_FATAL_FAILURE(reach(screen, next, SDLK_DOWN, SDL_SCANCODE_DOWN));
  EXPECT_FALSE(name->hasFocus) << "Down took the keys to Continue";
  enter();
  ASSERT_GE(stepUntilSettled<State_Overworld>(), 0) << "Return on Continue";
  const auto keeper = OmniData::OMNI->party_data->_mcguffin;
  ASSERT_TRUE(keeper);
  EXPECT_EQ(keeper->get_name(), offered + "zad");
}

// A name of blanks alone is refused with its words, and the field is left as it shows, empty:
// no blank stays behind to be saved with the name typed next, which takes its nine letters.
TEST_P(KeysOnEveryWindowTest, ARefusedBlankNameLeavesNoHiddenBlanksInTheHerosName) {
  press(KtG::get_state(), "saves");
  ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
  press(KtG::get_state(), "play", 1);
  ASSERT_GE(chooseDefaultNewGame(), 0);
  ASSERT_GE(stepUntilSettled<State_YouGot>(), 0);
  loopSteps(10);
  auto screen = cast<State_YouGot>(KtG::get_state());
  ASSERT_TRUE(screen);
  auto name = cast<kite::addons::ui::KtUIInputText>(screen->_ui->getAsset("text_input"));
  auto next = std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(
      screen->_ui->getAsset("btn_continue"));
  ASSERT_TRUE(name && next);
  for (int i = 0; i < 12 && !name->text.empty(); ++i) back();
  ASSERT_EQ(name->text, "");
  typeQueued("   ");
  ASSERT_EQ(name->text, "   ");
  // The first Return may show the hand on the name; the next presses it.
  Ref<Popup_Confirmation> refusal;
  for (int i = 0; i < 3 && !refusal; ++i) {
    enter();
    for (int j = 0; j < 30 && !(refusal && refusal->_text_body); ++j) {
      loopStep();
      refusal = cast<Popup_Confirmation>(screen->subState);
    }
  }
  ASSERT_TRUE(refusal) << "the blank name refused";
  ASSERT_TRUE(refusal->_text_body);
  EXPECT_EQ(refusal->_text_body->text, "Please enter a name!") << refusal->_text_title->text;
  EXPECT_EQ(name->text, "") << "the field as it shows";
  enter();
  for (int i = 0; i < 30 && screen->subState; ++i) loopStep();
  ASSERT_EQ(screen->subState, nullptr) << "Okay closed the refusal";
  for (int i = 0; i < 3; ++i) back();
  typeQueued("abcdefghijkl");
  EXPECT_EQ(name->text, "Abcdefghi") << "nine letters";
  ASSERT_NO_FATAL_FAILURE(reach(screen, next, SDLK_DOWN, SDL_SCANCODE_DOWN));
  enter();
  ASSERT_GE(stepUntilSettled<State_Overworld>(), 0) << "Return on Continue";
  ASSERT_TRUE(OmniData::OMNI->party_data->_mcguffin);
  EXPECT_EQ(OmniData::OMNI->party_data->_mcguffin->get_name(), "Abcdefghi");
  EXPECT_NE(read(saves() + "SAVE_SLOT_1.evg").find("name=\"Abcdefghi\""), std::string::npos)
      << "saved as shown";
}

// The recruit's name takes the keys whenever the hand stands on it: off it, D types nothing;
// on it, the letters and BackSpace go to the name alone, moving neither the hand nor the
// pointer; Up takes the hand off, the name lets the keys go, and Back then leaves the panel.
TEST_P(KeysOnEveryWindowTest, TheRecruitsNameTakesTheKeysWhileTheHandStandsOnIt) {
  Ref<State_Town> town;
  ASSERT_NO_FATAL_FAILURE(town = recruitPanelByKeys());
  auto recruit = town->recruit;
  auto name = recruit->inputName;
  const std::string drawn = name->text;
  tapQueued(SDLK_d, SDL_SCANCODE_D);
  EXPECT_FALSE(name->hasFocus);
  EXPECT_EQ(name->text, drawn) << "the hand elsewhere, the keys are not the name's";
  const auto pick = std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(recruit->namePick);
  ASSERT_NO_FATAL_FAILURE(reach(town, pick, SDLK_DOWN, SDL_SCANCODE_DOWN));
  loopStep();
  ASSERT_TRUE(name->hasFocus) << "the hand on the name gave it the keys";
  const double mouseX = KtG::mouse->x, mouseY = KtG::mouse->y;
  for (int i = 0; i < 10; ++i) back();
  EXPECT_EQ(name->text, "") << "BackSpace edits the name";
  EXPECT_EQ(town->_ui->get_currMode(), "recruit") << "and leaves nothing";
  for (SDL_Keycode k : {SDLK_a, SDLK_d, SDLK_w, SDLK_s})
    tapQueued(k, SDL_GetScancodeFromKey(k));
  EXPECT_EQ(name->text, "Adws") << "typed, shown as it is read back";
  EXPECT_EQ(town->cursor->getCurrentWidget(), pick) << "the hand stays while the name types";
  EXPECT_EQ(KtG::mouse->x, mouseX) << "and so does the pointer";
  EXPECT_EQ(KtG::mouse->y, mouseY);
  tapQueued(SDLK_UP, SDL_SCANCODE_UP);
  EXPECT_NE(town->cursor->getCurrentWidget(), pick) << "Up took the hand off the name";
  EXPECT_FALSE(name->hasFocus) << "and the name let the keys go";
  EXPECT_EQ(town->_ui->get_currMode(), "recruit");
  back();
  loopSteps(3);
  EXPECT_EQ(town->_ui->get_currMode(), "default") << "Back left the panel";
}

// In the recruit panel, for every class the town offers, from every widget the hand stands on,
// an arrow with a widget lying wholly that way takes the hand to one lying that way: a class
// without colours (the archer's) hides Colours and its boxes, and Down from Roll or the name
// reached nothing, Hire lying far aslant under them.
TEST_P(KeysOnEveryWindowTest, EveryRecruitsArrowWithAWidgetThatWayReachesOne) {
  Ref<State_Town> town;
  ASSERT_NO_FATAL_FAILURE(town = recruitPanelByKeys());
  auto recruit = town->recruit;
  auto cursor = town->cursor;
  ASSERT_GE(recruit->tabBtns.size(), 2u) << "the market offers two classes";
  using Widget = kite::addons::ui::KtUICursor::Widget;
  struct Box {
    double x0, y0, x1, y1;
  };
  auto boxOf = [](const Widget& w) {
    auto* o = dynamic_cast<kite::KtObject*>(w.get());
    return Box{o->x, o->y, o->x + w->get_width(), o->y + w->get_height()};
  };
  // How far `b` lies beyond `a`'s edge that way, by its near edge and by its middle.
  auto beyond = [](const Box& a, const Box& b, const ArrowKey& w) {
    if (w.hx > 0) return std::pair(b.x0 - a.x1, (b.x0 + b.x1) / 2 - a.x1);
    if (w.hx < 0) return std::pair(a.x0 - b.x1, a.x0 - (b.x0 + b.x1) / 2);
    if (w.hy > 0) return std::pair(b.y0 - a.y1, (b.y0 + b.y1) / 2 - a.y1);
    return std::pair(a.y0 - b.y1, a.y0 - (b.y0 + b.y1) / 2);
  };
  const auto tabs = recruit->tabBtns;
  for (const auto& tab : tabs) {
    recruit->selectRecruitTab(tab.btn);
    loopSteps(3);
    std::vector<Widget> shown;
    for (const auto& list : cursor->_lists)
      for (const auto& w : *list.widgets)
        if (auto* o = dynamic_cast<kite::KtObject*>(w.get()); o && o->visible) shown.push_back(w);
    ASSERT_GT(shown.size(), 4u) << tab.cls;
    for (const Widget& from : shown)
      for (const ArrowKey& way : ARROW_KEYS) {
        const std::string step = tab.cls + ": " + way.name + " from " +
                                 from->get_name().value_or("?");
        const Box at = boxOf(from);
        const bool thatWay = std::any_of(shown.begin(), shown.end(), [&](const Widget& w) {
          return w != from && beyond(at, boxOf(w), way).first >= 0;
        });
        if (!thatWay) continue;
        ASSERT_TRUE(cursor->jumpTo(from)) << step;
        cursor->set_visible(true);
        loopStep();
        ASSERT_NO_FATAL_FAILURE(tapQueued(way.sym, way.scan));
        const Widget to = cursor->getCurrentWidget();
        ASSERT_TRUE(to) << step;
        if (to == from) {
          ADD_FAILURE() << step << ": the hand stayed";
          continue;
        }
        EXPECT_GT(beyond(at, boxOf(to), way).second, 0)
            << step << ": went to " << to->get_name().value_or("?");
      }
  }
  cursor->set_visible(false);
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
  // BackSpace closes it too, the finger back on Recruit: at 1920x1080 the Return that opened
  // the panel left the pointer on a panel widget drawn over Recruit, which took the finger
  // there unseen, and BackSpace gave it to Weapons.
  back();
  loopSteps(10);
  ASSERT_EQ(town->_ui->get_currMode(), "default");
  theFingerShowsWhatReturnPresses("the recruit panel closed by BackSpace");
  EXPECT_EQ(town->cursor->getCurrentWidget()->get_name(), "btn_recruit");
  ASSERT_NO_FATAL_FAILURE(returnOn(town, "btn_recruit", SDLK_RIGHT, SDL_SCANCODE_RIGHT));
  loopSteps(10);
  ASSERT_EQ(town->_ui->get_currMode(), "recruit");
  back();
  loopSteps(10);
  EXPECT_EQ(town->cursor->getCurrentWidget()->get_name(), "btn_recruit")
      << "BackSpace right after the Return that opened the panel";
}

// Every dialog the map's bar opens by Return gives the hand back to the button that opened it
// when BackSpace closes it, and so do the options' pages: back from the achievements, the map
// (built again as the options go) showed the hand on its first widget, two Rights from the
// sound toggle, and Return there muted the effects.
// The questions no short road of the game reaches, asked by Return and by the pad's select on
// the button that asks, each open with the hand on the choice that keeps: re-assigning a hero's
// points for scrap, leaving with points spent ("Keep these skills?"), ending hero mode by the
// town's Recruit and cashing a battle out.
TEST_P(KeysOnEveryWindowTest, TheQuestionsThatLoseSomethingOpenOnTheChoiceThatKeeps) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  const auto& pd = OmniData::OMNI->party_data;
  pd->gold = 1000;
  auto party = openPartyFromTheMap();
  ASSERT_TRUE(party);
  const Ref<Character> keeper = pd->_mcguffin;
  ASSERT_TRUE(keeper && party->_skillsMenu);
  keeper->set_level(10);
  keeper->skill_points = 5;  // four spent for good
  for (bool byPad : {false, true}) {
    const std::string by = byPad ? "the pad" : "Return";
    ASSERT_NO_FATAL_FAILURE(asks(party, "respec", byPad, "re-assign by " + by));
    EXPECT_EQ(pd->gold, 1000) << "no scrap spent";
    EXPECT_EQ(keeper->skill_points, 5);
  }
  // A point spent in this visit, then Continue.
  const auto& orbs = party->_skillsMenu->orbs;
  const auto open = std::find_if(orbs.begin(), orbs.end(),
                                 [](const Ref<OrbNode>& o) { return o && o->unlocked; });
  ASSERT_NE(open, orbs.end()) << "an orb that takes a point";
  const Ref<OrbNode> orb = *open;
  ASSERT_TRUE(moduleOf(party)->landFingerOn(orb->btn));
  loopSteps(2);
  enter();
  ASSERT_EQ(keeper->skill_points, 4) << "Return spent a point on " << orb->skill->name.value_or("");
  for (bool byPad : {false, true}) {
    const std::string by = byPad ? "the pad" : "Return";
    ASSERT_NO_FATAL_FAILURE(asks(party, "continue", byPad, "keep these skills by " + by));
    EXPECT_EQ(KtG::get_state(), party) << "still on the party screen";
    EXPECT_EQ(keeper->skill_points, 4);
  }

  // Every hero of the party a story hero's: the town's Recruit asks first.
  auto town = intoTheMarket();
  ASSERT_TRUE(town);
  closeTutorial(town);
  pd->heroMode = true;
  ASSERT_TRUE(pd->isHeroMode());
  for (bool byPad : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(
        asks(town, "btn_recruit", byPad, std::string("end hero mode by ") + (byPad ? "the pad" : "Return")));
    EXPECT_TRUE(pd->heroMode);
  }
}

// So too the battle's cash out, which ends the battle where it stands.
TEST_P(KeysOnEveryWindowTest, TheCashOutQuestionOpensOnTheChoiceThatKeeps) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  auto battle = intoTheFord();
  ASSERT_TRUE(battle && battle->_enemyWaveBar);
  battle->_enemyWaveBar->set_allowCashOut(true);
  loopSteps(2);
  for (bool byPad : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(asks(battle, battle->_enemyWaveBar->btn_cash_out, byPad,
                                 std::string("cash out by ") + (byPad ? "the pad" : "Return")));
    EXPECT_EQ(KtG::get_state(), battle) << "the battle goes on";
  }
}

TEST_P(KeysOnEveryWindowTest, TheHandComesBackToTheWidgetThatOpenedTheDialog) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  auto theMap = [] { return cast<State_Overworld>(KtG::get_state()); };
  struct Row {
    const char* opener;
    std::vector<const char*> pages;  // opened in turn by Return in the dialog, each closed again
  };
  const Row rows[] = {{"options_btn", {"btn_achievements", "btn_audio", "btn_video"}},
                      {"journal_btn", {}}, {"movies_btn", {}}, {"tips_btn", {}}, {"bonus_btn", {}},
                      {"btn_battle", {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.opener);
    auto map = theMap();
    ASSERT_TRUE(map);
    pointerAside();
    // The hand put on the widget as the arrows leave it, and Return.
    auto pressOn = [&](const Ref<kite::KtState>& state, const std::string& name) {
      auto w = std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(widget(ui(state)->get__ui(), name));
      ASSERT_TRUE(w && moduleOf(state)->landFingerOn(w)) << name;
      loopSteps(2);
      enter();
      loopSteps(30);
    };
    ASSERT_NO_FATAL_FAILURE(pressOn(map, row.opener));
    ASSERT_TRUE(theMap() && theMap()->subState) << "Return opened a dialog";
    for (const char* page : row.pages) {
      auto dialog = KtG::get_state()->subState;
      ASSERT_NO_FATAL_FAILURE(pressOn(dialog, page));
      ASSERT_TRUE(dialog->subState) << "Return on " << page;
      back();
      loopSteps(30);
      // The dialog of the pages, or one built again in its place.
      dialog = KtG::get_state()->subState;
      ASSERT_TRUE(dialog && !dialog->subState) << page;
      auto hand = ui(dialog)->get_cursor();
      ASSERT_TRUE(hand && hand->visible && hand->getCurrentWidget()) << page;
      EXPECT_EQ(hand->getCurrentWidget()->get_name(), page) << "back from its page";
    }
    back();
    loopSteps(60);
    ASSERT_GE(stepUntilSettled<State_Overworld>(), 0);
    map = theMap();
    ASSERT_TRUE(map && !map->subState) << "BackSpace closed the dialog";
    theFingerShowsWhatReturnPresses("back on the map");
    EXPECT_EQ(map->cursor->getCurrentWidget()->get_name(), row.opener)
        << "the hand back on the button that opened the dialog";
  }
}

// A mouse player's pointer moves only with a move of the hand: Escape opening and closing the
// map menu, and a click on the map preview's Cancel, leave it where the player put it.
TEST_P(KeysOnEveryWindowTest, ThePointerMovesOnlyWithAMoveOfTheHand) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  const auto stage = window().get_stage();
  auto pointer = [&] { return std::to_string(int(stage->get_mouseX())) + "," +
                              std::to_string(int(stage->get_mouseY())); };
  auto mouseTo = [&](int x, int y) {
    displayDemo::pushMouse(SDL_MOUSEMOTION, x + 1, y);
    loopStep();
    displayDemo::pushMouse(SDL_MOUSEMOTION, x, y);
    loopSteps(3);
  };
  // A click where the widget's camera draws it: the hand finds the place, then hides.
  auto clickOn = [&](const Ref<kite::KtState>& state, const std::string& name) {
    auto w = std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(
        widget(ui(state)->get__ui(), name));
    auto cursor = ui(state)->get_cursor();
    ASSERT_TRUE(w && cursor && cursor->jumpTo(w)) << name;
    cursor->set_visible(true);
    moduleOf(state)->jumpToCursor();
    const int x = int(stage->get_mouseX()), y = int(stage->get_mouseY());
    mouseTo(x, y);
    displayDemo::pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    loopSteps(2);
    displayDemo::pushMouse(SDL_MOUSEBUTTONUP, x, y);
    loopSteps(2);
  };
  mouseTo(GetParam().width / 4, GetParam().height / 3);
  const std::string left = pointer();
  tapQueued(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  loopSteps(30);
  ASSERT_TRUE(cast<Popup_OverworldMenu>(KtG::get_state()->subState)) << "Escape opened the menu";
  EXPECT_EQ(pointer(), left) << "as the menu opened";
  tapQueued(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  loopSteps(30);
  ASSERT_FALSE(KtG::get_state()->subState) << "Escape closed the menu";
  EXPECT_EQ(pointer(), left) << "as the menu closed";
  ASSERT_NO_FATAL_FAILURE(clickOn(KtG::get_state(), "btn_battle"));
  loopSteps(30);
  const auto preview = cast<Popup_MapPreview>(KtG::get_state()->subState);
  ASSERT_TRUE(preview) << "the click opened the preview";
  ASSERT_NO_FATAL_FAILURE(clickOn(preview, "btn_cancel"));
  const std::string onCancel = pointer();
  loopSteps(30);
  ASSERT_FALSE(KtG::get_state()->subState) << "Cancel closed the preview";
  EXPECT_EQ(pointer(), onCancel) << "as the preview closed";
}

// One cue at a time: the map menu opened by Escape shows the hand on its first button, and the
// pointer parked over another lights none; the pointer's first move hides the hand and lights
// what it stands on.
TEST_P(KeysOnEveryWindowTest, WhileTheHandShowsAParkedPointerLightsNoOtherButton) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  auto map = KtG::get_state();
  auto mouseTo = [&](double x, double y) {
    displayDemo::pushMouse(SDL_MOUSEMOTION, int(x) + 1, int(y));
    loopStep();
    displayDemo::pushMouse(SDL_MOUSEMOTION, int(x), int(y));
    loopSteps(3);
  };
  auto escape = [&] {
    tapQueued(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    loopSteps(30);
  };
  // Where the menu's Journal stands, the pointer parked there before it opens.
  escape();
  auto menu = cast<Popup_OverworldMenu>(map->subState);
  ASSERT_TRUE(menu) << "Escape opened the menu";
  auto journal = cast<kite::addons::ui::KtUIButton>(widget(menu->_ui, "btn_journal"));
  ASSERT_TRUE(journal);
  auto* journalFinger = ui(menu)->get_cursor().get();
  ASSERT_TRUE(journalFinger);
  ASSERT_TRUE(journalFinger->jumpTo(std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(journal)));
  journalFinger->set_visible(true);
  moduleOf(menu)->jumpToCursor();
  const double px = window().get_stage()->get_mouseX(), py = window().get_stage()->get_mouseY();
  escape();
  ASSERT_FALSE(map->subState) << "Escape closed the menu";
  mouseTo(px, py);
  escape();
  menu = cast<Popup_OverworldMenu>(map->subState);
  ASSERT_TRUE(menu) << "Escape opened the menu again";
  journal = cast<kite::addons::ui::KtUIButton>(widget(menu->_ui, "btn_journal"));
  ASSERT_TRUE(journal);
  auto hand = ui(menu)->get_cursor();
  ASSERT_TRUE(hand && hand->visible && hand->getCurrentWidget()) << "the keys' hand shows";
  ASSERT_NE(hand->getCurrentWidget(), std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(journal));
  EXPECT_EQ(journal->status, kite::ui::KtTypedButtonBase::NORMAL)
      << "the parked pointer lights Journal while the hand shows "
      << hand->getCurrentWidget()->get_name().value_or("?");
  mouseTo(px + 2, py);
  EXPECT_FALSE(hand->visible) << "the pointer's move hides the hand";
  EXPECT_EQ(journal->status, kite::ui::KtTypedButtonBase::HIGHLIGHT) << "and lights Journal";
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
  // and the buttons (Cancel, <, >, Begin) along the bottom. Right from the last star reaches
  // Begin where the window puts Begin wholly right of it, else it stays; Up from Begin passes
  // no enemy for the star over it.
  auto* lastStar = dynamic_cast<kite::KtObject*>(find("star_region_2").get());
  auto* begin = dynamic_cast<kite::KtObject*>(find("btn_begin").get());
  ASSERT_TRUE(lastStar && begin);
  const char* rightOfTheStars =
      begin->x >= lastStar->x + lastStar->get_width() ? "btn_begin" : "star_region_2";
  const Move moves[] = {
      {"star_region_0", R, "star_region_1"},    {"star_region_0", L, "star_region_0"},
      {"star_region_0", U, "star_region_0"},    {"star_region_0", D, "btn_cancel"},
      {"star_region_1", R, "star_region_2"},    {"star_region_1", L, "star_region_0"},
      {"star_region_1", U, "star_region_1"},    {"star_region_1", D, "monster_region_0"},
      {"star_region_2", R, rightOfTheStars},    {"star_region_2", L, "star_region_1"},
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
      {"btn_begin", U, "monster_region_1"},     {"btn_begin", D, "btn_begin"},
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
    // A star's tooltip at the stars' region (beside a star it lay over the next), an enemy's at
    // the enemies' (beside it it lay over the waves and Cancel), the finger uncovered; none
    // elsewhere.
    const bool tipped = std::string(m.to).rfind("btn_", 0) != 0;
    const auto& tips = preview->tooltips;
    ASSERT_EQ(tips->isVisible(), tipped) << name;
    if (!tipped) continue;
    const bool star = std::string(m.to).rfind("star_region_", 0) == 0;
    const auto pin =
        preview->_ui->getAsset(star ? "region_tooltip_star" : "region_tooltip_monster", true);
    ASSERT_TRUE(pin) << "the tooltips' region";
    auto* o = pin.get();
    const auto& box = tips->tooltip;
    const double room = cursor->get_width();
    const double gapX = std::max({0.0, box->x - (o->x + o->get_width()),
                                  o->x - (box->x + box->get_width())});
    const double gapY = std::max({0.0, box->y - (o->y + o->get_height()),
                                  o->y - (box->y + box->get_height())});
    EXPECT_TRUE(gapX <= room && gapY <= room)
        << name << ": the tooltip at " << box->x << "," << box->y << " stands away from "
        << m.to << " at " << o->x << "," << o->y;
    const bool overFinger = cursor->x < box->x + box->get_width() &&
                            cursor->x + cursor->get_width() > box->x &&
                            cursor->y < box->y + box->get_height() &&
                            cursor->y + cursor->get_height() > box->y;
    EXPECT_FALSE(overFinger) << name << ": the tooltip covers the finger";
    for (const char* other : {"star_region_0", "star_region_1", "star_region_2", "btn_cancel",
                              "btn_scroll_minus", "btn_scroll_plus", "btn_begin"}) {
      auto w = find(other);
      auto* wo = w ? dynamic_cast<kite::KtObject*>(w.get()) : nullptr;
      if (!wo) continue;
      EXPECT_FALSE(wo->x < box->x + box->get_width() && wo->x + w->get_width() > box->x &&
                   wo->y < box->y + box->get_height() && wo->y + w->get_height() > box->y)
          << name << ": the tooltip covers " << other;
    }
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
  auto party = openPartyFromTheMap();
  ASSERT_TRUE(party);
  theArrowsFollowTheScreen(party, "party");
  theFingerLiesOverNoNeighbour(party, "party");
  party->openSubState(make<Popup_Redesign>(recruit));
  loopSteps(30);
  auto redesign = cast<Popup_Redesign>(party->subState);
  ASSERT_TRUE(redesign);
  const auto boxes = shownSwatches(*redesign);
  ASSERT_GE(boxes.size(), 4u) << "a melee's cloak and war paint";
  theArrowsFollowTheScreen(redesign, "redesign", boxes);
  everyShownWidgetTakesTheFingersPress(redesign, "redesign");
  theFingerLiesOverNoNeighbour(redesign, "redesign");
}

// The language chooser's tooltip, raised by the hand on each row, covers no choice: no flag, no
// radio or the name its label button carries, no Okay, nor the hand.
TEST_P(KeysOnEveryWindowTest, TheLanguageChoosersTooltipCoversNoChoice) {
  press(KtG::get_state(), "saves");
  ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
  loopSteps(30);
  auto saves = KtG::get_state();
  press(saves, "locales");
  loopSteps(30);
  auto chooser = cast<Popup_Localization>(saves->subState);
  ASSERT_TRUE(chooser);
  auto radios = cast<kite::addons::ui::KtUIRadioGroup>(chooser->_ui->getAsset("radios", true));
  ASSERT_TRUE(radios);
  struct Box {
    std::string name;
    double x, y, w, h;
  };
  auto boxOf = [](const std::string& name, const kite::KtObject& o, double w, double h) {
    return Box{name, o.x, o.y, w, h};
  };
  std::vector<Box> choices;
  std::vector<Ref<kite::addons::ui::KtUICheckBox>> rows;
  for (size_t i = 0; i < radios->getRadios().size(); ++i) {
    const auto& radio = radios->getRadios()[i];
    if (!radio->visible) continue;
    rows.push_back(radio);
    const std::string n = std::to_string(i);
    choices.push_back(boxOf("radio " + n, *radio, radio->get_width(), radio->get_height()));
    if (radio->button && radio->button->visible)
      choices.push_back(boxOf("the name of row " + n, *radio->button, radio->button->get_width(),
                              radio->button->get_height()));
    auto flag = chooser->_ui->getAsset("flag_" + n, true);
    ASSERT_TRUE(flag && flag->visible) << "row " << n << " shows its flag";
    choices.push_back(boxOf("flag " + n, *flag, flag->get_width(), flag->get_height()));
  }
  ASSERT_EQ(rows.size(), 3u) << "the sample's English, French and Esperanto";
  auto okay = chooser->_ui->getAsset("btn_affirm", true);
  ASSERT_TRUE(okay && okay->visible);
  choices.push_back(boxOf("Okay", *okay, okay->get_width(), okay->get_height()));
  auto cursor = chooser->cursor;
  pointerAside();
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    ASSERT_NO_FATAL_FAILURE(reach(chooser, std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(rows[i]),
                                  SDLK_DOWN, SDL_SCANCODE_DOWN));
    loopSteps(60);
    const auto& tips = chooser->tooltips;
    ASSERT_TRUE(tips->isVisible() && tips->doesCurrentTooltipBelongTo(rows[i]))
        << "the hand on the row raises its tooltip";
    const auto& t = tips->tooltip;
    auto over = [&](const Box& b) {
      return t->x < b.x + b.w && b.x < t->x + t->get_width() && t->y < b.y + b.h &&
             b.y < t->y + t->get_height();
    };
    for (const Box& b : choices)
      EXPECT_FALSE(over(b)) << "the tooltip at " << t->x << "," << t->y << " " << t->get_width()
                            << "x" << t->get_height() << " covers " << b.name << " at " << b.x
                            << "," << b.y << " " << b.w << "x" << b.h;
    EXPECT_FALSE(over(boxOf("the hand", *cursor, cursor->get_width(), cursor->get_height())));
    // Inside the dialog's panel.
    auto back = chooser->_ui->getAsset("back", true);
    EXPECT_GE(t->x, back->x);
    EXPECT_LE(t->x + t->get_width(), back->x + back->get_width());
    EXPECT_GE(t->y, back->y);
    EXPECT_LE(t->y + t->get_height(), back->y + back->get_height());
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, KeysOnEveryWindowTest, ::testing::ValuesIn(WINDOWS), rowName);

// The options' root menu and its pages over the title, each opened by the keys, at the two
// sizes a player meets most.
class OptionsArrowsTest : public KeysOnEveryWindowTest {
 protected:
  using Widget = kite::addons::ui::KtUICursor::Widget;
  // The options over the title (or as a battle's pause menu), settled.
  Ref<State_Options> openOptions(enums::GameState from) {
    Main::openStateOptions(from);
    loopSteps(30);
    auto options = cast<State_Options>(KtG::get_state()->subState);
    EXPECT_TRUE(options);
    return options;
  }
  // The page the root's button opens, by Return on it.
  Ref<Popup_Options_SubMenu> openPage(const Ref<State_Options>& options, const std::string& button) {
    pointerAside();
    auto on = std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(widget(options->_ui, button));
    EXPECT_TRUE(on && options->cursor->jumpTo(on)) << button;
    options->cursor->set_visible(true);
    loopStep();
    enter();
    loopSteps(30);
    auto page = cast<Popup_Options_SubMenu>(options->subState);
    EXPECT_TRUE(page) << "Return on " << button;
    return page;
  }
  // A widget of the hand's lists by its name: a stepper's buttons read "STEPPER:minus" and
  // "STEPPER:plus", a group's radios "GROUP:ID".
  static Widget named(const Ref<kite::KtState>& state, const std::string& name) {
    auto ui_ = ui(state)->get__ui();
    const size_t colon = name.find(':');
    Ref<kite::KtObject> found;
    if (colon == std::string::npos) {
      found = widget(ui_, name);
    } else {
      auto owner = widget(ui_, name.substr(0, colon));
      const std::string part = name.substr(colon + 1);
      if (auto stepper = cast<kite::addons::ui::KtUINumericStepper>(owner))
        found = part == "minus" ? Ref<kite::KtObject>(stepper->button_minus)
                                : Ref<kite::KtObject>(stepper->button_plus);
      if (auto group = cast<kite::addons::ui::KtUIRadioGroup>(owner))
        for (int32_t i = 0; i < group->get_numRadios(); ++i)
          if (group->getId(i) == std::optional<std::string>(part)) found = group->getRadios()[static_cast<size_t>(i)];
    }
    return std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(found);
  }
  static std::string nameOf(const Ref<kite::KtState>& state, const Widget& w) {
    if (!w) return "none";
    auto ui_ = ui(state)->get__ui();
    for (const auto& asset : ui_->getAllAssets()) {
      auto self = std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(asset);
      const std::string owner = self ? self->get_name().value_or("?") : "?";
      if (auto stepper = cast<kite::addons::ui::KtUINumericStepper>(asset)) {
        if (w.get() == dynamic_cast<kite::addons::ui::IKtUIWidget*>(stepper->button_minus.get()))
          return owner + ":minus";
        if (w.get() == dynamic_cast<kite::addons::ui::IKtUIWidget*>(stepper->button_plus.get()))
          return owner + ":plus";
      }
      if (auto group = cast<kite::addons::ui::KtUIRadioGroup>(asset))
        for (int32_t i = 0; i < group->get_numRadios(); ++i)
          if (w.get() == dynamic_cast<kite::addons::ui::IKtUIWidget*>(
                             group->getRadios()[static_cast<size_t>(i)].get()))
            return owner + ":" + group->getId(i).value_or("?");
    }
    return w->get_name().value_or("?");
  }
  struct Move {
    const char* from;
    const char* arrow;
    const char* to;
  };
  // Each row: the hand put on the widget, the arrow tapped, the widget the hand shows then.
  void walk(const Ref<kite::KtState>& state, const std::string& page, const std::vector<Move>& moves) {
    struct Key {
      const char* name;
      SDL_Keycode sym;
      SDL_Scancode scan;
    };
    const Key keys[] = {{"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT},
                        {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT},
                        {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN},
                        {"Up", SDLK_UP, SDL_SCANCODE_UP}};
    auto cursor = ui(state)->get_cursor();
    ASSERT_TRUE(cursor) << page;
    // Shown, the hand's lists follow what the page shows now.
    cursor->set_visible(true);
    loopSteps(2);
    for (const Move& m : moves) {
      const std::string step = page + ": " + m.arrow + " from " + m.from;
      const Widget from = named(state, m.from);
      ASSERT_TRUE(from) << step;
      ASSERT_TRUE(cursor->jumpTo(from)) << step << ": not in the hand's lists";
      cursor->set_visible(true);
      loopStep();
      const Key* key = nullptr;
      for (const Key& k : keys)
        if (std::string(k.name) == m.arrow) key = &k;
      ASSERT_TRUE(key) << m.arrow;
      ASSERT_NO_FATAL_FAILURE(tapQueued(key->sym, key->scan));
      ASSERT_TRUE(cursor->visible) << step;
      EXPECT_EQ(nameOf(state, cursor->getCurrentWidget()), m.to) << step;
    }
    cursor->set_visible(false);
  }
};

const WindowRow OPTIONS_WINDOWS[] = {{"W1280x720", 1280, 720}, {"W1920x1080", 1920, 1080}};

// The root menu and every page over the title: each arrow goes where it points. On a stepper
// (its plus, then its minus) Left and Right keep to its two buttons, whose Return steps the
// value, and only Up and Down leave it; a column of radios is walked by Up and Down and left
// sideways. Besides the rows, every arrow from every widget goes its way and the arrows reach
// every control shown.
TEST_P(OptionsArrowsTest, EveryPageTakesTheArrowsWhereTheyPoint) {
  auto options = openOptions(enums::GameState::Title);
  ASSERT_TRUE(options);
  walk(options, "root", {
      {"btn_audio", "Down", "btn_video"},      {"btn_audio", "Up", "btn_audio"},
      {"btn_audio", "Right", "btn_audio"},     {"btn_audio", "Left", "btn_audio"},
      {"btn_video", "Up", "btn_audio"},        {"btn_achievements", "Down", "btn_close"},
      {"btn_close", "Up", "btn_achievements"}, {"btn_close", "Down", "btn_close"},
  });
  theArrowsFollowTheScreen(options, "root");
  struct Page {
    const char* button;
    std::vector<Move> moves;
  };
  const Page pages[] = {
      {"btn_audio",
       {{"stepper_music:plus", "Right", "stepper_music:minus"},
        {"stepper_music:minus", "Left", "stepper_music:plus"},
        // Aslant that way stand the mute boxes: the stepper holds.
        {"stepper_music:plus", "Left", "stepper_music:plus"},
        {"stepper_sfx:plus", "Left", "stepper_sfx:plus"},
        {"stepper_music:minus", "Right", "stepper_music:minus"},
        {"stepper_music:plus", "Down", "stepper_sfx:plus"},
        {"stepper_music:minus", "Down", "stepper_sfx:minus"},
        {"stepper_sfx:plus", "Up", "stepper_music:plus"},
        {"stepper_sfx:minus", "Down", "btn_cancel"},
        {"check_mute_music", "Down", "check_mute_sfx"},
        {"check_mute_music", "Right", "stepper_sfx:plus"},
        {"check_mute_sfx", "Down", "btn_close"},
        {"btn_close", "Right", "btn_cancel"},
        {"btn_cancel", "Left", "btn_close"},
        {"btn_close", "Up", "check_mute_sfx"},
        {"btn_cancel", "Up", "stepper_sfx:minus"}}},
      {"btn_video",
       {{"radio_video:true", "Right", "radio_mouse:fancy"},
        {"radio_mouse:fancy", "Left", "radio_video:true"},
        {"radio_video:true", "Left", "radio_video:true"},
        {"radio_video:true", "Down", "radio_video:false"},
        {"radio_video:false", "Up", "radio_video:true"},
        {"radio_video:false", "Right", "radio_mouse:system"},
        {"radio_mouse:fancy", "Down", "radio_mouse:system"},
        {"radio_mouse:system", "Down", "radio_graphics_sprites:original"},
        {"radio_graphics_sprites:hd", "Down", "btn_cancel"},
        {"btn_cancel", "Up", "radio_graphics_sprites:hd"},
        {"btn_close", "Right", "btn_cancel"}}},
      {"btn_controls",
       {{"key_cursor_up", "Right", "key_time_pause"},
        {"key_time_pause", "Left", "key_cursor_up"},
        {"key_time_pause", "Right", "key_time_pause"},
        {"key_cursor_up", "Down", "key_cursor_down"},
        {"key_cursor_down", "Up", "key_cursor_up"},
        {"key_cursor_up", "Left", "radio_device:keyboard"},
        {"radio_device:keyboard", "Down", "radio_device:gamepad"},
        {"radio_device:gamepad", "Down", "radio_presets_keyboard:standard"},
        {"key_spell_i3", "Left", "key_menu"},
        {"key_menu", "Down", "btn_close"},
        {"key_cycle_plus", "Down", "btn_cancel"},
        {"btn_close", "Right", "btn_cancel"},
        {"btn_close", "Up", "key_menu"}}},
      {"btn_misc",
       {{"btn_browse_save", "Down", "btn_browse_mod"},
        {"btn_browse_mod", "Up", "btn_browse_save"},
        {"btn_browse_mod", "Down", "btn_close"},
        {"btn_close", "Up", "btn_browse_mod"},
        {"btn_close", "Right", "btn_cancel"},
        {"btn_cancel", "Left", "btn_close"}}},
      {"btn_access",
       {{"xp:plus", "Right", "xp:minus"},
        {"xp:minus", "Left", "xp:plus"},
        {"xp:plus", "Left", "xp:plus"},
        {"xp:minus", "Right", "xp:minus"},
        {"xp:plus", "Down", "gold:plus"},
        {"gold:minus", "Up", "xp:minus"},
        {"gold:minus", "Down", "fail:minus"},
        {"fail:minus", "Down", "hero_mode"},
        {"hero_mode", "Up", "fail:minus"},
        {"hero_mode", "Down", "btn_defaults"},
        {"btn_cancel", "Up", "btn_defaults"},
        {"btn_defaults", "Up", "hero_mode"},
        {"btn_close", "Up", "btn_defaults"},
        {"btn_close", "Right", "btn_cancel"}}},
      {"btn_achievements",
       {{"radio_categories:menus", "Down", "radio_categories:campaign"},
        {"radio_categories:campaign", "Up", "radio_categories:menus"},
        {"radio_categories:campaign", "Down", "check_popup"},
        {"check_popup", "Down", "btn_close"},
        {"btn_close", "Right", "btn_cancel"},
        {"btn_cancel", "Left", "btn_close"}}},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(p.button);
    auto page = openPage(options, p.button);
    ASSERT_TRUE(page);
    walk(page, p.button, p.moves);
    theArrowsFollowTheScreen(page, p.button);
    press(page, "cancel");
    loopSteps(30);
    ASSERT_FALSE(options->subState) << "the page's cancel closed it";
  }
}

// The battle's pause menu and its option list, the same way.
TEST_P(OptionsArrowsTest, ThePauseMenuTakesTheArrowsWhereTheyPoint) {
  auto pause = openOptions(enums::GameState::Battle);
  ASSERT_TRUE(pause);
  ASSERT_EQ(pause->_ui->get_currMode(), "battle");
  walk(pause, "pause menu", {
      {"btn_options", "Down", "btn_restart"}, {"btn_options", "Up", "btn_options"},
      {"btn_restart", "Down", "btn_quit"},    {"btn_quit", "Down", "btn_close"},
      {"btn_close", "Up", "btn_quit"},        {"btn_quit", "Right", "btn_quit"},
  });
  theArrowsFollowTheScreen(pause, "pause menu");
  press(pause, "options");
  loopSteps(10);
  ASSERT_EQ(pause->_ui->get_currMode(), "battle_options");
  walk(pause, "option list", {
      {"btn_audio", "Down", "btn_controls"},   {"btn_controls", "Up", "btn_audio"},
      {"btn_controls", "Down", "btn_access"},  {"btn_achievements", "Down", "btn_back"},
      {"btn_back", "Up", "btn_achievements"},  {"btn_back", "Left", "btn_back"},
  });
  theArrowsFollowTheScreen(pause, "option list");
}

// Each page opened by Return on its button and left by the keys (Cancel by BackSpace, or
// Return on Close): after every change the hand shows on a widget of what is on top, where
// Return presses, and back on the menu it stands on the button that opened the page. Over the
// title and as the battle's pause menu, whose option list hides the menu's buttons.
TEST_P(OptionsArrowsTest, EachPageChangeShowsTheHandWhereReturnPresses) {
  struct Root {
    enums::GameState from;
    const char* name;
    std::vector<const char*> buttons;
  };
  const Root roots[] = {
      {enums::GameState::Title,
       "the menu",
       {"btn_audio", "btn_video", "btn_controls", "btn_misc", "btn_access", "btn_achievements"}},
      {enums::GameState::Battle,
       "the pause menu's option list",
       {"btn_audio", "btn_controls", "btn_access", "btn_achievements"}},
  };
  for (const Root& root : roots) {
    SCOPED_TRACE(root.name);
    auto options = openOptions(root.from);
    ASSERT_TRUE(options);
    pointerAside();
    if (root.from == enums::GameState::Battle) {
      ASSERT_NO_FATAL_FAILURE(returnOn(options, "btn_options", SDLK_DOWN, SDL_SCANCODE_DOWN));
      loopSteps(10);
      ASSERT_EQ(options->_ui->get_currMode(), "battle_options");
      theFingerShowsWhatReturnPresses(root.name);
    }
    bool byClose = false;
    for (const char* button : root.buttons) {
      const std::string page = std::string(button) + "'s page";
      ASSERT_NO_FATAL_FAILURE(returnOn(options, button, SDLK_DOWN, SDL_SCANCODE_DOWN));
      loopSteps(30);
      auto opened = cast<Popup_Options_SubMenu>(options->subState);
      ASSERT_TRUE(opened) << "Return on " << button;
      theFingerShowsWhatReturnPresses(page);
      if (byClose) {
        auto close = std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(
            widget(opened->_ui, "btn_close"));
        ASSERT_TRUE(close && opened->cursor->jumpTo(close)) << page;
        enter();
      } else {
        back();
      }
      loopSteps(30);
      ASSERT_FALSE(options->subState) << page << (byClose ? ": Return on Close" : ": BackSpace");
      theFingerShowsWhatReturnPresses(std::string("back from ") + page);
      EXPECT_EQ(options->cursor->getCurrentWidget()->get_name(), button)
          << "the hand back where it stood";
      byClose = !byClose;
    }
    options->close();
    loopSteps(10);
  }
}

// The controls page with the pad chosen by Return on its radio: the page shows the pad's
// presets, models and buttons instead of the keys', the hand stays on a shown widget where
// Return presses, and the arrows go where they point over what shows now.
TEST_P(OptionsArrowsTest, TheControlsPageTakesTheArrowsForThePadToo) {
  auto options = openOptions(enums::GameState::Title);
  ASSERT_TRUE(options);
  auto page = openPage(options, "btn_controls");
  ASSERT_TRUE(page);
  auto pad = named(page, "radio_device:gamepad");
  ASSERT_TRUE(pad);
  pointerAside();
  // From the first key's button: Left to the device's column, Down to the pad.
  ASSERT_NO_FATAL_FAILURE(reach(page, named(page, "key_cursor_up"), SDLK_DOWN, SDL_SCANCODE_DOWN));
  ASSERT_NO_FATAL_FAILURE(reach(page, named(page, "radio_device:keyboard"), SDLK_LEFT, SDL_SCANCODE_LEFT));
  ASSERT_NO_FATAL_FAILURE(reach(page, pad, SDLK_DOWN, SDL_SCANCODE_DOWN));
  enter();
  loopSteps(10);
  auto device = cast<kite::addons::ui::KtUIRadioGroup>(widget(page->_ui, "radio_device"));
  ASSERT_TRUE(device);
  ASSERT_EQ(device->get_selectedId(), std::optional<std::string>("gamepad"))
      << "Return on the pad's radio";
  ASSERT_TRUE(widget(page->_ui, "gamepad_cursor_up")->visible);
  ASSERT_FALSE(widget(page->_ui, "key_cursor_up")->visible);
  theFingerShowsWhatReturnPresses("the pad's controls");
  walk(page, "the pad's controls", {
      {"radio_device:gamepad", "Down", "radio_presets_gamepad:gamepad_default"},
      {"radio_presets_gamepad:gamepad_custom", "Down", "radio_gamepad_model:auto"},
      {"radio_gamepad_model:ps4", "Up", "radio_gamepad_model:xbox360"},
      {"gamepad_cursor_up", "Down", "gamepad_cursor_down"},
      {"gamepad_cursor_up", "Right", "gamepad_boost"},
      {"gamepad_boost", "Left", "gamepad_cursor_up"},
  });
  theArrowsFollowTheScreen(page, "the pad's controls");
}

INSTANTIATE_TEST_SUITE_P(Windows, OptionsArrowsTest, ::testing::ValuesIn(OPTIONS_WINDOWS), rowName);

// Where each arrow takes the hand, screen by screen, at the sizes the game is mostly played at:
// a table of (screen, widget, arrow) -> widget, and the hand's drawn picture on the bars packed
// against the window's edges.
class ArrowTableTest : public KeysOnEveryWindowTest {
 protected:
  using Widget = kite::addons::ui::KtUICursor::Widget;
  struct Arrow {
    SDL_Keycode sym;
    SDL_Scancode scan;
    const char* name;
  };
  struct Move {
    const char* from;
    char arrow;  // R, L, U, D
    const char* to;
  };
  static Arrow arrowOf(char a) {
    switch (a) {
      case 'R': return {SDLK_RIGHT, SDL_SCANCODE_RIGHT, "Right"};
      case 'L': return {SDLK_LEFT, SDL_SCANCODE_LEFT, "Left"};
      case 'U': return {SDLK_UP, SDL_SCANCODE_UP, "Up"};
      default: return {SDLK_DOWN, SDL_SCANCODE_DOWN, "Down"};
    }
  }
  // The hand's widget of that name; `named` gives those whose names repeat (a shop's rows).
  static Widget find(const Ref<kite::KtState>& state, const std::string& name,
                     const std::vector<std::pair<std::string, Widget>>& named) {
    for (const auto& [n, w] : named)
      if (n == name) return w;
    for (const auto& list : ui(state)->get_cursor()->_lists)
      for (const auto& w : *list.widgets)
        if (w->get_name() == name) return w;
    return nullptr;
  }
  static std::string nameOf(const Widget& w,
                            const std::vector<std::pair<std::string, Widget>>& named) {
    if (!w) return "none";
    for (const auto& [n, x] : named)
      if (x == w) return n;
    return w->get_name().value_or("?");
  }
  // The hand on each row's widget, shown, then the arrow: it stands on the row's widget after.
  void theArrowsGo(const Ref<kite::KtState>& state, const std::string& screen,
                   const std::vector<Move>& moves,
                   const std::vector<std::pair<std::string, Widget>>& named = {}) {
    auto cursor = ui(state)->get_cursor();
    ASSERT_TRUE(cursor) << screen;
    for (const Move& m : moves) {
      const Arrow a = arrowOf(m.arrow);
      const std::string step = screen + ": " + a.name + " from " + m.from;
      const Widget from = find(state, m.from, named);
      ASSERT_TRUE(from) << step << ": no such widget in the hand's lists";
      ASSERT_TRUE(cursor->jumpTo(from)) << step;
      cursor->set_visible(true);
      loopStep();
      ASSERT_NO_FATAL_FAILURE(tapQueued(a.sym, a.scan));
      EXPECT_TRUE(cursor->visible) << step;
      EXPECT_EQ(nameOf(cursor->getCurrentWidget(), named), m.to) << step;
    }
    cursor->set_visible(false);
  }
  // The window's picture as it stands.
  std::vector<uint32_t> frame() {
    const auto& buffer = window().frameBuffer();
    return std::vector<uint32_t>(buffer->data(),
                                 buffer->data() + size_t(buffer->width()) * buffer->height());
  }
  // For each of the widgets, the hand drawn by it: the pixels it changes (against the frame
  // before it showed and the one after it went, alike) lie by the widget, and none on another
  // of the widgets.
  void theDrawnHandLiesOverNoNeighbour(const Ref<kite::KtState>& state, const std::string& screen,
                                       const std::vector<std::string>& names) {
    auto cursor = ui(state)->get_cursor();
    ASSERT_TRUE(cursor) << screen;
    const int32_t w = window().frameBuffer()->width(), h = window().frameBuffer()->height();
    ASSERT_EQ(w, KtG::width) << "the game's pixels are the window's";
    ASSERT_EQ(h, KtG::height);
    std::vector<Widget> widgets;
    for (const auto& n : names) {
      widgets.push_back(find(state, n, {}));
      ASSERT_TRUE(widgets.back()) << screen << ": " << n;
    }
    pointerAside();
    for (size_t i = 0; i < widgets.size(); ++i) {
      const std::string step = screen + ": the hand of " + names[i];
      // Shown once first: the pointer goes along onto the widget and stays there, so the
      // frames before and after differ from the shown one by the hand alone.
      ASSERT_TRUE(cursor->jumpTo(widgets[i]));
      cursor->set_visible(true);
      loopSteps(2);
      cursor->set_visible(false);
      loopSteps(2);
      const auto before = frame();
      ASSERT_TRUE(cursor->jumpTo(widgets[i]));
      cursor->set_visible(true);
      loopSteps(2);
      const auto shown = frame();
      cursor->set_visible(false);
      loopSteps(2);
      const auto after = frame();
      auto* on = dynamic_cast<kite::KtObject*>(widgets[i].get());
      int hand = 0, near = 0;
      std::vector<int> over(widgets.size(), 0);
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
          const size_t p = size_t(y) * w + x;
          if (before[p] != after[p] || shown[p] == before[p]) continue;
          ++hand;
          // Within the hand's size and the 2 pixels it stands off of the widget's box (above or
          // below it, turned to point at it, as beside it).
          const double room = std::max(cursor->get_width(), cursor->get_height()) + 2;
          if (x >= on->x - room && x < on->x + widgets[i]->get_width() + room && y >= on->y - room &&
              y < on->y + widgets[i]->get_height() + room)
            ++near;
          for (size_t j = 0; j < widgets.size(); ++j) {
            auto* o = dynamic_cast<kite::KtObject*>(widgets[j].get());
            if (j != i && x >= o->x && x < o->x + widgets[j]->get_width() && y >= o->y &&
                y < o->y + widgets[j]->get_height())
              ++over[j];
          }
        }
      EXPECT_GT(hand, 20) << step << ": no hand drawn";
      EXPECT_EQ(near, hand) << step << ": drawn away from it";
      for (size_t j = 0; j < widgets.size(); ++j)
        EXPECT_EQ(over[j], 0) << step << " is drawn over " << names[j] << " (" << over[j]
                              << " pixels)";
    }
  }
};

TEST_P(ArrowTableTest, TheTitleTheMapAndItsBarTakeTheArrowsWhereTheyPoint) {
  // A title built at the window's size.
  press(KtG::get_state(), "saves");
  ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
  loopSteps(10);
  back();
  ASSERT_GE(stepUntilSettled<State_Title>(), 0);
  loopSteps(10);
  // Play, Options and Quit in a column, Follow and Secrets at its sides in Quit's row: Up from
  // Follow reaches Options, the nearest lying up.
  theArrowsGo(KtG::get_state(), "title",
              {{"btn_saves", 'D', "btn_options"}, {"btn_options", 'D', "btn_quit"},
               {"btn_quit", 'D', "btn_quit"},     {"btn_quit", 'U', "btn_options"},
               {"btn_options", 'U', "btn_saves"}, {"btn_saves", 'U', "btn_saves"},
               {"btn_quit", 'L', "btn_social"},   {"btn_quit", 'R', "btn_secret"},
               {"btn_social", 'R', "btn_quit"},   {"btn_secret", 'L', "btn_quit"},
               {"btn_social", 'L', "btn_social"}, {"btn_secret", 'R', "btn_secret"},
               {"btn_social", 'U', "btn_options"}, {"btn_secret", 'D', "btn_secret"}});
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  auto map = KtG::get_state();
  // The bar along the bottom in one row, the sound toggles at its far right; DEFEND up on the
  // map, over the bar's middle, taken where the camera shows it: Up from the button under it
  // and Down back; from the bar's ends Up reaches it too, the one thing lying up there.
  auto under = underDefend(cast<State_Overworld>(map));
  ASSERT_TRUE(under);
  const std::string below = under->get_name().value_or("?");
  theArrowsGo(map, "map",
              {{"quit_btn", 'R', "party_btn"},      {"quit_btn", 'L', "quit_btn"},
               {"party_btn", 'L', "quit_btn"},      {"party_btn", 'R', "journal_btn"},
               {"journal_btn", 'R', "movies_btn"},  {"movies_btn", 'R', "options_btn"},
               {"options_btn", 'R', "tips_btn"},    {"tips_btn", 'R', "bonus_btn"},
               {"bonus_btn", 'R', "music_btn"},     {"music_btn", 'R', "sfx_btn"},
               {"sfx_btn", 'R', "sfx_btn"},         {"sfx_btn", 'L', "music_btn"},
               {"music_btn", 'L', "bonus_btn"},     {"tips_btn", 'L', "options_btn"},
               {"quit_btn", 'D', "quit_btn"},       {"quit_btn", 'U', "btn_battle"},
               {below.c_str(), 'U', "btn_battle"}, {"sfx_btn", 'U', "btn_battle"},
               {"btn_battle", 'D', below.c_str()}, {"btn_battle", 'U', "btn_battle"}});
  theDrawnHandLiesOverNoNeighbour(map, "map's bar",
                                  {"quit_btn", "party_btn", "journal_btn", "movies_btn",
                                   "options_btn", "tips_btn", "bonus_btn", "music_btn", "sfx_btn"});
}

TEST_P(ArrowTableTest, TheTownItsShopAndItsRecruitPanelTakeTheArrowsWhereTheyPoint) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  // Enough for the leather cap, not for the iron helm nor a recruit.
  OmniData::OMNI->party_data->gold = 77;
  auto town = intoTheMarket();
  // One row of buttons along the bottom; the secret's stones above it are no stops.
  theArrowsGo(town, "town",
              {{"btn_item_0", 'R', "btn_item_1"},  {"btn_item_1", 'R', "btn_item_2"},
               {"btn_item_2", 'R', "btn_recruit"}, {"btn_recruit", 'R', "btn_talk"},
               {"btn_talk", 'R', "btn_leave"},     {"btn_leave", 'R', "btn_leave"},
               {"btn_leave", 'L', "btn_talk"},     {"btn_recruit", 'L', "btn_item_2"},
               {"btn_item_0", 'L', "btn_item_0"},  {"btn_recruit", 'U', "btn_recruit"},
               {"btn_item_1", 'U', "btn_item_1"},  {"btn_leave", 'U', "btn_leave"},
               {"btn_recruit", 'D', "btn_recruit"}});
  theDrawnHandLiesOverNoNeighbour(town, "town's bar",
                                  {"btn_item_0", "btn_item_1", "btn_item_2", "btn_recruit",
                                   "btn_talk", "btn_leave"});

  // From the bar's first button, as the town opens.
  ASSERT_TRUE(town->cursor->jumpTo(find(town, "btn_item_0", {})));
  town->cursor->set_visible(false);
  ASSERT_NO_FATAL_FAILURE(openByKeys(town, "btn_item_1", "shop"));
  // The hand lists what the shop shows at the next arrow.
  down();
  auto shop = town->shop;
  std::vector<Ref<UI_Merchandise>> rows;
  for (const auto& row : shop->merchs)
    if (row->visible) rows.push_back(row);
  ASSERT_GE(rows.size(), 2u) << "the armorer lists the cap and the helm";
  const std::vector<std::pair<std::string, Widget>> named = {
      {"row0", std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(rows[0]->pick)},
      {"row1", std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(rows[1]->pick)},
      {"buy0", std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(rows[0]->btnBuy)}};
  // The tabs over the rows' left end, the box, Equipment and Leave below them: Down from the
  // tabs passes no row.
  theArrowsGo(town, "shop",
              {{"shop_tab1", 'R', "shop_tab2"}, {"shop_tab2", 'R', "row0"},
               {"sell_tab", 'R', "row0"},       {"shop_tab1", 'D', "buy_tab"},
               {"buy_tab", 'D', "row0"},        {"chk_equip_after", 'D', "btn_close_shop"},
               {"row0", 'D', "row1"},           {"row1", 'U', "row0"},
               {"row0", 'U', "sell_tab"}},
              named);
  // Down from the lower row: the box, its label just reaching under the rows' left end, and
  // Equipment, under their right end, lie that way at one distance within a fifth of a per
  // cent, so the letters' widths choose; the hand leaves the rows for one of them.
  {
    auto cursor = town->cursor;
    ASSERT_TRUE(cursor->jumpTo(named[1].second));
    cursor->set_visible(true);
    loopStep();
    ASSERT_NO_FATAL_FAILURE(down());
    const std::string to = nameOf(cursor->getCurrentWidget(), named);
    EXPECT_TRUE(to == "chk_equip_after" || to == "shop_equip") << "shop: Down from row1: " << to;
    cursor->set_visible(false);
  }
  // The first row chosen: its Buy at its right end, the next row under it.
  shop->selectMerchandise(rows[0]);
  loopSteps(3);
  ASSERT_TRUE(rows[0]->btnBuy->visible);
  theArrowsGo(town, "shop, the first row chosen",
              {{"row0", 'R', "buy0"}, {"buy0", 'L', "row0"}, {"buy0", 'D', "row1"}}, named);

  press(town, "close_shop");
  loopSteps(10);
  ASSERT_NO_FATAL_FAILURE(openByKeys(town, "btn_recruit", "recruit"));
  down();
  // The tabs along the top, the name, Roll and Colours in a row, the colour boxes over Hire
  // (which the purse cannot pay: its stand-in), Hire under Colours.
  theArrowsGo(town, "recruit",
              {{"recruit_tab1", 'D', "recruit_name_pick"},
               {"recruit_tab1", 'R', "recruit_tab2"},
               {"recruit_name_pick", 'R', "recruit_rand_name_btn"},
               {"recruit_rand_name_btn", 'R', "recruit_rand_char_btn"},
               {"recruit_rand_char_btn", 'D', "recruit_cant_hire_btn"},
               {"recruit_cant_hire_btn", 'U', "recruit_rand_char_btn"},
               {"recruit_cant_hire_btn", 'L', "recruit_rand_name_btn"},
               {"recruit_rand_name_btn", 'L', "recruit_name_pick"},
               {"recruit_name_pick", 'U', "recruit_tab1"},
               {"recruit_close", 'L', "recruit_tab2"}});
}

// The party screen, for the keeper (Rename) and each hired hero (Redesign): Up from the weapon slot
// reaches the button over the slots, which it passed for the tab beyond; Down from the tree's
// bottom row, the keeper's Zap leftmost, reaches Continue far aslant, where Zap's stopped.
TEST_P(ArrowTableTest, ThePartyScreenTakesTheArrowsWhereTheyPoint) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  const auto recruit = make<Character>("berserker", "ber1", "Tavish", 0.0, 1);
  OmniData::OMNI->party_data->addCharacter(recruit);
  auto party = openPartyFromTheMap();
  ASSERT_TRUE(party);
  for (const auto& gem : party->gems) {
    if (!gem || !gem->char_) continue;
    const Ref<Character> hero = gem->char_;
    SCOPED_TRACE(hero->get_charClass());
    party->selectGem(gem, hero);
    if (party->_ui->get_currMode() != "skills") party->enterSkillMode();
    loopSteps(30);
    ASSERT_NO_FATAL_FAILURE(closeTutorial(party));
    std::vector<std::pair<std::string, Widget>> orbs;
    for (const auto& o : party->_skillsMenu->orbs)
      orbs.emplace_back(o->skill->name.value_or("?"),
                        std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(o->btn));
    std::vector<Move> moves = {{"equip_1", 'U', "redesign"}, {"equip_2", 'U', "redesign"},
                               {"redesign", 'D', "equip_2"}};
    if (hero->get_charClass() == "berserker")
      moves.push_back({"grit", 'D', "continue"});
    else if (hero->get_charClass() == "mcguffin")
      moves.insert(moves.end(), {{"zap", 'D', "continue"}, {"calm", 'D', "continue"},
                                 {"calm", 'U', "surge"}, {"zap", 'U', "blink"}});
    theArrowsGo(party, hero->get_charClass(), moves, orbs);
  }
}

// The finger drawn by each shown widget lies over no text's letters and no picture the screen
// or dialog draws (a label, an icon, a portrait, a tab's end), wherever a side of the widget has
// room for it; the screens at the design's size and wider, in both art styles. The pixels it
// lies over are named with each thing.
class FingerOverDrawnTest : public KeysOnEveryWindowTest {
 protected:
  using Widget = kite::addons::ui::KtUICursor::Widget;
  void SetUp() override {
    KeysOnEveryWindowTest::SetUp();
    const std::string name = GetParam().name;
    const bool hd = name.find("Hd") != std::string::npos;
    OmniData::OMNI->options->set("video.graphics.sprites", Dynamic(hd ? "hd" : "original"));
    ASSERT_EQ(OmniData::OMNI->isSpriteModeHD(), hd);
    // With the pad chosen the buttons show its glyphs, and the hand shows from the start.
    if (name.find("Pad") != std::string::npos)
      OmniData::OMNI->options->set("controls.device", Dynamic("gamepad"));
  }
  struct Drawn {
    std::string what;
    Box box;
  };
  // Where the window shows a thing's box, through the scroll its camera gives it.
  static Box shown(const kite::KtObject& o, double w, double h) {
    const double sx = KtG::camera->scroll->x * (o.scrollFactor ? o.scrollFactor->x : 1);
    const double sy = KtG::camera->scroll->y * (o.scrollFactor ? o.scrollFactor->y : 1);
    return {o.x - sx, o.y - sy, w, h};
  }
  // Everything of the UI the state draws that paints (not the game's world under it): a text by
  // its letters (the lines as laid out), a picture by its box; not the finger's widget nor its
  // parts, not what it stands on (a picture under the widget's middle), not the finger itself,
  // a tooltip or a region.
  static void collect(kite::KtBasic& object, const kite::KtBasic* pointed, const Box& on,
                      const kite::KtBasic* finger, const std::string& where,
                      std::vector<Drawn>& out) {
    if (&object == pointed || &object == finger || !object.visible || !object.exists) return;
    if (dynamic_cast<kite::addons::ui::KtUITooltip*>(&object)) return;
    std::string name = where;
    if (auto* w = dynamic_cast<kite::addons::ui::IKtUIWidget*>(&object); w && w->get_name())
      name = *w->get_name();
    if (auto* group = kite::group::KtTypedGroupBase::resolveGroup(&object)) {
      for (int32_t i = 0; i < group->length; ++i)
        if (auto m = group->basicMemberAt(i)) collect(*m, pointed, on, finger, name, out);
      return;
    }
    auto* sprite = dynamic_cast<kite::KtSprite*>(&object);
    if (!sprite || sprite->alpha <= 0 || dynamic_cast<kite::addons::ui::KtUIRegion*>(sprite) ||
        !dynamic_cast<kite::addons::ui::IKtUIWidget*>(sprite))
      return;
    if (auto* text = dynamic_cast<kite::text::KtText*>(sprite)) {
      const auto& field = text->textField;
      if (!field || field->get_numLines() == 0) return;
      double left = 1e9, right = -1e9;
      for (int32_t i = 0; i < field->get_numLines(); ++i) {
        const auto m = field->getLineMetrics(i);
        if (m.width <= 0) continue;
        left = std::min(left, m.x);
        right = std::max(right, m.x + m.width);
      }
      if (right <= left) return;
      Box b = shown(*text, 0, 0);
      b.x += left - text->offset->x;
      b.y += vellum::text::TextLayout::GUTTER - text->offset->y;
      b.w = right - left;
      b.h = field->get_textHeight();
      out.push_back({"text " + name + " \"" + text->text + "\"", b});
      return;
    }
    const Box b = shown(*sprite, sprite->get_width(), sprite->get_height());
    // A band across the whole view (the bar's edge) is the screen's frame, not a thing on it.
    if (b.w >= KtG::camera->width || b.h >= KtG::camera->height) return;
    const double midX = on.x + on.w / 2, midY = on.y + on.h / 2;
    if (b.x <= midX && midX < b.x + b.w && b.y <= midY && midY < b.y + b.h) return;
    out.push_back({"picture " + name, b});
  }
  static double overlap(const Box& a, double l, double t, double w, double h) {
    const double across = std::min(a.x + a.w, l + w) - std::max(a.x, l);
    const double down = std::min(a.y + a.h, t + h) - std::max(a.y, t);
    return across > 0 && down > 0 ? across * down : 0;
  }
  // For every shown widget of the finger's lists (and `others`, the parts of a control it
  // points at one by one): the finger by it lies over no drawn thing nor other widget while a
  // side of it has room for the whole finger, clear of both.
  void theFingerLiesOverNothingDrawn(const Ref<kite::KtState>& state, const std::string& screen,
                                     const std::vector<Widget>& others = {}) {
    auto cursor = ui(state)->get_cursor();
    ASSERT_TRUE(cursor) << screen;
    std::vector<Widget> widgets = others;
    for (const auto& list : cursor->_lists)
      for (const auto& w : *list.widgets)
        if (auto* o = dynamic_cast<kite::KtObject*>(w.get());
            o && o->visible && o->exists && drawnOnTop(*ui(state)->get__ui(), *o) &&
            std::find(widgets.begin(), widgets.end(), w) == widgets.end())
          widgets.push_back(w);
    ASSERT_FALSE(widgets.empty()) << screen;
    int checked = 0;
    for (const auto& w : widgets) {
      auto* at = dynamic_cast<kite::KtObject*>(w.get());
      const std::string name = screen + ", the finger of " +
                               w->get_name().value_or("a widget") + " at " +
                               std::to_string(int(at ? at->x : 0)) + "," +
                               std::to_string(int(at ? at->y : 0));
      ASSERT_TRUE(cursor->jumpTo(w)) << name;
      cursor->set_visible(true);
      fingerStandsWholeBeside(*cursor, name);
      const Box by = pointedBox(*cursor);
      auto* pointed = dynamic_cast<kite::KtBasic*>(cursor->stepperHolding(w).get());
      if (!pointed) pointed = dynamic_cast<kite::KtBasic*>(w.get());
      std::vector<Drawn> drawn;
      const Box on = shown(*dynamic_cast<kite::KtObject*>(pointed), by.w, by.h);
      collect(*state, pointed, on, cursor.get(), screen, drawn);
      for (const auto& other : widgets)
        if (other != w && !(cursor->stepperHolding(other) &&
                            cursor->stepperHolding(other) == cursor->stepperHolding(w)))
          if (auto* o = dynamic_cast<kite::KtObject*>(other.get()))
            drawn.push_back({"widget " + other->get_name().value_or("?"),
                             shown(*o, other->get_width(), other->get_height())});
      const double fw = cursor->get_width(), fh = cursor->get_height();
      auto clear = [&](const Box& f) {
        for (const auto& d : drawn)
          if (overlap(d.box, f.x, f.y, fw, fh) > 0) return false;
        return true;
      };
      const Box o = on;
      bool room = false;
      for (auto [l, t] : {std::pair{o.x - 2 - fw, o.y + (o.h - fh) / 2},
                          std::pair{o.x + o.w + 2, o.y + (o.h - fh) / 2},
                          std::pair{o.x + (o.w - fw) / 2, o.y - 2 - fh},
                          std::pair{o.x + (o.w - fw) / 2, o.y + o.h + 2}})
        room = room || (l >= 0 && l + fw <= KtG::width && t >= 0 && t + fh <= KtG::height &&
                        clear({l, t, fw, fh}));
      if (!room) continue;
      ++checked;
      const Box f = shown(*cursor, fw, fh);
      for (const auto& d : drawn) {
        const double px = overlap(d.box, f.x, f.y, fw, fh);
        EXPECT_EQ(px, 0) << name << " at " << f.x << "," << f.y << " lies over the " << d.what
                         << " at " << d.box.x << "," << d.box.y << " " << d.box.w << "x"
                         << d.box.h << " (" << px << " pixels)";
      }
    }
    EXPECT_GT(checked, 0) << screen << ": no widget with room beside it";
    cursor->set_visible(false);
  }
};

TEST_P(FingerOverDrawnTest, TheFingerLiesOverNoLabelIconOrPortrait) {
  ASSERT_NO_FATAL_FAILURE(newGameToTheMap());
  auto map = KtG::get_state();
  // The bar: Bonus with its coin and the scrap count right of it.
  theFingerLiesOverNothingDrawn(map, "map");
  // A berserker hired in town, whose card and looks the party screen shows.
  auto recruit = make<Character>("berserker", "ber1", "Tavish", 0.0, 1);
  OmniData::OMNI->party_data->addCharacter(recruit);
  auto party = openPartyFromTheMap();
  ASSERT_TRUE(party);
  // Rename and Redesign beside the hero's portrait, the class headers over the cards.
  theFingerLiesOverNothingDrawn(party, "party");
  party->openSubState(make<Popup_Redesign>(recruit));
  loopSteps(30);
  auto redesign = cast<Popup_Redesign>(party->subState);
  ASSERT_TRUE(redesign);
  // Each row's colour boxes right of its label ("Cloak", "War paint").
  const auto boxes = shownSwatches(*redesign);
  ASSERT_GE(boxes.size(), 4u) << "a melee's cloak and war paint";
  theFingerLiesOverNothingDrawn(redesign, "redesign", boxes);
  press(redesign, "cancel");
  loopSteps(30);
  // The weapons shop with its second tab chosen, and the recruit panel's colour boxes under
  // their labels.
  OmniData::OMNI->party_data->gold = 5000;
  auto town = intoTheMarket();
  ASSERT_TRUE(town);
  press(town, "item_0");
  loopSteps(10);
  ASSERT_EQ(town->_ui->get_currMode(), "shop");
  town->shop->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"shop_tab2"}));
  loopSteps(10);
  theFingerLiesOverNothingDrawn(town, "weapons shop");
  press(town, "close_shop");
  press(town, "recruit");
  loopSteps(10);
  ASSERT_EQ(town->_ui->get_currMode(), "recruit");
  theFingerLiesOverNothingDrawn(town, "recruit");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FingerOverDrawnTest,
    ::testing::Values(WindowRow{"W800x600", 800, 600}, WindowRow{"W1280x720", 1280, 720},
                      WindowRow{"W1920x1080", 1920, 1080}, WindowRow{"W800x600Hd", 800, 600},
                      WindowRow{"W1280x720Hd", 1280, 720}, WindowRow{"W1920x1080Hd", 1920, 1080},
                      WindowRow{"W800x600Pad", 800, 600}, WindowRow{"W1280x720Pad", 1280, 720},
                      WindowRow{"W1920x1080Pad", 1920, 1080},
                      WindowRow{"W800x600HdPad", 800, 600},
                      WindowRow{"W1280x720HdPad", 1280, 720},
                      WindowRow{"W1920x1080HdPad", 1920, 1080}),
    rowName);

INSTANTIATE_TEST_SUITE_P(Windows, ArrowTableTest,
                         ::testing::Values(WindowRow{"W1280x720", 1280, 720},
                                           WindowRow{"W1920x1080", 1920, 1080}),
                         rowName);

}  // namespace
}  // namespace com::corvanta::vexil
