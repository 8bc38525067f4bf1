// The keyboard and gamepad cursor: construction, bindings and the pad, placing the finger, the
// widget lists and navigation, driven by stage key events and scripted pads.
#include "kite/addons/ui/KtUICursor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AssetFixture.h"
#include "CursorFixture.h"
#include "GoldenImage.h"
#include "kite/KtCamera.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/AnchorPoint.h"
#include "kite/addons/ui/KtMultiGamepad.h"
#include "kite/addons/ui/KtMultiGamepadAnalogStick.h"
#include "kite/addons/ui/KtMultiKey.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUIMouse.h"
#include "kite/addons/ui/KtUINumericStepper.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/text/KtText.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/math/KtPoint.h"

namespace kite::addons::ui::testing {
namespace {

using kite::input::gamepad::KtGamepadInputID;
using kite::input::gamepad::id::XInputID;
using kite::input::keyboard::KtKey;
using vellum::core::make;
using vellum::core::Ref;
using Widget = KtUICursor::Widget;
using Widgets = KtUICursor::WidgetArray;
using Strings = std::vector<std::string>;

class KtUICursorTest : public CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    cursor = makeCursor(KtUICursor::KEYS_TAB, KtUIAssets::IMG_FINGER_SMALL);  // 16 × 12
  }
  void TearDown() override {
    if (cursor) cursor->destroy();
    CursorFixture::TearDown();
  }
  // One step as the cursor's owner runs it.
  void stepCursor() {
    step();
    cursor->update(1.0 / 60);
  }
  // The names of a list's widgets, in order.
  static Strings names(const Widgets& widgets) {
    Strings out;
    for (const Widget& w : widgets) out.push_back(*dynamic_cast<KtUISprite&>(*w).name);
    return out;
  }
  std::string current() {
    Widget w = cursor->getCurrentWidget();
    return w ? *dynamic_cast<KtUISprite&>(*w).name : "null";
  }
  // A list over a grid of boxes named by row and column ("r0c1"), 50 apart, at (x0, y0).
  Widgets grid(int rows, int columns, double x0 = 100, double y0 = 100) {
    Widgets out;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c)
        out.push_back(
            box("r" + std::to_string(r) + "c" + std::to_string(c), x0 + 50 * c, y0 + 50 * r));
    return out;
  }
  void move(int32_t hx, int32_t hy) { cursor->_doInput(hx, hy); }
  // A key down for the step the cursor sees, then up again.
  void press(int32_t code) {
    down(code);
    stepCursor();
    up(code);
  }
  static void hide(const Widget& w) { dynamic_cast<KtBasic&>(*w).set_visible(false); }
  // The cursor onto the widget of that name in any list; whether one is there.
  bool jumpToNamed(const std::string& name) {
    for (const auto& list : cursor->_lists)
      for (const auto& w : *list.widgets)
        if (dynamic_cast<KtUISprite&>(*w).name == name) return cursor->jumpTo(w);
    return false;
  }
  // One arrow from a widget and the widget it should reach.
  struct Move {
    const char* from;
    int32_t hx, hy;
    const char* to;
  };

  Ref<KtUICursor> cursor;
};

// --- Construction and display ---

TEST_F(KtUICursorTest, AFreshCursorPointsAtNothingAndIsHidden) {
  EXPECT_EQ(cursor->location, -1);
  EXPECT_EQ(cursor->listIndex, 0);
  EXPECT_FALSE(cursor->visible);
  EXPECT_EQ(cursor->getCurrentWidget(), nullptr);
  ASSERT_EQ(cursor->_lists.size(), 1u);
  EXPECT_EQ(cursor->_lists[0].widgets, cursor->_widgets) << "the same array";
  EXPECT_TRUE(cursor->wrap);
  EXPECT_TRUE(cursor->dispatchEvents);
  EXPECT_EQ(cursor->inputMethod, KtUICursor::INPUT_KEYS);
  EXPECT_EQ(cursor->gamepadAutoConnect, GamepadAutoConnectPreference::FirstActive());
  EXPECT_EQ(cursor->scrollFactor->x, 0);
  EXPECT_EQ(cursor->scrollFactor->y, 0);
  EXPECT_EQ(cursor->anchor->x->offset, -2);
  EXPECT_EQ(cursor->anchor->x->side, "left");
  EXPECT_EQ(cursor->anchor->x->flush, "right");
  EXPECT_EQ(cursor->anchor->y->side, "center");
}

TEST_F(KtUICursorTest, TheBuiltInFingerGrowsAt400PixelsHigh) {
  const int32_t height = KtG::height;
  for (auto [h, width] : {std::pair{399, 16}, std::pair{400, 32}}) {
    KtG::height = h;
    auto c = makeCursor();
    EXPECT_EQ(c->get_width(), width) << h;
    c->destroy();
  }
  KtG::height = height;
}

TEST_F(KtUICursorTest, TheFingerStandsLeftOfTheWidgetAndFlipsAtTheLeftEdge) {
  auto wide = box("wide", 100, 50, 80, 20);
  auto edge = box("edge", 5, 200, 80, 20);
  cursor->addWidgetList({wide, edge});
  cursor->set_location(0);
  EXPECT_TRUE(cursor->visible);
  EXPECT_EQ(cursor->x, 82) << "100 - 16 - 2";
  EXPECT_EQ(cursor->y, 54) << "50 + 10 - 6";
  EXPECT_FALSE(cursor->flipX);
  cursor->set_location(1);
  EXPECT_EQ(cursor->x, 87) << "5 + 80 + 2, on the right side";
  EXPECT_EQ(cursor->y, 204);
  EXPECT_TRUE(cursor->flipX);
  Ref<Anchor> kept = cursor->_leftAnchor;
  ASSERT_TRUE(kept);
  cursor->set_location(0);
  EXPECT_FALSE(cursor->flipX) << "the next placement without the flip";
  EXPECT_EQ(cursor->x, 82);
  cursor->set_location(1);
  EXPECT_EQ(cursor->_leftAnchor, kept) << "the flipped anchor is rewritten in place";
  EXPECT_EQ(cursor->_rightAnchor, nullptr);
}

// Whether the finger stands beside the box, whole and upright or turned to it: off the box,
// within 2 pixels of one of its sides and level with it across that side.
void standsBeside(KtUICursor& cursor, double bx, double by, double bw, double bh,
                  const std::string& at) {
  const double l = cursor.x, r = cursor.x + cursor.get_width();
  const double t = cursor.y, u = cursor.y + cursor.get_height();
  EXPECT_EQ(cursor.scale->x, 1) << at << ": drawn smaller";
  EXPECT_EQ(cursor.scale->y, 1) << at << ": drawn smaller";
  EXPECT_TRUE(r <= bx || l >= bx + bw || u <= by || t >= by + bh) << at << ": over its widget";
  const bool leftOrRight = (std::abs(r + 2 - bx) < 0.5 || std::abs(l - 2 - bx - bw) < 0.5) &&
                           t < by + bh && u > by;
  const bool aboveOrBelow = (std::abs(u + 2 - by) < 0.5 || std::abs(t - 2 - by - bh) < 0.5) &&
                            l < bx + bw && r > bx;
  EXPECT_TRUE(leftOrRight || aboveOrBelow) << at << ": the finger at " << l << "," << t;
  // Turned to point at a widget below or above it, level beside one.
  EXPECT_EQ(cursor.angle, leftOrRight ? 0 : u <= by ? 90 : -90) << at;
}

// Bars of buttons packed against an edge or closer than the finger is wide, and grids of boxes
// smaller than the finger: on every button the finger stands whole beside the one it points at,
// inside the screen; it lies over no other one wherever a side of its button has room for it
// (a bar's row above or below it, a two-row grid's outer side), and in the grid's middle row,
// which has none, over one box at most. It was drawn over the button's own label, and in
// a grid shrunk to a sliver inside the box. Where there is room the finger keeps its side.
TEST_F(KtUICursorTest, TheFingerStandsWholeBesideItsWidgetAndOverNoNeighbour) {
  struct Row {
    const char* name;
    double left;
    double gap;
    int32_t width = 80;
    int32_t height = 20;
    int rows = 1;
    double top = 200;
    bool roomy = true;  // every box has a side free of the others
  };
  for (const Row row :
       {Row{"packed at the left edge", 5, 6}, Row{"roomy at the left edge", 5, 40},
        Row{"packed mid-screen", 300, 4}, Row{"touching", 300, 0},
        Row{"packed at the right edge", 800 - 3 * 80 - 2 * 6 - 3, 6},
        Row{"packed along the bottom edge", 300, 2, 80, 20, 1, 600 - 20},
        Row{"packed along the top edge", 300, 2, 80, 20, 1, 0},
        Row{"a grid of boxes smaller than the finger", 300, 2, 10, 8, 2},
        Row{"a grid of three rows", 300, 2, 10, 8, 3, 200, false}}) {
    std::vector<Ref<PointableBox>> bar;
    KtUICursor::WidgetArray widgets;
    for (int r = 0; r < row.rows; ++r)
      for (int i = 0; i < 3; ++i) {
        bar.push_back(box("b" + std::to_string(r) + std::to_string(i),
                          row.left + i * (row.width + row.gap), row.top + r * (row.height + row.gap),
                          row.width, row.height));
        widgets.push_back(bar.back());
      }
    cursor->clearWidgets();
    cursor->addWidgetList(widgets);
    for (const auto& b : bar) {
      const std::string at = std::string(row.name) + ", " + b->name.value_or("");
      ASSERT_TRUE(cursor->jumpTo(b)) << at;
      const double l = cursor->x, r = cursor->x + cursor->get_width();
      const double t = cursor->y, u = cursor->y + cursor->get_height();
      EXPECT_GE(l, 0) << at;
      EXPECT_LE(r, 800) << at;
      EXPECT_GE(t, 0) << at;
      EXPECT_LE(u, 600) << at;
      standsBeside(*cursor, b->x, b->y, row.width, row.height, at);
      const bool middle = !row.roomy && b->name.value_or("")[1] == '1';
      int over = 0;
      for (const auto& other : bar) {
        if (other == b) continue;
        const double across = std::min(r, other->x + row.width) - std::max(l, other->x);
        const double down = std::min(u, other->y + row.height) - std::max(t, other->y);
        if (across <= 0 || down <= 0) continue;
        ++over;
        EXPECT_TRUE(middle) << at << ": the finger " << l << ".." << r << " lies over "
                            << other->name.value_or("");
      }
      EXPECT_LE(over, 1) << at << ": beside its box, over one of the others at most";
    }
  }
  // Room on the left: the finger keeps its place there, at its own size.
  auto lone = box("lone", 100, 300, 80, 20);
  cursor->clearWidgets();
  cursor->addWidgetList({lone});
  cursor->set_location(0);
  EXPECT_EQ(cursor->x, 100 - 16 - 2);
  EXPECT_EQ(cursor->get_width(), 16);
  EXPECT_EQ(cursor->get_height(), 12);
  EXPECT_FALSE(cursor->flipX);
  EXPECT_EQ(cursor->angle, 0);
}

TEST_F(KtUICursorTest, TheFarEdgesAllowTheCursorsOwnSize) {
  // The cursor stands at 802 and 798 + 6: past the screen, but not by more than its size.
  auto right = box("right", 820, 100);
  auto low = box("low", 100, 600, 40, 20);
  cursor->addWidgetList({right, low});
  cursor->set_location(0);
  EXPECT_EQ(cursor->x, 802);
  EXPECT_FALSE(cursor->flipX);
  cursor->set_location(1);
  EXPECT_EQ(cursor->y, 604);
  EXPECT_FALSE(cursor->flipY);
  // Far past the right edge only an anchor on the right side would flip; this one stays.
  right->set_x(1000);
  cursor->set_location(0);
  EXPECT_TRUE(cursor->flipX) << "the flag follows the test";
  EXPECT_EQ(cursor->x, 982) << "the left-side anchor has no right flip";
}

// A widget lower than the finger against the window's top or bottom edge (a bar's button): the
// finger centred on it would stand partly outside; it is shifted inside, upright, beside it.
TEST_F(KtUICursorTest, TheFingerOfAWidgetLowerThanItAtTheTopOrBottomStaysInside) {
  struct Row {
    const char* name;
    double y;
    double expectedY;
  };
  for (const Row row : {Row{"at the top", 0, 0}, Row{"at the bottom", 600 - 4, 600 - 12}}) {
    SCOPED_TRACE(row.name);
    auto low = box("low", 100, row.y, 80, 4);
    cursor->clearWidgets();
    cursor->addWidgetList({low});
    cursor->set_location(0);
    EXPECT_EQ(cursor->y, row.expectedY);
    EXPECT_FALSE(cursor->flipY) << "upright";
    EXPECT_EQ(cursor->x, 100 - 16 - 2) << "on its side, beside the widget";
  }
}

TEST_F(KtUICursorTest, ACheckBoxIsPointedAtByItsBox) {
  auto square = make<KtSprite>();
  square->makeGraphic(10, 10, 0xFF808080u);
  auto check = make<KtUICheckBox>(200.0, 100.0, square, KtUICheckBox::Graphic(),
                                  std::string("Sound"));
  square->set_y(square->y + 30);  // well below the middle of the whole check box
  cursor->addWidgetList({check});
  cursor->set_location(0);
  EXPECT_EQ(cursor->x, square->x - 16 - 2);
  EXPECT_EQ(cursor->y, square->y + 5 - 6);
}

TEST_F(KtUICursorTest, TheCursorTakesTheWidgetsScrollFactor) {
  auto b = box("b", 100, 100);
  b->scrollFactor->set(0.5, 1);
  cursor->addWidgetList({b});
  cursor->set_location(0);
  EXPECT_EQ(cursor->scrollFactor->x, 0.5);
  EXPECT_EQ(cursor->scrollFactor->y, 1);
}

TEST_F(KtUICursorTest, OneUIMouseIsInstalledSharedAndKept) {
  auto mouse = std::dynamic_pointer_cast<KtUIMouse>(KtG::mouse);
  ASSERT_TRUE(mouse);
  EXPECT_EQ(cursor->_newMouse, mouse);
  auto second = makeCursor();
  EXPECT_EQ(KtG::mouse, mouse) << "no second mouse";
  EXPECT_EQ(second->_newMouse, mouse);
  cursor->destroy();
  EXPECT_EQ(KtG::mouse, mouse) << "the engine keeps it";
  EXPECT_EQ(cursor->_newMouse, nullptr);
  second->destroy();
  EXPECT_EQ(KtG::mouse, mouse);
}

TEST_F(KtUICursorTest, TheWidgetPointScalesThePositionButNotTheHalfSize) {
  cursor->addWidgetList({box("b", 100, 50, 80, 20)});
  EXPECT_EQ(cursor->_getWidgetPoint(), nullptr) << "no current widget";
  cursor->set_location(0);
  auto camera = make<KtCamera>(0, 0, 800, 600, 1.0);
  camera->totalScaleX = 2;
  camera->totalScaleY = 1;
  auto p = cursor->_getWidgetPoint(camera);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->x, 240) << "100 × 2 + 40";
  EXPECT_EQ(p->y, 60);
  p->put();
}

// --- Bindings and the pad ---

std::string describe(const Ref<KtBaseMultiInput>& b) {
  std::string s = dynamic_cast<KtMultiGamepadAnalogStick*>(b.get()) ? "stick"
                  : dynamic_cast<KtMultiGamepad*>(b.get())          ? "pad"
                                                                    : "key";
  s += std::to_string(b->input);
  if (auto* st = dynamic_cast<KtMultiGamepadAnalogStick*>(b.get()))
    s += std::string(st->sInput->axis == XY::X ? "x" : "y") + (st->sInput->positive ? "+" : "-");
  if (b->combos) s += "&" + std::to_string(b->combos->at(0));
  if (b->forbiddens) s += "!" + std::to_string(b->forbiddens->at(0));
  return s;
}
Strings describe(const std::shared_ptr<KtUICursor::Bindings>& list) {
  Strings out;
  for (const auto& b : *list) out.push_back(describe(b));
  return out;
}

TEST_F(KtUICursorTest, DefaultKeysFollowTheFlagsInTheTablesOrder) {
  cursor->setDefaultKeys(KtUICursor::KEYS_TAB | KtUICursor::KEYS_ARROWS);
  EXPECT_EQ(describe(cursor->keysRight), (Strings{"key9!16", "key39"}));
  EXPECT_EQ(describe(cursor->keysLeft), (Strings{"key9&16", "key37"}));
  EXPECT_EQ(describe(cursor->keysUp), (Strings{"key38"}));
  EXPECT_EQ(describe(cursor->keysDown), (Strings{"key40"}));
  EXPECT_EQ(describe(cursor->keysClick), (Strings{"key13"})) << "one Enter";
  EXPECT_EQ(cursor->keysLeft->at(0)->combos, cursor->keysRight->at(0)->forbiddens)
      << "one shared Shift list";

  cursor->setDefaultKeys(KtUICursor::KEYS_WASD | KtUICursor::KEYS_NUMPAD);
  EXPECT_EQ(describe(cursor->keysUp), (Strings{"key87", "key104"}));
  EXPECT_EQ(describe(cursor->keysLeft), (Strings{"key65", "key100"}));

  const int32_t allPads = KtUICursor::GAMEPAD_DPAD | KtUICursor::GAMEPAD_SHOULDER_BUTTONS |
                          KtUICursor::GAMEPAD_LEFT_STICK | KtUICursor::GAMEPAD_RIGHT_STICK;
  cursor->setDefaultKeys(allPads);
  EXPECT_EQ(describe(cursor->keysLeft), (Strings{"pad13", "pad4", "stick19x-", "stick20x-"}));
  EXPECT_EQ(describe(cursor->keysUp), (Strings{"pad11", "stick19y-", "stick20y-"}));
  EXPECT_EQ(describe(cursor->keysDown), (Strings{"pad12", "stick19y+", "stick20y+"}));
  EXPECT_EQ(describe(cursor->keysClick), (Strings{"pad0"})) << "one A";
  EXPECT_EQ(cursor->_defaultCode, allPads);

  cursor->setDefaultKeys(KtUICursor::KEYS_TAB);
  auto tabLeft = cursor->keysLeft->at(0);
  cursor->setDefaultKeys(0);
  EXPECT_EQ(tabLeft->combos, nullptr) << "old bindings are destroyed";
  for (const auto* list : {&cursor->keysUp, &cursor->keysDown, &cursor->keysLeft,
                           &cursor->keysRight, &cursor->keysClick})
    EXPECT_TRUE((*list)->empty());
}

TEST_F(KtUICursorTest, TabMovesRightShiftTabLeftAndEnterIsBound) {
  cursor->addWidgetList(grid(1, 3));
  cursor->set_location(0);
  press(KtKey::TAB);
  EXPECT_EQ(current(), "r0c1");
  stepCursor();
  EXPECT_EQ(current(), "r0c1") << "one move per press";
  down(KtKey::SHIFT);
  press(KtKey::TAB);
  EXPECT_EQ(current(), "r0c0");
  up(KtKey::SHIFT);
  EXPECT_EQ(events, (Strings{"cursor_jump r0c1", "cursor_jump r0c0"}));
}

TEST_F(KtUICursorTest, UpAndLeftInOneStepMakeTwoMovesVerticalFirst) {
  cursor->setDefaultKeys(KtUICursor::KEYS_ARROWS);
  cursor->addWidgetList(grid(2, 2));
  cursor->set_location(3);
  down(KtKey::UP);
  down(KtKey::LEFT);
  stepCursor();
  EXPECT_EQ(events, (Strings{"cursor_jump r0c1", "cursor_jump r0c0"}));
}

TEST_F(KtUICursorTest, APadsDpadMovesTheCursor) {
  auto [device, pad] = plug();
  cursor->setDefaultKeys(KtUICursor::GAMEPAD_DPAD | KtUICursor::GAMEPAD_LEFT_STICK);
  EXPECT_EQ(cursor->get_gamepad(), pad) << "the scan took the pad";
  cursor->addWidgetList(grid(2, 2));
  cursor->set_location(0);
  device->setControlValue(XInputID::DPAD_RIGHT, 1);
  stepCursor();
  EXPECT_EQ(current(), "r0c1");
  device->setControlValue(XInputID::DPAD_RIGHT, 0);
  device->setControlValue(1, 0.9);  // the left stick pushed down
  stepCursor();
  EXPECT_EQ(current(), "r1c1");
  stepCursor();
  EXPECT_EQ(current(), "r1c1") << "held, not pushed again";
}

TEST_F(KtUICursorTest, PreferencesPickPadsAndTheScanCoversTheActiveCount) {
  auto [device, pad] = plug();
  cursor->gamepadAutoConnect = GamepadAutoConnectPreference::GamepadID(1);
  EXPECT_EQ(cursor->getGamepad(true), pad);
  EXPECT_EQ(cursor->getGamepad(false), nullptr);
  cursor->gamepadAutoConnect = GamepadAutoConnectPreference::GamepadID(0);
  EXPECT_EQ(cursor->getGamepad(false), pad);
  cursor->gamepadAutoConnect = GamepadAutoConnectPreference::Never();
  EXPECT_EQ(cursor->getGamepad(false), nullptr);
  EXPECT_EQ(cursor->getGamepad(), pad);
  cursor->gamepadAutoConnect = GamepadAutoConnectPreference::LastActive();
  EXPECT_EQ(cursor->getGamepad(false), KtG::gamepads->lastActive);
  using Kind = GamepadAutoConnectPreference::Kind;
  EXPECT_EQ(vellum::core::Enum<Kind>::fromInt(3), Kind::GamepadID);
  EXPECT_EQ(vellum::core::Enum<Kind>::toString(Kind::LastActive), "LastActive");
}

TEST_F(KtUICursorTest, SetGamepadRebuildsTheBindingsAndReturnsWhatItWasGiven) {
  cursor->setDefaultKeys(KtUICursor::GAMEPAD_DPAD | KtUICursor::KEYS_TAB);
  auto [device, pad] = plug();
  cursor->keysClick->push_back(make<KtMultiKey>(KtKey::SPACE));
  EXPECT_EQ(cursor->set_gamepad(nullptr), nullptr);
  EXPECT_EQ(cursor->get_gamepad(), pad) << "the rebuild found the pad again";
  EXPECT_EQ(describe(cursor->keysClick), (Strings{"key13", "pad0"}))
      << "the owner's binding is gone";
  for (const auto& b : *cursor->keysLeft)
    if (auto* g = dynamic_cast<KtMultiGamepad*>(b.get())) {
      EXPECT_EQ(g->gamepad, pad);
    }
}

// The owner binds its own pad inputs while no pad is there (a screen's menu actions, built
// for the pads then known); a pad plugged in later moves the cursor by them, and the owner's
// other bindings stay.
TEST_F(KtUICursorTest, APadPluggedInAfterTheOwnersBindingsMovesTheCursorByThem) {
  using ID = kite::input::gamepad::KtGamepadInputID;
  struct Case {
    const char* what;
    Ref<KtMultiGamepad> (*binding)();
    int32_t control;
    double value;
  };
  const Case cases[] = {
      {"the d-pad", [] { return make<KtMultiGamepad>(nullptr, ID::DPAD_RIGHT); },
       XInputID::DPAD_RIGHT, 1},
      {"the left stick",
       [] {
         return Ref<KtMultiGamepad>(make<KtMultiGamepadAnalogStick>(
             nullptr, KtMultiGamepadAnalogStick::getStickInput("left_analog_stick_x_plus")));
       },
       0, 0.9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cursor->destroy();
    cursor = makeCursor(KtUICursor::KEYS_TAB, KtUIAssets::IMG_FINGER_SMALL);
    ASSERT_EQ(cursor->get_gamepad(), nullptr);
    cursor->keysRight = std::make_shared<KtUICursor::Bindings>();
    cursor->keysRight->push_back(c.binding());
    cursor->keysRight->push_back(make<KtMultiKey>(KtKey::D));
    cursor->addWidgetList(grid(1, 3));
    cursor->set_location(0);
    auto [device, pad] = plug();
    device->setControlValue(c.control, c.value);
    stepCursor();
    EXPECT_EQ(cursor->get_gamepad(), pad);
    EXPECT_EQ(current(), "r0c1") << "the owner's pad input took the new pad";
    device->setControlValue(c.control, 0);
    stepCursor();
    press(KtKey::D);
    EXPECT_EQ(current(), "r0c2") << "the owner's key binding stayed";
    vellum::ui::GameInput::removeDevice(device);
  }
}

TEST_F(KtUICursorTest, DestroyReleasesBindingsAndListsButNotTheWidgets) {
  auto b = box("b", 10, 10);
  cursor->addWidgetList({b});
  auto binding = cursor->keysRight->at(0);
  cursor->destroy();
  cursor->destroy();
  EXPECT_EQ(cursor->keysRight, nullptr);
  EXPECT_EQ(cursor->anchor, nullptr);
  EXPECT_EQ(binding->forbiddens, nullptr) << "the binding was destroyed";
  EXPECT_TRUE(cursor->_lists.empty());
  EXPECT_EQ(cursor->_widgets, nullptr);
  EXPECT_FALSE(b->get_destroyed());
  EXPECT_EQ(cursor->set_listIndex(3), 0) << "no list to select: nothing changes";
  cursor = nullptr;
}

// --- Places and lists ---

TEST_F(KtUICursorTest, SetLocationClampsOnlyAtTheTop) {
  cursor->addWidgetList(grid(1, 3));
  EXPECT_EQ(cursor->set_location(9), 2);
  EXPECT_EQ(cursor->set_location(-5), -5);
  EXPECT_FALSE(cursor->visible);
  EXPECT_EQ(cursor->getCurrentWidget(), nullptr);
  cursor->clearWidgets();
  EXPECT_EQ(cursor->set_location(0), -1);
  EXPECT_EQ(cursor->_lists[0].widgets->size(), 0u) << "the emptied array stays the list's";
}

TEST_F(KtUICursorTest, SetListIndexClampsAndStartsAtTheFirstWidget) {
  cursor->addWidgetList({box("a", 0, 0)});
  cursor->addWidgetList({box("b", 0, 100)});
  cursor->addWidgetList({box("c", 0, 200)});
  EXPECT_EQ(cursor->set_listIndex(7), 2);
  EXPECT_EQ(cursor->location, 0);
  EXPECT_EQ(current(), "c");
  EXPECT_EQ(cursor->set_listIndex(-1), 0);
  EXPECT_EQ(current(), "a");
  cursor->clearWidgets();  // the first list is now empty
  cursor->set_listIndex(1);
  EXPECT_EQ(cursor->location, -1) << "clamped against the list current before";
  EXPECT_FALSE(cursor->visible);
}

TEST_F(KtUICursorTest, FindVisibleLocationWalksBothWays) {
  Widgets row = grid(1, 4);
  cursor->addWidgetList(row);
  hide(row[0]), hide(row[1]);
  // The list keeps its order: visibility is read when sorting, not afterwards.
  cursor->findVisibleLocation(0);
  EXPECT_EQ(current(), "r0c2");
  cursor->findVisibleLocation(0, false, true);
  EXPECT_EQ(current(), "r0c3") << "backwards, wrapping to the last index";
  cursor->findVisibleLocation(0, false, false);
  EXPECT_EQ(cursor->location, -1);
  cursor->findVisibleLocation(-5, false, true);
  EXPECT_EQ(cursor->location, 3) << "a start below 0 wraps like 0 instead of walking down";
  for (auto& w : row) hide(w);
  cursor->findVisibleLocation(0);
  EXPECT_EQ(cursor->location, -1);
  cursor->findVisibleLocation(2, false);
  EXPECT_EQ(cursor->location, -1);
}

TEST_F(KtUICursorTest, JumpToXYPicksTheNearestCentreEdgesIncluded) {
  auto a = box("a", 100, 100, 40, 20);
  auto overlap = box("overlap", 130, 100, 40, 20);
  auto twin = box("twin", 130, 100, 40, 20);
  auto hidden = box("hidden", 0, 0, 50, 50);
  hidden->set_visible(false);
  cursor->addWidgetList({a, overlap, twin, hidden});
  cursor->addWidgetList({box("b", 300, 300, 10, 10)});
  struct Case {
    double x, y;
    bool found;
    const char* widget;
  };
  for (const Case& c : {Case{100, 100, true, "a"},
                        Case{170, 120, true, "overlap"},  // right and bottom edge; twin ties
                        Case{135, 110, true, "a"},        // a tie with overlap: a is met first
                        Case{138, 110, true, "overlap"}, Case{310, 310, true, "b"},
                        Case{20, 20, false, "b"},  // only the invisible widget is there
                        Case{171, 110, false, "b"}}) {
    EXPECT_EQ(cursor->jumpToXY(c.x, c.y), c.found) << c.x << "," << c.y;
    EXPECT_EQ(current(), c.widget) << c.x << "," << c.y;
  }
  EXPECT_EQ(cursor->listIndex, 1);
  EXPECT_TRUE(cursor->jumpTo(a));
  EXPECT_EQ(cursor->listIndex, 0);
  EXPECT_EQ(current(), "a");
  EXPECT_FALSE(cursor->jumpTo(box("stranger", 0, 0)));
  EXPECT_EQ(current(), "a");
}

TEST_F(KtUICursorTest, AddWidgetListReusesTheFirstListAndRefusesDuplicates) {
  Widgets row = grid(1, 2, 10, 40);
  cursor->addWidgetList(row);
  ASSERT_EQ(cursor->_lists.size(), 1u);
  EXPECT_EQ(cursor->_lists[0].x, 10);
  EXPECT_EQ(cursor->_lists[0].y, 40);
  EXPECT_EQ(cursor->_lists[0].width, 90);
  EXPECT_EQ(cursor->_lists[0].height, 20);
  cursor->addWidgetList(row);
  EXPECT_EQ(cursor->_lists.size(), 1u) << "the same widgets in the same order";
  cursor->addWidgetList({row[1], row[0]});
  EXPECT_EQ(cursor->_lists.size(), 2u) << "another order is another list";
  cursor->addWidgetList({});
  EXPECT_EQ(cursor->_lists.size(), 3u);
  cursor->addWidgetList({});
  EXPECT_EQ(cursor->_lists.size(), 3u) << "an empty array is ignored while a list is empty";
  EXPECT_EQ(cursor->_lists[0].width, 0) << "infinite bounds give 0; sorted first";
}

TEST_F(KtUICursorTest, ListsStandInTheOrderOfTheirBoxes) {
  cursor->addWidgetList({box("low", 0, 100)});
  cursor->addWidgetList({box("right", 50, 40)});
  cursor->addWidgetList({box("left", 10, 40)});
  ASSERT_EQ(cursor->_lists.size(), 3u);
  EXPECT_EQ(names(*cursor->_lists[0].widgets), Strings{"left"});
  EXPECT_EQ(names(*cursor->_lists[1].widgets), Strings{"right"});
  EXPECT_EQ(names(*cursor->_lists[2].widgets), Strings{"low"});
}

TEST_F(KtUICursorTest, AddWidgetTakesPointablesFromGroupsAndSorts) {
  auto group = make<KtUIGroup>();
  auto inner = make<KtUIGroup>();
  group->add(box("second", 0, 50));
  group->add(make<KtUIRegion>(0, 0, 10, 10));
  inner->add(box("first", 20, 0));
  group->add(inner);
  cursor->addWidget(group);
  cursor->addWidget(nullptr);
  cursor->addWidget(make<KtUIRegion>(0, 0, 10, 10));
  EXPECT_EQ(names(*cursor->_widgets), (Strings{"first", "second"}));
  auto twice = box("twice", 0, 90);
  cursor->addWidget(twice);
  cursor->addWidget(twice);
  EXPECT_EQ(cursor->_widgets->size(), 4u);
  EXPECT_TRUE(cursor->removeWidget(twice));
  EXPECT_EQ(cursor->_widgets->size(), 3u);
  EXPECT_FALSE(cursor->removeWidget(box("stranger", 0, 0)));
}

TEST_F(KtUICursorTest, SortsPutVisibleFirstThenRowsOrIDs) {
  auto a = box("a", 50, 0), b = box("b", 0, 0), c = box("c", 0, 10), d = box("d", 0, 0);
  a->ID = 3, b->ID = 1, c->ID = 1, d->ID = 0;
  d->set_visible(false);
  auto list = std::make_shared<Widgets>(Widgets{a, b, c, d});
  cursor->sortWidgets(SortMethod::XY, list);
  EXPECT_EQ(names(*list), (Strings{"b", "a", "c", "d"}));
  cursor->sortWidgets(SortMethod::ID, list);
  EXPECT_EQ(names(*list), (Strings{"b", "c", "a", "d"})) << "equal IDs keep their order";
  EXPECT_EQ(vellum::core::Enum<SortMethod>::fromString("ID"), SortMethod::ID);
}

TEST_F(KtUICursorTest, AddWidgetsFromUITakesTheLayoutsListsOrItsMembers) {
  auto ui = make<KtUI>();
  auto a = box("a", 0, 0), b = box("b", 50, 0), c = box("c", 0, 200);
  ui->add(b);
  ui->add(make<KtUIRegion>(0, 0, 5, 5));
  ui->add(a);
  cursor->addWidgetsFromUI(ui);
  EXPECT_EQ(names(*cursor->_widgets), (Strings{"a", "b"}));
  EXPECT_EQ(cursor->location, -1) << "members: no place is set";

  auto other = makeCursor();
  ui->cursorLists.emplace();
  ui->cursorLists->push_back({c});
  ui->cursorLists->push_back({b, a});
  other->addWidgetsFromUI(ui);
  ASSERT_EQ(other->_lists.size(), 2u);
  EXPECT_EQ(other->listIndex, 0);
  EXPECT_EQ(other->location, 0);
  EXPECT_EQ(names(*other->_widgets), (Strings{"a", "b"})) << "the list at the top comes first";
  other->destroy();
}

// The layout's widgets, a group's among them, are placed as one add after another would place
// them: widgets on one spot keep the layout's order, a hidden one goes last, and what the cursor
// held before stays in its place among them.
TEST_F(KtUICursorTest, AddWidgetsFromUIOrdersTiesAsTheLayoutListsThem) {
  cursor->addWidget(box("held", 0, 0));
  auto ui = make<KtUI>();
  auto group = make<KtUIGroup>();
  auto hidden = box("hidden", 0, 0);
  hidden->set_visible(false);
  group->add(hidden);
  group->add(box("g1", 0, 0));
  group->add(box("g2", 0, 0));
  ui->add(box("t1", 0, 0));
  ui->add(group);
  ui->add(box("t2", 0, 0));
  ui->add(box("above", 30, -10));
  cursor->addWidgetsFromUI(ui);
  EXPECT_EQ(names(*cursor->_widgets), (Strings{"above", "held", "t1", "g1", "g2", "t2", "hidden"}));
}

// --- Moves ---

TEST_F(KtUICursorTest, HorizontalMovesWrapInOneList) {
  cursor->addWidgetList(grid(2, 2));
  cursor->set_location(1);
  move(1, 0);
  EXPECT_EQ(current(), "r1c0") << "reading order: the next row";
  cursor->set_location(3);
  move(1, 0);
  EXPECT_EQ(current(), "r0c0");
  move(-1, 0);
  EXPECT_EQ(current(), "r1c1");
  cursor->wrap = false;
  move(1, 0);
  EXPECT_EQ(current(), "r1c1");
  EXPECT_EQ(events.back(), "cursor_jump r1c1") << "the move still reports";
  EXPECT_EQ(cursor->_wrapX(1, 4, 5), 0);
  EXPECT_EQ(cursor->_wrapX(-1, 0, 5), 4);
}

TEST_F(KtUICursorTest, VerticalMovesFindTheNearestRowAndWrap) {
  cursor->addWidgetList({box("top", 100, 0), box("topFar", 300, 0), box("mid", 230, 50),
                         box("low", 90, 120), box("lowRight", 220, 120)});
  cursor->set_location(0);  // top (100, 0)
  move(0, 1);
  EXPECT_EQ(current(), "mid") << "the nearest row below, whatever the column";
  move(0, 1);
  EXPECT_EQ(current(), "lowRight") << "the nearest column in that row";
  move(0, 1);
  EXPECT_EQ(current(), "topFar") << "wraps to the top row, column nearest 220";
  move(0, -1);
  EXPECT_EQ(current(), "lowRight") << "up from the top row wraps to the bottom";
  cursor->wrap = false;
  events.clear();
  move(0, 1);
  EXPECT_EQ(current(), "lowRight");
  EXPECT_EQ(events, Strings{"cursor_jump null"});
}

TEST_F(KtUICursorTest, AVerticalMoveOnOneRowStays) {
  cursor->addWidgetList(grid(1, 3));
  cursor->set_location(1);
  move(0, 1);
  EXPECT_EQ(current(), "r0c1");
  EXPECT_EQ(events.back(), "cursor_jump r0c1");
}

TEST_F(KtUICursorTest, AVerticalMoveWithoutACurrentWidgetMovesNothing) {
  cursor->addWidgetList(grid(2, 2));
  move(0, 1);
  EXPECT_EQ(cursor->location, -1);
  EXPECT_EQ(events, Strings{"cursor_jump null"});
}

TEST_F(KtUICursorTest, TwoListsSideBySide) {
  cursor->addWidgetList(grid(1, 2, 0, 100));
  Widgets second = grid(1, 2, 300, 100);
  dynamic_cast<KtUISprite&>(*second[0]).name = "b0";
  dynamic_cast<KtUISprite&>(*second[1]).name = "b1";
  cursor->addWidgetList(second);
  cursor->set_listIndex(0);
  cursor->set_location(1);
  move(1, 0);
  EXPECT_EQ(cursor->listIndex, 1);
  EXPECT_EQ(current(), "b0");
  move(-1, 0);
  EXPECT_EQ(cursor->listIndex, 0);
  EXPECT_EQ(current(), "r0c1") << "the last widget of the list entered";
  move(-1, 0);
  move(-1, 0);
  EXPECT_EQ(cursor->listIndex, 1) << "wraps around the lists";
  EXPECT_EQ(current(), "b1");
  cursor->wrap = false;
  move(1, 0);
  EXPECT_EQ(current(), "b1");
  cursor->set_listIndex(0);
  move(-1, 0);
  EXPECT_EQ(cursor->listIndex, 0);
}

TEST_F(KtUICursorTest, SeveralListsUpAndDown) {
  auto named = [&](const std::string& n, double x, double y) { return box(n, x, y); };
  cursor->addWidgetList({named("a0", 0, 0), named("a1", 50, 0)});
  cursor->addWidgetList({named("b0", 200, 100), named("b1", 250, 100)});
  cursor->addWidgetList({named("c0", 0, 100), named("c1", 0, 150)});
  cursor->addWidgetList({named("d0", 0, 300)});
  // Boxes by their corners: a (0, 0), c (0, 100), b (200, 100), d (0, 300).
  cursor->set_listIndex(0);
  move(0, 1);
  EXPECT_EQ(current(), "c0") << "the nearest top edge below, the nearest left edge on a tie";
  move(0, 1);
  EXPECT_EQ(current(), "c1") << "inside the list first";
  move(0, 1);
  EXPECT_EQ(current(), "d0");
  move(0, 1);
  EXPECT_EQ(current(), "a0") << "none below: the farthest list above";
  move(0, -1);
  EXPECT_EQ(current(), "d0") << "none above: the farthest below, at its last index";
  move(0, -1);
  EXPECT_EQ(cursor->listIndex, 1);
  EXPECT_EQ(current(), "c1") << "up lands on the last index";
}

TEST_F(KtUICursorTest, ListsOnOneRowStayButJumpToTheirEnd) {
  cursor->addWidgetList({box("a0", 0, 0), box("a1", 50, 0)});
  cursor->addWidgetList({box("b0", 200, 0)});
  cursor->set_location(1);
  move(0, 1);
  EXPECT_EQ(cursor->listIndex, 0);
  EXPECT_EQ(current(), "a0");
  move(0, -1);
  EXPECT_EQ(current(), "a1");
}

TEST_F(KtUICursorTest, MovesPassOverInvisibleWidgets) {
  Widgets row = grid(1, 4);
  cursor->addWidgetList(row);
  cursor->set_location(0);
  hide(row[1]), hide(row[2]);
  move(1, 0);
  EXPECT_EQ(current(), "r0c3");
  EXPECT_EQ(events, Strings{"cursor_jump r0c3"}) << "only the last move reports";
  for (auto& w : row) hide(w);
  events.clear();
  move(1, 0);
  EXPECT_EQ(events.size(), 1u) << "stops after one repeat per widget";
}

TEST_F(KtUICursorTest, IgnoreNextInputSwallowsOneMove) {
  cursor->addWidgetList(grid(1, 3));
  cursor->set_location(0);
  cursor->ignoreNextInput = true;
  move(1, 0);
  EXPECT_EQ(current(), "r0c0");
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(cursor->ignoreNextInput);
  move(1, 0);
  EXPECT_EQ(current(), "r0c1");
}

TEST_F(KtUICursorTest, AnEmptyListWalksBelowZero) {
  move(1, 0);
  EXPECT_EQ(cursor->location, -1);
  move(-1, 0);
  EXPECT_EQ(cursor->location, -2);
  move(-1, 0);
  EXPECT_EQ(cursor->location, -3);
  EXPECT_EQ(events, (Strings{"cursor_jump null", "cursor_jump null", "cursor_jump null"}));
}

TEST_F(KtUICursorTest, AHiddenCursorShowsWhereItWasOnTheFirstPress) {
  cursor->addWidgetList(grid(1, 5));
  cursor->set_location(3);
  cursor->set_visible(false);
  press(KtKey::TAB);
  EXPECT_TRUE(cursor->visible);
  EXPECT_EQ(cursor->location, 3);
  EXPECT_EQ(events, Strings{"cursor_jump r0c4"}) << "the move was reported first";
}

// By direction, over two lists: each arrow from each widget goes to the nearest centre within
// 45 degrees of it, a step across counting twice (left from hi is lo in line, not m nearer
// aslant), past a nearer one outside that and past a hidden one; with none within, to the
// nearest lying wholly past its edge that way (left from m is a, up the screen; right from hi
// is x); with none at all the finger stays and still reports where it is.
TEST_F(KtUICursorTest, ByDirectionEachArrowGoesToTheNearestWidgetThatWay) {
  auto hidden = box("hidden", 200, 150);
  cursor->addWidgetList({box("a", 100, 100), box("b", 200, 100), box("c", 300, 100), hidden,
                         box("m", 180, 200), box("lo", 100, 300, 120), box("hi", 340, 300)});
  cursor->addWidgetList({box("x", 500, 100)});
  hide(hidden);
  cursor->byDirection = true;
  const Move moves[] = {
      {"a", 1, 0, "b"},   {"a", -1, 0, "a"}, {"a", 0, 1, "m"},   {"a", 0, -1, "a"},
      {"b", 1, 0, "c"},   {"b", -1, 0, "a"}, {"b", 0, 1, "m"},   {"b", 0, -1, "b"},
      {"c", 1, 0, "x"},   {"c", -1, 0, "b"}, {"c", 0, 1, "hi"},  {"c", 0, -1, "c"},
      {"m", 1, 0, "c"},   {"m", -1, 0, "a"}, {"m", 0, 1, "lo"},  {"m", 0, -1, "b"},
      {"lo", 1, 0, "hi"}, {"lo", -1, 0, "lo"}, {"lo", 0, 1, "lo"}, {"lo", 0, -1, "m"},
      {"hi", 1, 0, "x"}, {"hi", -1, 0, "lo"}, {"hi", 0, 1, "hi"}, {"hi", 0, -1, "c"},
      {"x", 1, 0, "x"},   {"x", -1, 0, "c"}, {"x", 0, 1, "hi"},  {"x", 0, -1, "x"},
  };
  for (const Move& m : moves) {
    ASSERT_TRUE(jumpToNamed(m.from)) << m.from;
    events.clear();
    move(m.hx, m.hy);
    EXPECT_EQ(current(), m.to) << "from " << m.from << " by " << m.hx << "," << m.hy;
    EXPECT_EQ(events, Strings{std::string("cursor_jump ") + m.to});
  }
}

// By direction, a widget in line with the current one (overlapping its band) goes first:
// across a bar always, past a nearer one aslant (Right from Options is Credits, not the File
// up the screen); up or down only while no widget aslant lies wholly nearer, a row between;
// far aslant, wholly under File, Options is still reached from it. A first press with nothing that way shows the hidden finger where it stands.
TEST_F(KtUICursorTest, ByDirectionAWidgetInLineGoesFirst) {
  cursor->addWidgetList({box("options", 100, 400, 100), box("credits", 500, 400),
                         box("file", 300, 300, 60, 36), box("row", 560, 340, 40, 20),
                         box("top", 500, 200)});
  cursor->byDirection = true;
  const Move moves[] = {
      {"options", 1, 0, "credits"}, {"credits", -1, 0, "options"}, {"credits", 0, -1, "row"},
      {"row", 0, -1, "top"},        {"top", 0, 1, "row"},           {"file", 0, 1, "options"},
  };
  for (const Move& m : moves) {
    ASSERT_TRUE(jumpToNamed(m.from)) << m.from;
    move(m.hx, m.hy);
    EXPECT_EQ(current(), m.to) << "from " << m.from << " by " << m.hx << "," << m.hy;
  }
  ASSERT_TRUE(jumpToNamed("credits"));
  cursor->set_visible(false);
  press(KtKey::TAB);
  EXPECT_TRUE(cursor->visible) << "nothing right of Credits: the finger shows on it";
  EXPECT_EQ(current(), "credits");
}

// By direction, a cursor that keeps to the cone (the battle's HUD) stays where the nearest
// widget lying wholly that way stands far aslant; by default it reaches it.
TEST_F(KtUICursorTest, ByDirectionAConeOnlyCursorStaysShortOfAWidgetFarAslant) {
  cursor->addWidgetList({box("button", 100, 100), box("bar", 150, 130, 300, 20)});
  cursor->byDirection = true;
  for (const bool beyond : {true, false}) {
    cursor->reachBeyondTheCone = beyond;
    ASSERT_TRUE(jumpToNamed("button"));
    move(0, 1);
    EXPECT_EQ(current(), beyond ? "bar" : "button") << "reaching beyond: " << beyond;
  }
  cursor->reachBeyondTheCone = true;
}

// By direction, Up and Down pass no widget lying wholly nearer within the band the current one
// and the one reached span together, however far aslant: Up from the slot under the wide tab
// reaches the button beside it whose end stands under the tab, and, the button moved out of
// that band, the tab; a cursor keeping to the cone reaches the tab either way.
TEST_F(KtUICursorTest, ByDirectionAnArrowPassesNoWidgetWhollyNearerWithinTheBandItSpans) {
  auto button = box("button", 180, 100, 100, 20);
  cursor->addWidgetList({box("tab", 80, 0, 120, 30), button, box("slot", 90, 150, 40, 40)});
  cursor->byDirection = true;
  struct Case {
    double buttonX;
    bool beyond;
    const char* to;
  };
  for (const Case& c : {Case{180, true, "button"}, Case{210, true, "tab"}, Case{180, false, "tab"}}) {
    button->set_x(c.buttonX);
    cursor->reachBeyondTheCone = c.beyond;
    ASSERT_TRUE(jumpToNamed("slot"));
    move(0, -1);
    EXPECT_EQ(current(), c.to) << "the button at " << c.buttonX << ", beyond the cone: " << c.beyond;
  }
  cursor->reachBeyondTheCone = true;
}

// By direction with columns: Up and Down keep to the current widget's column, past a nearer
// one aslant in another, but give way to one of another column lying wholly nearer that way.
TEST_F(KtUICursorTest, ByDirectionAColumnGivesWayToAWidgetWhollyNearer) {
  auto low = box("low", 100, 400), top = box("top", 100, 100), mid = box("mid", 140, 250);
  auto side = box("side", 130, 340);
  cursor->addWidgetList({top, mid, side, low});
  cursor->byDirection = true;
  const Widget inOther = mid;
  cursor->columnOf = [inOther](const Widget& w) { return w == inOther ? 1 : 0; };
  const Move moves[] = {{"low", 0, -1, "side"}, {"side", 0, -1, "mid"}, {"mid", 0, -1, "top"}};
  for (const Move& m : moves) {
    ASSERT_TRUE(jumpToNamed(m.from)) << m.from;
    move(m.hx, m.hy);
    EXPECT_EQ(current(), m.to) << "from " << m.from << " by " << m.hx << "," << m.hy;
  }
  hide(side);
  ASSERT_TRUE(jumpToNamed("low"));
  move(0, -1);
  EXPECT_EQ(current(), "mid") << "mid lies wholly nearer than top";
  cursor->columnOf = nullptr;
}

// By direction, a stepper's plus and minus hold Left and Right: from its ends the hand stays,
// though a widget stands in line past the minus and one aslant left of the plus; Up and Down
// leave it. A column of boxes, however grouped, holds nothing: Right from it goes across.
TEST_F(KtUICursorTest, ByDirectionAStepperKeepsLeftAndRightToItsButtons) {
  auto field = make<kite::text::KtText>();
  field->init(0, 0, 30, std::string("5"));
  auto stepper = make<KtUINumericStepper>(200, 100, 1, 5, 0, 10, 0,
                                          KtUINumericStepper::STACK_HORIZONTAL, field);
  const Widget plus = std::dynamic_pointer_cast<IKtUIWidget>(stepper->button_plus);
  const Widget minus = std::dynamic_pointer_cast<IKtUIWidget>(stepper->button_minus);
  ASSERT_TRUE(plus && minus);
  ASSERT_LT(plus->get_height() + 100, 140.0) << "the box aslant stands below the buttons' row";
  auto column = make<KtUIGroup>();
  column->add(box("c0", 500, 60));
  column->add(box("c1", 500, 160));
  cursor->addWidgetList({box("low", 40, 140), std::dynamic_pointer_cast<IKtUIWidget>(stepper),
                         box("next", 300, 100), box("below", 200, 200),
                         std::dynamic_pointer_cast<IKtUIWidget>(column)});
  cursor->byDirection = true;
  auto nameOf = [&](const Widget& w) -> std::string {
    if (w == plus) return "plus";
    if (w == minus) return "minus";
    return w ? *dynamic_cast<KtUISprite&>(*w).name : "null";
  };
  auto put = [&](const std::string& name) {
    for (const auto& list : cursor->_lists)
      for (const auto& w : *list.widgets)
        if (nameOf(w) == name) return cursor->jumpTo(w);
    return false;
  };
  const Move moves[] = {
      {"plus", 1, 0, "minus"},  {"minus", -1, 0, "plus"}, {"minus", 1, 0, "minus"},
      {"plus", -1, 0, "plus"},  {"plus", 0, 1, "below"},  {"next", -1, 0, "minus"},
      {"low", 1, 0, "plus"},    {"c0", -1, 0, "next"},    {"c1", 0, -1, "c0"},
  };
  for (const Move& m : moves) {
    ASSERT_TRUE(put(m.from)) << m.from;
    move(m.hx, m.hy);
    EXPECT_EQ(nameOf(cursor->getCurrentWidget()), m.to)
        << "from " << m.from << " by " << m.hx << "," << m.hy;
  }
}

// A stepper's buttons are pointed at by the whole stepper: by either button the finger stands
// left of its value, over neither the value nor a button (by the plus it hid the value).
TEST_F(KtUICursorTest, AStepperIsPointedAtByTheWholeControl) {
  auto field = make<kite::text::KtText>();
  field->init(0, 0, 30, std::string("80%"));
  auto stepper = make<KtUINumericStepper>(200, 100, 1, 80, 0, 100, 0,
                                          KtUINumericStepper::STACK_HORIZONTAL, field);
  cursor->addWidgetList({std::dynamic_pointer_cast<IKtUIWidget>(stepper)});
  for (const auto& button : {stepper->button_plus, stepper->button_minus}) {
    ASSERT_TRUE(cursor->jumpTo(std::dynamic_pointer_cast<IKtUIWidget>(button)));
    const double r = cursor->x + cursor->get_width();
    EXPECT_LE(r, field->x) << "over the value";
    EXPECT_LE(r, stepper->button_plus->x);
    EXPECT_GE(r, stepper->x - 2) << "beside the stepper";
    EXPECT_TRUE(cursor->y < button->y + button->height && button->y < cursor->y + cursor->height)
        << "level with the button";
  }
}

// `coversDrawn` names what the finger is not drawn over though no list holds it: with no room
// left of a widget at the edge and the drawn thing at its right, the finger stands over the
// widget's own near part, no higher than the widget.
TEST_F(KtUICursorTest, TheFingerLiesOverNothingTheScreenNamesEither) {
  auto next = box("next", 0, 0, 72, 10);
  cursor->addWidgetList({next});
  const double drawnX = 74, drawnW = 60;
  cursor->coversDrawn = [&](double x, double y, double w, double h) {
    return x < drawnX + drawnW && drawnX < x + w && y < 30 && 0 < y + h ? w * h : 0.0;
  };
  cursor->set_location(0);
  EXPECT_LE(cursor->x + cursor->get_width(), drawnX) << "over the drawn thing";
  EXPECT_GE(cursor->x, 0);
  // No room left of it at the window's edge: below it, pointing up at it.
  standsBeside(*cursor, next->x, next->y, next->get_width(), next->get_height(), "next");
  EXPECT_GE(cursor->y, next->y + next->get_height());
  cursor->coversDrawn = nullptr;
  cursor->set_location(0);
  EXPECT_GE(cursor->x, next->x + next->get_width()) << "without it the finger flips to the right";
}

// By direction a row's last widget is a dead end for Right; Tab and Shift+Tab still walk the
// reading order, row after row and round, so they reach every widget.
TEST_F(KtUICursorTest, ByDirectionTabAndShiftTabStillWalkTheReadingOrder) {
  cursor->addWidgetList(grid(2, 2));
  cursor->byDirection = true;
  ASSERT_TRUE(jumpToNamed("r0c1"));
  move(1, 0);
  ASSERT_EQ(current(), "r0c1") << "nothing right of it";
  press(KtKey::TAB);
  EXPECT_EQ(current(), "r1c0");
  press(KtKey::TAB);
  press(KtKey::TAB);
  EXPECT_EQ(current(), "r0c0") << "round to the first";
  down(KtKey::SHIFT);
  press(KtKey::TAB);
  up(KtKey::SHIFT);
  EXPECT_EQ(current(), "r1c1");
  EXPECT_TRUE(cursor->byDirection) << "the arrows still go by direction";
  move(0, -1);
  EXPECT_EQ(current(), "r0c1");
}

// By direction widgets are compared where the camera shows them: a button on a scrolled map
// stands above the bar fixed to the window though its place on the map lies below it, and one
// the scroll puts far aside is no longer in the way.
TEST_F(KtUICursorTest, ByDirectionAScrolledWidgetIsTakenWhereItIsDrawn) {
  ASSERT_TRUE(KtG::camera);
  auto bar = box("bar", 100, 500), aside = box("aside", 600, 460);
  for (const auto& fixed : {bar, aside}) fixed->scrollFactor->set(0, 0);
  auto node = box("node", 1100, 700), across = box("across", 120, 520);
  cursor->addWidgetList({bar, aside, node, across});
  cursor->byDirection = true;
  KtG::camera->scroll->set(1000, 400);
  // Shown: node at 100, 300 over the bar; across at -880, 120 off the window's left.
  const Move moves[] = {
      {"bar", 0, -1, "node"},  {"node", 0, 1, "bar"},   {"bar", 0, 1, "bar"},
      {"bar", 1, 0, "aside"},  {"aside", -1, 0, "bar"}, {"node", 1, 0, "aside"},
  };
  for (const Move& m : moves) {
    ASSERT_TRUE(jumpToNamed(m.from)) << m.from;
    move(m.hx, m.hy);
    EXPECT_EQ(current(), m.to) << "from " << m.from << " by " << m.hx << "," << m.hy;
  }
  KtG::camera->scroll->set(0, 0);
}

// The pointer's world point meets each widget where the camera draws it: a dialog's button
// fixed to the window over a map scrolled by 1000,400 lies under the pointer shown on it (the
// point was met against the button's own coordinates, so the world map's menu took the widget
// the scroll away from the one the finger stood on), and a scrolled one where it is shown. The
// map's "below", drawn under the button, ties with it and comes later.
TEST_F(KtUICursorTest, JumpToXYMeetsAWidgetWhereTheCameraDrawsIt) {
  ASSERT_TRUE(KtG::camera);
  auto fixed = box("fixed", 100, 100, 40, 20), below = box("below", 1100, 500, 40, 20);
  fixed->scrollFactor->set(0, 0);
  auto scrolled = box("scrolled", 1300, 600, 40, 20);
  cursor->addWidgetList({fixed, below, scrolled});
  KtG::camera->scroll->set(1000, 400);
  struct Case {
    double x, y;  // in the world
    const char* widget;
  };
  for (const Case& c : {Case{1120, 510, "fixed"}, Case{1320, 610, "scrolled"}}) {
    EXPECT_TRUE(cursor->jumpToXY(c.x, c.y)) << c.widget;
    EXPECT_EQ(current(), c.widget);
  }
  EXPECT_FALSE(cursor->jumpToXY(120, 110)) << "the fixed button's own coordinates show nothing";
  KtG::camera->scroll->set(0, 0);
}

// The first arrow on a hidden finger shows it where it waits, whichever list holds that widget:
// the move by direction, crossing to another list, once left the finger at the waiting widget's
// index in that other list (the map's button, first of its own list, gave the bar's first).
TEST_F(KtUICursorTest, TheFirstArrowShowsAHiddenFingerOnItsWidgetInAnotherList) {
  cursor->setDefaultKeys(KtUICursor::KEYS_ARROWS);
  cursor->addWidgetList({box("b0", 100, 500), box("b1", 200, 500), box("b2", 300, 500)});
  cursor->addWidgetList({box("node", 220, 300)});
  cursor->byDirection = true;
  for (const auto& [key, from] : {std::pair{KtKey::DOWN, "node"}, std::pair{KtKey::UP, "b2"}}) {
    ASSERT_TRUE(jumpToNamed(from));
    cursor->set_visible(false);
    press(key);
    EXPECT_TRUE(cursor->visible);
    EXPECT_EQ(current(), from) << "the first arrow moves nothing";
  }
}

}  // namespace
}  // namespace kite::addons::ui::testing

namespace kite::addons::ui::testing {
namespace {

// The generated finger (the big one: the game is 600 high) beside a widget and, at the left
// edge, flipped to the widget's right, in the game's top-left 200 × 80 against the reference.
class KtUICursorPictureTest : public AssetFixture {
 protected:
  void SetUp() override {
    AssetFixture::SetUp();
    std::ifstream in("assets/kite/kite-ui/img/finger_big.png", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << "make-content draws the finger";
    _library->entries[KtUIAssets::IMG_FINGER_BIG] = {"IMAGE", std::move(bytes), ""};
  }
};

TEST_F(KtUICursorPictureTest, TheFingerPointsAtTheWidgetFromEitherSide) {
  auto state = KtG::get_state();
  auto beside = make<PointableBox>(50, 10, 120, 24, 0xFF3A6EA5u);
  auto atEdge = make<PointableBox>(4, 48, 60, 24, 0xFF5E9C4Cu);
  std::vector<Ref<KtUICursor>> cursors;
  for (const Ref<PointableBox>& b : {beside, atEdge}) {
    auto c = make<KtUICursor>(KtUICursor::Callback(), KtUICursor::INPUT_KEYS, 0);
    c->addWidgetList({b});
    c->set_location(0);
    state->add(b);
    state->add(c);
    cursors.push_back(c);
  }
  EXPECT_FALSE(cursors[0]->flipX);
  EXPECT_TRUE(cursors[1]->flipX);
  KtG::mouse->set_visible(false);  // the UI mouse the cursors installed
  for (int i = 0; i < 2; ++i) frame(17);
  auto shot = make<vellum::display::BitmapData>(200, 80, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/kite/addons/ui/golden/cursor.png"));
}

}  // namespace
}  // namespace kite::addons::ui::testing
