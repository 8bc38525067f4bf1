#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/addons/ui/CursorWidgetList.h"
#include "kite/addons/ui/GamepadAutoConnectPreference.h"
#include "kite/addons/ui/IEventGetter.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/SortMethod.h"
#include "vellum/core/Callable.h"

namespace kite {
class KtCamera;
}
namespace kite::input::gamepad {
class KtGamepad;
}

namespace kite::addons::ui {

class Anchor;
class KtBaseMultiInput;
class KtUI;
class KtUIMouse;

// The keyboard and gamepad cursor: a finger sprite beside one widget of its lists, moved by
// its direction bindings from widget to widget and reporting each move to its callback as
// "cursor_jump". It installs the UI mouse that its clicks drive.
class KtUICursor : public KtUISprite {
 public:
  using Widget = vellum::core::Ref<IKtUIWidget>;
  using WidgetArray = CursorWidgetList::Widgets;
  using Callback = vellum::core::Callable<void(const std::string&, const IEventGetter::Sender&)>;
  using Bindings = std::vector<vellum::core::Ref<KtBaseMultiInput>>;
  using GamepadRef = vellum::core::Ref<kite::input::gamepad::KtGamepad>;

  static constexpr int32_t INPUT_NONE = 0;
  static constexpr int32_t INPUT_KEYS = 0x1;
  static constexpr int32_t INPUT_GAMEPAD = 0x10;

  static constexpr int32_t KEYS_TAB = 0x1;
  static constexpr int32_t KEYS_WASD = 0x10;
  static constexpr int32_t KEYS_ARROWS = 0x100;
  static constexpr int32_t KEYS_NUMPAD = 0x1000;
  static constexpr int32_t GAMEPAD_DPAD = 0x10000;
  static constexpr int32_t GAMEPAD_LEFT_STICK = 0x100000;
  static constexpr int32_t GAMEPAD_RIGHT_STICK = 0x1000000;
  static constexpr int32_t GAMEPAD_SHOULDER_BUTTONS = 0x10000000;

  // No image: the built-in finger, the big one for games 400 pixels high or more.
  void init(const Callback& callback, int32_t inputMethod = INPUT_KEYS,
            int32_t defaultKeys = KEYS_TAB,
            const kite::system::KtGraphicAsset& image = kite::system::KtGraphicAsset());

  Callback callback;
  bool wrap = true;
  // A direction goes to the nearest shown widget of any list that way: one standing in line
  // with the current widget (overlapping its band across the direction) before any other, else
  // one whose centre lies within 45 degrees of it (a step across counts twice), else the nearest
  // lying wholly beyond its edge that way; so the player can tell where it goes from the screen,
  // and no arrow stops while a widget lies that way. With none the cursor stays, shown. Off:
  // the lists' reading order and rows, which Tab and Shift+Tab walk either way.
  // A stepper's buttons and a radio group's radios are one control: while some of its parts
  // stand in line across from the current one, Left and Right keep to them and stop at the
  // control's end, so only Up and Down move off a stepper or a row of choices.
  bool byDirection = false;
  // Beyond the cone, the nearest lying wholly past the current widget's edge however far
  // aslant; and no widget lying wholly nearer is passed for a farther one in line, in the
  // column, nor, up or down, within the band the current widget and the farther one span
  // across. Off: only the cone, in line first (the battle's HUD, whose bottom row reaches no
  // top bar).
  bool reachBeyondTheCone = true;
  // The column of the screen a widget stands in, where its layout sets blocks side by side (the
  // party's cards beside the rewards' panel): Up and Down keep to the current widget's column
  // while a widget of it lies that way and none of another lies wholly nearer. Null: one column.
  vellum::core::Callable<int32_t(const Widget&)> columnOf;
  // Drawn things of the screen's own that no list holds and the finger is not drawn over
  // either (labels, icons, the battle's wave blocks beside its Next): how much of a box of the
  // finger's lies over them, in pixels (the box's whole area, or more, for what the finger must
  // stay off whatever else it covers). Null: none.
  vellum::core::Callable<double(double x, double y, double width, double height)> coversDrawn;
  // Write through set_location and set_listIndex.
  int32_t location = -1;
  int32_t listIndex = 0;
  bool ignoreNextInput = false;
  GamepadAutoConnectPreference gamepadAutoConnect;
  GamepadRef _gamepad;
  // Public for owners to extend or replace; null between _clearKeys and _newKeys.
  std::shared_ptr<Bindings> keysUp;
  std::shared_ptr<Bindings> keysDown;
  std::shared_ptr<Bindings> keysLeft;
  std::shared_ptr<Bindings> keysRight;
  std::shared_ptr<Bindings> keysClick;
  // The finger's place against the widget: its right edge 2 pixels left of the widget,
  // centred vertically.
  vellum::core::Ref<Anchor> anchor;
  bool dispatchEvents = true;
  // Kept for owners; the cursor never reads it.
  int32_t inputMethod = 0;
  std::vector<CursorWidgetList> _lists;
  std::shared_ptr<WidgetArray> _widgets;
  vellum::core::Ref<KtUIMouse> _newMouse;
  double lastMouseX = 0;
  double lastMouseY = 0;
  bool _clickPressed = false;
  int32_t _defaultCode = 0;
  // Made from the main anchor at first use, then rewritten in place.
  vellum::core::Ref<Anchor> _rightAnchor;
  vellum::core::Ref<Anchor> _topAnchor;
  vellum::core::Ref<Anchor> _leftAnchor;
  vellum::core::Ref<Anchor> _bottomAnchor;
  double _clickTime = 0;
  // The controls met while adding widgets, their parts in the order added.
  struct HeldControl {
    vellum::core::WeakRef<KtObject> control;
    std::vector<vellum::core::WeakRef<IKtUIWidget>> parts;
  };
  std::vector<HeldControl> _controls;
  // The shown stepper one of whose buttons the widget is; null for none.
  vellum::core::Ref<KtObject> stepperHolding(const Widget& widget);
  // The shown parts of the widget's control standing in line with it across the row; none
  // when the widget is no control's part or stands alone in its row.
  std::vector<Widget> partsInRow(const Widget& widget);

  bool set_visible(bool value) override;
  // Leaves the widgets, the gamepad and an installed UI mouse alone.
  void destroy() override;
  // The pad poll, the real mouse, the bindings, then the sprite.
  void update(double elapsed) override;

  // Sets location to start, then walks the current list to the nearest visible widget.
  virtual void findVisibleLocation(int32_t start, bool forward = true, bool wrapAround = true);
  virtual Widget getCurrentWidget();
  // The widget the finger is drawn by; none while the cursor is hidden.
  vellum::core::Ref<KtObject> shownWidget();
  virtual int32_t set_listIndex(int32_t index);
  virtual int32_t set_location(int32_t index);
  // Rebuilds every binding from the flags last given, so bindings owners added are gone (a
  // pad found by update keeps them: it is only pointed at).
  virtual GamepadRef set_gamepad(const GamepadRef& pad);
  virtual GamepadRef get_gamepad();
  // The layout's cursor lists, or else its pointable widgets and groups as they stand.
  virtual void addWidgetsFromUI(const vellum::core::Ref<KtUI>& ui);
  virtual bool jumpTo(const Widget& widget);
  // The visible widget under the point of the world (edges included) whose centre is nearest,
  // each widget where the camera draws it.
  virtual bool jumpToXY(double px, double py);
  // A new list, unless one holds the same widgets in the same order.
  virtual void addWidgetList(const WidgetArray& widgets);
  // Pointable widgets, and the pointable members of groups at any depth.
  virtual void addWidget(const Widget& widget);
  virtual void sortWidgets(SortMethod method, const std::shared_ptr<WidgetArray>& array = nullptr);
  virtual void clearWidgets();
  virtual bool removeWidget(const Widget& widget,
                            const std::shared_ptr<WidgetArray>& array = nullptr);
  virtual void setDefaultKeys(int32_t flags);
  // The pad the preference names, or with searchAll the first held pad; changes nothing.
  virtual GamepadRef getGamepad(bool searchAll = true);

  virtual int32_t _sortIDVisible(const Widget& a, const Widget& b);
  virtual int32_t _sortXYWidgetList(const CursorWidgetList& a, const CursorWidgetList& b);
  virtual int32_t _sortXYVisible(const Widget& a, const Widget& b);
  // Appends the binding unless an equal one is in the list.
  virtual void _addToKeys(Bindings& list, const vellum::core::Ref<KtBaseMultiInput>& binding);
  virtual void _clearKeys();
  virtual void _newKeys();
  // Takes the pad and points every pad binding held at it, the owner's included.
  void _pointBindingsAt(const GamepadRef& pad);
  // Directions, then the click: a press, a hold every step it is held, the release after.
  virtual void _checkKeys();
  virtual bool _clickKeysJustPressed();
  virtual bool _clickKeysPressed();
  // A screen point, or the current widget's centre. Mouse events go to the stage, so the
  // engine mouse and every widget see a real click.
  virtual void _doPress(const vellum::core::Ref<kite::math::KtPoint>& point = nullptr);
  virtual void _doMouseMove(const vellum::core::Ref<kite::math::KtPoint>& point = nullptr);
  // Also hands the engine mouse back to the hardware mouse.
  virtual void _doRelease(const vellum::core::Ref<kite::math::KtPoint>& point = nullptr);
  // The centre of the current widget on screen, from the point pool (the caller puts it
  // back); none without a current widget.
  virtual vellum::core::Ref<kite::math::KtPoint> _getWidgetPoint(
      const vellum::core::Ref<KtCamera>& camera = nullptr);
  // Exactly one of the arrays is given.
  virtual int32_t _findNextY(int32_t direction, int32_t start, const WidgetArray* widgets,
                             const std::vector<CursorWidgetList>* lists);
  virtual int32_t _wrapX(int32_t step, int32_t position, int32_t length);
  virtual int32_t _wrapY(int32_t direction, int32_t start, const WidgetArray* widgets,
                         const std::vector<CursorWidgetList>* lists);
  virtual void _doInput(int32_t hx, int32_t hy, int32_t depth = 0);
  virtual void _updateCursor();
  virtual void _flipAnchor(const std::string& side, const vellum::core::Ref<KtObject>& thing);

 private:
  bool walkBindings(const std::shared_ptr<Bindings>& list);
  // The list's first binding pressed in this step; none when none is.
  vellum::core::Ref<KtBaseMultiInput> justPressedBinding(const std::shared_ptr<Bindings>& list);
  // How much of the shown widgets of the lists other than the one it points at the finger, where
  // it stands now, lies over, and of the things the screen draws (`coversDrawn`).
  double coveredOfOthers(const Widget& pointed);
  // The finger beside the thing on the first side inside the window that lies over nothing
  // else shown: left (or right past the window's edge), the other side, above, below; else the
  // side lying over the least.
  void placeBeside(const Widget& widget, const vellum::core::Ref<KtObject>& thing);
  // The nearest row on the side the direction points to (ties: the nearest column), or with
  // wrapAround the farthest on the other side; -1 for none.
  int32_t searchRows(int32_t direction, int32_t start, const WidgetArray* widgets,
                     const std::vector<CursorWidgetList>* lists, bool wrapAround);
  // Flips toward the far side when the position is below 0 or past `far`; whether it was.
  bool flipAtEdge(double position, double far, const std::string& nearSide,
                  const std::string& farSide, const vellum::core::Ref<KtObject>& thing);
  void sortArray(WidgetArray& array, SortMethod method);
  // The location of the widget in the current list, where it stands now; none when not there.
  void keepOn(const Widget& widget);
  // Since the lists were cleared and until the next placement the place is kept by its number.
  bool _relisting = false;
  // The move of byDirection: the current widget, or the one it moved to.
  Widget moveByDirection(int32_t hx, int32_t hy);
  // Adds the widget, or a group's widgets, to the current array unsorted.
  void appendWidget(const Widget& widget);
  // The parts of a control appended from `first` on, noted once a control.
  void noteControl(const vellum::core::Ref<KtObject>& control, size_t first);
  void dispatchMouse(const char* type, double x, double y);
  // The engine mouse at a point on the game's display object; false when it stays.
  bool placeEngineMouse(double x, double y);
  // The given point, or the widget point the caller puts back (computed true).
  vellum::core::Ref<kite::math::KtPoint> clickPoint(const vellum::core::Ref<kite::math::KtPoint>& given,
                                                   bool& computed);
  // The current widget with its click point; none without either.
  Widget clickTarget(const vellum::core::Ref<kite::math::KtPoint>& given,
                     vellum::core::Ref<kite::math::KtPoint>& point, bool& computed);
};

}  // namespace kite::addons::ui
