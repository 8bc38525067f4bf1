#include "vexil/app/VEXILStateModule.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_set>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/KtState.h"
#include "kite/KtSubState.h"
#include "kite/addons/ui/KtMultiGamepad.h"
#include "kite/addons/ui/KtMultiKey.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/ICursorPointable.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIPopup.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUITooltip.h"
#include "kite/group/KtTypedGroupBase.h"
#include "kite/text/KtText.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextLayout.h"
#include "kite/addons/ui/U.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/actions/KtActionInput.h"
#include "kite/input/actions/KtActionManager.h"
#include "kite/input/actions/KtActionSet.h"
#include "kite/input/KtInputState.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/util/KtTimer.h"
#include "loom/app/Application.h"
#include "loom/ui/Mouse.h"
#include "loom/ui/Window.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Stage.h"
#include "vellum/events/Event.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/IScreenMaker.h"
#include "vexil/app/MagicButtonManager.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/app/VEXILPopUp.h"
#include "vexil/app/VEXILState.h"
#include "vexil/app/VirtualMouse.h"
#include "vexil/data/HandState.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/progress/AchievementPopup.h"
#include "vexil/tutorials/HintBucket.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/IVEXILState.h"
#include "vexil/util/LocalTimerModule.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::addons::ui::KtUICursor;
using kite::input::actions::KtActionInput;
using kite::input::actions::KtActionManager;
using kite::input::actions::KtActionSet;
using kite::input::actions::KtInputDevice;
using kite::input::actions::KtInputDeviceID;
using kite::input::gamepad::KtGamepad;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {
// The option "controls.device" is "gamepad"; false without options.
bool deviceIsGamepad() {
  const Ref<OmniData>& omni = OmniData::OMNI;
  if (!omni || !omni->options) return false;
  return omni->options->getString("controls.device") == "gamepad";
}

// The game's hot keys; none before the data hub has them.
const Ref<HotKeys>& hotKeys() {
  static const Ref<HotKeys> none;
  return OmniData::OMNI ? OmniData::OMNI->the_hotkeys : none;
}

// A key a focused text field edits with: what it types, BackSpace, Delete and the caret's keys.
bool typedByField(int32_t code) {
  using kite::input::keyboard::KtKey;
  switch (code) {
    case KtKey::BACKSPACE:
    case KtKey::DELETE:
    case KtKey::SPACE:
    case KtKey::LEFT:
    case KtKey::RIGHT:
    case KtKey::HOME:
    case KtKey::END:
      return true;
    default:
      // Letters and digits, the keypad's digits and signs, the punctuation keys.
      return (code >= 48 && code <= 57) || (code >= 65 && code <= 90) ||
             (code >= 96 && code <= 111) || (code >= 186 && code <= 222);
  }
}

using WidgetSet = std::unordered_set<const kite::addons::ui::IKtUIWidget*>;

// Walks the layout in draw order: each member with whether it and every group above it shows.
template <class Visit>
void walkDrawn(kite::addons::ui::KtUIGroup& group, bool above, Visit& visit) {
  const auto members = group.group ? group.group->members : nullptr;
  if (!members) return;
  for (size_t i = 0; i < members->size(); ++i) {
    const Ref<kite::KtSprite>& member = (*members)[i];
    if (!member) continue;
    const bool on = above && member->visible && member->exists;
    visit(*member, on);
    if (auto* inner = dynamic_cast<kite::addons::ui::KtUIGroup*>(member.get()))
      walkDrawn(*inner, on, visit);
  }
}

// Where the window shows the thing's corner: the camera's scroll as the thing follows it.
std::pair<double, double> inWindow(const kite::KtObject& o) {
  double sx = 0, sy = 0;
  if (KtG::camera && o.scrollFactor) {
    sx = KtG::camera->scroll->x * o.scrollFactor->x;
    sy = KtG::camera->scroll->y * o.scrollFactor->y;
  }
  return {o.x - sx, o.y - sy};
}

// A panel or a backdrop drawn over the whole of the thing hides it from the finger: a plain
// picture of the layout (no control), mostly opaque, and far larger than the thing (a
// selection frame drawn over a row is no panel). Both are taken where the window shows them:
// a button on the scrolled map is not under the bar fixed to the window because its place in
// the map's pixels falls in the bar's.
bool hidesWhole(kite::KtSprite& cover, kite::KtSprite& thing) {
  if (!dynamic_cast<kite::addons::ui::KtUISprite*>(&cover) ||
      dynamic_cast<kite::addons::ui::ICursorPointable*>(&cover) || cover.alpha < 0.5)
    return false;
  const double w = cover.get_width(), h = cover.get_height();
  const auto [cx, cy] = inWindow(cover);
  const auto [tx, ty] = inWindow(thing);
  return w * h >= 2 * thing.get_width() * thing.get_height() && cx <= tx && cy <= ty &&
         cx + w >= tx + thing.get_width() && cy + h >= ty + thing.get_height();
}

// The layout's widgets, each into `shown` when it and every group above it is visible and no
// panel drawn after it covers it, else into `hidden`.
void sortShown(kite::addons::ui::KtUIGroup& group, bool above, WidgetSet& shown,
               WidgetSet& hidden) {
  std::vector<std::pair<kite::KtSprite*, bool>> drawn;
  auto collect = [&](kite::KtSprite& member, bool on) { drawn.emplace_back(&member, on); };
  walkDrawn(group, above, collect);
  for (size_t i = 0; i < drawn.size(); ++i) {
    auto [member, on] = drawn[i];
    auto* widget = dynamic_cast<kite::addons::ui::IKtUIWidget*>(member);
    if (!widget) continue;
    for (size_t j = i + 1; on && j < drawn.size(); ++j)
      if (drawn[j].second && hidesWhole(*drawn[j].first, *member)) on = false;
    (on ? shown : hidden).insert(widget);
  }
}

// Whether the widget, when the layout holds it, is drawn, every group above it shown, and no
// panel drawn after it covers it; allocates nothing (it runs each frame the finger shows).
bool drawnUncovered(kite::addons::ui::KtUIGroup& group, bool above, kite::KtSprite& widget) {
  bool found = false, reachable = false;
  auto visit = [&](kite::KtSprite& member, bool on) {
    if (&member == &widget) {
      found = true;
      reachable = on;
    } else if (found && reachable && on && hidesWhole(member, widget)) {
      reachable = false;
    }
  };
  walkDrawn(group, above, visit);
  return !found || reachable;
}

// The ticket of the last save still being written behind the frame, 0 for none: whichever
// game screen or dialog updates first when it is done tells how it went.
uint64_t pendingSaveWrite = 0;
void resetModuleStatics() {
  pendingSaveWrite = 0;
  VEXILStateModule::pointerHiddenForFinger = false;
}
const bool moduleStaticsReset = KtG::addStartReset(&resetModuleStatics);
// The cursor's lists in the order their widgets are drawn, row by row.
void sortAsDrawn(KtUICursor& cursor) {
  for (const auto& list : cursor._lists)
    cursor.sortWidgets(kite::addons::ui::SortMethod::XY, list.widgets);
}

// The finger on the first shown widget of the first list.
void toFirstShown(KtUICursor& cursor) {
  if (cursor.listIndex != 0) cursor.set_listIndex(0);
  cursor.findVisibleLocation(0);
}

// The widget's name, and how many listed widgets of that name come before it in reading order.
std::pair<std::string, size_t> nameAndPlace(KtUICursor& cursor, const KtUICursor::Widget& widget) {
  const std::string name = widget ? widget->get_name().value_or("") : std::string();
  size_t nth = 0;
  for (const auto& list : cursor._lists)
    for (const auto& w : *list.widgets) {
      if (w == widget) return {name, nth};
      if (w && w->get_name().value_or("") == name) ++nth;
    }
  return {name, nth};
}

// The listed widget of that name and place; none when the lists hold no such.
KtUICursor::Widget widgetNamed(KtUICursor& cursor, const std::string& name, size_t nth) {
  size_t seen = 0;
  for (const auto& list : cursor._lists)
    for (const auto& w : *list.widgets)
      if (w && w->get_name().value_or("") == name && seen++ == nth) return w;
  return nullptr;
}

// The keys or the pad moved last, or the screen is a pad player's (whose pointer is not
// watched, so no input is read as the mouse's): the finger is the player's.
bool byKeysOrPad(const HandState& hand, IVEXILState* screen) {
  return hand.lastInputMoved == GameInput::LAST_INPUT_KEYBOARD ||
         hand.lastInputMoved == GameInput::LAST_INPUT_GAMEPAD ||
         (screen && screen->get_usingGamepad());
}
}  // namespace

void VEXILStateModule::init(vellum::core::Object* ownerObject) {
  state = dynamic_cast<IVEXILState*>(ownerObject);
  if (!state) throw vellum::core::Error("the screen module's owner is no game screen or dialog");
  _owner = ownerObject->weak_from_this();
  _ownerIsScreen = dynamic_cast<VEXILState*>(ownerObject) != nullptr;
  if (OmniData::OMNI) handState = OmniData::OMNI->hand;
  if (!handState)
    if (const Ref<VEXILStateModule> below = top()) handState = below->handState;
  if (!handState) handState = make<HandState>();
}

void VEXILStateModule::createBefore() {
  IVEXILState* s = owner();
  if (!s) return;
  _opening = _ownerIsScreen;
  // The module's own set-up: a dialog's setupActions (which also notes the parent's set) is
  // not part of its creation.
  setupActions();
  s->set__makeCursor(true);
  if (!VEXILState::virtualMouse) VEXILState::virtualMouse = make<VirtualMouse>();
  VEXILState::refreshVirtualMouse();
  magicButtonManager = make<MagicButtonManager>();
  if (KtG::cameras) KtG::cameras->set_bgColor(0xFF000000u);
  GameClock::timeMult = 1;
}

void VEXILStateModule::createAfter() {
  IVEXILState* s = owner();
  if (!s) return;
  Ref<KtUICursor> cursor = s->get_cursor();
  if (cursor) cursor->scrollFactor->set(0, 0);
  _openedByThePad = handState->lastInputMoved == GameInput::LAST_INPUT_GAMEPAD;
  if (!deviceIsGamepad()) {
    s->set_usingGamepad(false);
    if (cursor) cursor->set_visible(false);
  } else {
    s->set_usingGamepad(true);
    menuCursorActions();
    if (magicButtonManager) magicButtonManager->refresh(s->get__ui());
  }
  if (KtG::mouse) {
    KtG::mouse->set_visible(true);
    // Where the pointer stands as the screen opens is no move of the player's.
    noteWhereThePointerIs();
  }
  // The counter starts a second in, within a frame of the screen: what it needs is made now.
  listenForFPS();
  _rollingSpare = std::make_shared<std::vector<int32_t>>();
  _rollingSpare->reserve(ROLLING_FRAMES);
  make<kite::util::KtTimer>()->start(
      1.0, kite::util::KtTimer::Callback::bind(this, &VEXILStateModule::makeFPSCounter));
  registerHotKeys();
  if (const Ref<HotKeys>& keys = hotKeys()) keys->setMode(3);
  s->set_hintBucket(make<HintBucket>(s));
  menuCursorActions();
  // The finger of the screen or dialog below stays hidden while this dialog is on top, and
  // comes back when it goes: only the top one's finger shows what Return presses.
  if (auto* dialog = dynamic_cast<kite::KtSubState*>(_owner.lock().get())) {
    auto* below = dynamic_cast<IVEXILState*>(dialog->get_parentState().get());
    Ref<KtUICursor> finger = below ? below->get_cursor() : nullptr;
    const Ref<kite::KtState> parent = dialog->get_parentState();
    if (auto screen = vellum::core::cast<VEXILState>(parent))
      _moduleBelow = screen->module;
    else if (auto popup = vellum::core::cast<VEXILPopUp>(parent))
      _moduleBelow = popup->module;
    // The widget whose press opened this dialog, the keys or the pad in use.
    if (finger && finger->location >= 0 && (finger->visible || byKeysOrPad(*handState, below)))
      if (const KtUICursor::Widget on = finger->getCurrentWidget()) {
        _opener = on;
        std::tie(_openerName, _openerNth) = nameAndPlace(*finger, on);
        const kite::KtState& opened = *parent;
        _openerOwner = typeid(opened).name();
        _openerOwnerObject = parent;
      }
    if (finger && finger->visible) {
      finger->set_visible(false);
      _fingerBelow = finger;
      // The keys were in use: this dialog's finger shows from its first update, on its first
      // widget as the widgets stand then.
      _showFingerFirst = true;
    }
  }
  // So too on a screen or dialog opened after a key or the pad was the last input: its first
  // press presses what the finger shows, rather than only showing it.
  if (cursor && (handState->lastInputMoved == GameInput::LAST_INPUT_KEYBOARD ||
                 handState->lastInputMoved == GameInput::LAST_INPUT_GAMEPAD ||
                 handState->pointerKeysMovedLast))
    _showFingerFirst = true;
}

void VEXILStateModule::onHotKey(const std::string& name, int32_t value, int32_t kind) {
  if (kind == 2) {
    // The player's own press: the fingers of screens built again since have been placed.
    dropReturnsTaken();
    const bool hand = name == "click" || name == "accept" || name == "back";
    handState->handPressSteps = hand ? HandState::HAND_PRESS_STEPS : 0;
    if (hand) _pointerStays = false;
  }
  const Ref<VirtualMouse>& mouse = VEXILState::virtualMouse;
  if (!mouse) return;
  if (kind == 1) {
    if (name == "arrow_h")
      mouse->set_moveX(value);
    else if (name == "arrow_v")
      mouse->set_moveY(value);
  }
  if (kind == 2 && (name == "arrow_h" || name == "arrow_v")) {
    // Steering the pointer aims at the pointer, as a mouse's move does: the finger goes, and
    // Return presses where the pointer stands.
    if (IVEXILState* s = owner())
      if (Ref<KtUICursor> cursor = s->get_cursor(); cursor && cursor->visible) cursor->set_visible(false);
  } else if (kind == 2 && name == "click") {
    IVEXILState* s = owner();
    Ref<KtUICursor> cursor = s ? s->get_cursor() : nullptr;
    // A panel may have gone since the last direction key: the finger presses only what shows.
    if (cursor) listShownOnly(*cursor);
    _fingerFirstUntilKey = false;
    if (cursor && cursor->visible) {
      jumpToCursor();
    } else if (cursor && !s->pointerAims() && !pointerOnWidget(*cursor)) {
      // The pointer on none of the finger's widgets: the key also shows the finger, as the
      // direction keys do, so the next press presses what it shows. This press still goes
      // where the pointer is: a battle square, say, which no list holds.
      resortCursor(*cursor);
      if (cursor->location < 0 || !cursor->getCurrentWidget()) cursor->findVisibleLocation(0);
      // Placed anew: the widget may have moved since the finger last stood by it.
      cursor->set_location(cursor->location);
      if (!_ownerIsScreen && cursor->getCurrentWidget()) {
        // A dialog holds no place of its own beside its widgets: the press goes to the one the
        // finger now shows (a dialog a click opened took two Returns, the first only showing
        // the finger).
        cursor->set_visible(true);
        jumpToCursor();
      }
      // The pointer stays where this press is made, to be let go there.
      notePointerOn(*cursor);
    }
    mouse->press(-1);
  } else if (kind == -1 && name == "click") {
    mouse->release(-1);
  } else if (kind == 2 && name == "back") {
    // A keyboard's "back" is the pad's cancel of a dialog (the pad's own "back" is that very
    // button, and its action already fired).
    auto* popup = dynamic_cast<VEXILPopUp*>(owner());
    if (popup && popup->aCancel && byTheKeys(name)) popup->onActionDigital(*popup->aCancel);
  } else if (kind == 2 && name == "menu") {
    // A keyboard's "menu" is the pad's menu button of the set in force (the world map's
    // "map_menu", a menu set's "menu_menu").
    const auto& hub = OmniData::OMNI;
    if (!byTheKeys(name) || !hub || !hub->actionManager) return;
    Ref<KtActionSet> set = hub->actionManager->getSetActivatedForDevice(KtInputDevice::ALL);
    if (!set || !set->digitalActions) return;
    for (const Action& action : *set->digitalActions)
      if (action && (action->name == "map_menu" || action->name == "menu_menu")) {
        if (IVEXILState* s = owner()) s->onActionDigital(*action);
        return;
      }
  }
}

bool VEXILStateModule::byTheKeys(const std::string& verb) {
  const Ref<HotKeys>& keys = hotKeys();
  if (!keys) return false;
  if (keys->type == HotKeyType::Keyboard) return true;
  // The pad's set in force: the keys' own binding of the verb, which holds beside it, was
  // pressed (not the pad's button, whose action fired already).
  const Ref<HotKeys> own = GameInput::keyBindings();
  if (!own || !KtG::keys) return false;
  for (const Ref<HotKey>& hk : own->getHotKeys(verb))
    if (hk && hk->ktKey >= 0 &&
        KtG::keys->checkStatus(hk->ktKey, kite::input::KtInputState::JUST_PRESSED))
      return true;
  return false;
}

void VEXILStateModule::toOpening(KtUICursor& cursor) {
  IVEXILState* s = owner();
  if (kite::KtBasic* keeps = s ? s->fingerOpensOn() : nullptr)
    for (size_t l = 0; l < cursor._lists.size(); ++l) {
      const KtUICursor::WidgetArray& widgets = *cursor._lists[l].widgets;
      for (size_t i = 0; i < widgets.size(); ++i) {
        if (dynamic_cast<kite::KtBasic*>(widgets[i].get()) != keeps || !keeps->visible) continue;
        if (cursor.listIndex != static_cast<int32_t>(l))
          cursor.set_listIndex(static_cast<int32_t>(l));
        cursor.set_location(static_cast<int32_t>(i));
        return;
      }
    }
  toFirstShown(cursor);
}

void VEXILStateModule::resortCursor(KtUICursor& cursor) {
  const KtUICursor::Widget on = cursor.getCurrentWidget();
  const bool visible = cursor.visible;
  sortAsDrawn(cursor);
  // A finger never shown yet starts on the first widget as they stand now; one shown before
  // comes back where it was.
  if (!_fingerShown) {
    toOpening(cursor);
  } else if (on) {
    cursor.jumpTo(on);
  }
  cursor.set_visible(visible);
}

void VEXILStateModule::showCursorByKeys() {
  IVEXILState* s = owner();
  Ref<KtUICursor> cursor = s ? s->get_cursor() : nullptr;
  if (!cursor) return;
  auto pressed = [](const std::shared_ptr<KtUICursor::Bindings>& list) {
    if (list)
      for (const auto& binding : *list)
        if (binding && binding->justPressed()) return true;
    return false;
  };
  if (!pressed(cursor->keysUp) && !pressed(cursor->keysDown) && !pressed(cursor->keysLeft) &&
      !pressed(cursor->keysRight))
    return;
  // The player moves the hand: the pointer goes with it.
  _pointerStays = false;
  _fingerFirstUntilKey = false;
  dropReturnsTaken();
  listShownOnly(*cursor);
  if (!cursor->visible) resortCursor(*cursor);
}

void VEXILStateModule::listShownOnly(KtUICursor& cursor) {
  IVEXILState* s = owner();
  const Ref<kite::addons::ui::KtUI> ui = s ? s->get__ui() : nullptr;
  if (!ui) return;
  WidgetSet shown, hidden;
  sortShown(*ui, ui->visible, shown, hidden);
  const KtUICursor::Widget on = cursor.getCurrentWidget();
  const bool visible = cursor.visible;
  if (_unshown.size() < cursor._lists.size()) _unshown.resize(cursor._lists.size());
  bool changed = false;
  for (size_t l = 0; l < cursor._lists.size(); ++l) {
    auto& widgets = *cursor._lists[l].widgets;
    auto& aside = _unshown[l];
    // Back: what shows again; what the layout no longer holds is forgotten.
    for (auto it = aside.begin(); it != aside.end();) {
      if (hidden.count(it->get())) {
        ++it;
        continue;
      }
      if (shown.count(it->get()) && std::find(widgets.begin(), widgets.end(), *it) == widgets.end())
        widgets.push_back(*it);
      it = aside.erase(it);
      changed = true;
    }
    for (auto it = widgets.begin(); it != widgets.end();) {
      if (!hidden.count(it->get())) {
        ++it;
        continue;
      }
      // A relisted layout lists it again: it waits aside once.
      if (std::find(aside.begin(), aside.end(), *it) == aside.end()) aside.push_back(*it);
      it = widgets.erase(it);
      changed = true;
    }
  }
  if (!changed) return;
  sortAsDrawn(cursor);
  if (!on || !cursor.jumpTo(on)) {
    toOpening(cursor);
  }
  cursor.set_visible(visible);
}

void VEXILStateModule::showFingerFirst() {
  _showFingerFirst = false;
  IVEXILState* s = owner();
  Ref<KtUICursor> mine = s ? s->get_cursor() : nullptr;
  if (!mine) return;
  // Where the pointer stands now is no move of the player's: it neither hides this finger
  // nor takes it to the widget under it.
  if (const auto& mouse = KtG::mouse) {
    noteWhereThePointerIs();
    mine->lastMouseX = mouse->x;
    mine->lastMouseY = mouse->y;
  }
  // A finger its dialog already put on a widget (a pad's jump to what the page offers) stays.
  KtUICursor::Widget placed = mine->visible ? mine->getCurrentWidget() : nullptr;
  if (placed && placed == _fingerLandedOn.lock()) placed = nullptr;
  // A question that loses something opens on its choice that keeps, wherever the finger stood.
  if (placed && s->fingerOpensOn()) placed = nullptr;
  listShownOnly(*mine);
  resortCursor(*mine);
  if (placed) mine->jumpTo(placed);
  const bool back = !placed && !s->fingerOpensOn() && landOnReturn(*mine);
  mine->set_location(mine->location);
  _fingerFirstUntilKey = !back && (!placed || mine->getCurrentWidget() != placed);
  noteFingerOn(*mine);
  // Not opened by the player's press of the hand: the dialog opened by itself, or after a hot
  // key, and the pointer stays where the player left it.
  _pointerStays = handState->handPressSteps <= 0;
}

std::string VEXILStateModule::ownerClass() const {
  const auto o = _owner.lock();
  if (!o) return std::string();
  const vellum::core::Object& object = *o;
  return typeid(object).name();
}

void VEXILStateModule::noteReturns() {
  if (!byKeysOrPad(*handState, owner())) return;
  auto note = [this](HandState::Return r) {
    if (r.owner.empty()) return;
    std::erase_if(handState->returns,
                  [&](const HandState::Return& held) { return held.owner == r.owner; });
    handState->returns.push_back(std::move(r));
    // One a class, so the list is bounded by the game's screens and dialogs; the bound only
    // guards against a class of dialogs made without end. Eight were too few: the options'
    // six pages, opened and closed in turn from the map's menu, pushed out the menu's own
    // return and the menu came back with the hand on Party, not on Options.
    if (handState->returns.size() > HandState::MAX_RETURNS)
      handState->returns.erase(handState->returns.begin());
  };
  IVEXILState* s = owner();
  if (Ref<KtUICursor> cursor = s ? s->get_cursor() : nullptr; cursor && cursor->location >= 0)
    if (const KtUICursor::Widget on = cursor->getCurrentWidget()) {
      auto [name, nth] = nameAndPlace(*cursor, on);
      note({ownerClass(), name, nth, _owner});
    }
  if (!_openerOwner.empty()) note({_openerOwner, _openerName, _openerNth, _openerOwnerObject});
}

void VEXILStateModule::noteReturnsBeforeTheHandGoes() {
  // The keys' screens keep theirs as they stand (the town built again with a panel open).
  IVEXILState* s = owner();
  if (!destroyed && s && s->get_usingGamepad()) noteReturns();
}

void VEXILStateModule::dropReturnsTaken() {
  // A screen gone with none of its class built since (the map under the party screen or the
  // credits under the save menu's) keeps its return through the presses made there.
  std::erase_if(handState->returns, [](const HandState::Return& r) {
    const std::shared_ptr<vellum::core::Object> was = r.was.lock();
    for (Ref<kite::KtState> open = KtG::get_state(); open; open = open->subState) {
      const kite::KtState& each = *open;
      if (typeid(each).name() == r.owner &&
          static_cast<vellum::core::Object*>(open.get()) != was.get())
        return true;
    }
    return false;
  });
}

bool VEXILStateModule::hasReturn() const {
  const std::string mine = ownerClass();
  const auto me = _owner.lock();
  return std::any_of(
      handState->returns.begin(), handState->returns.end(),
      [&](const HandState::Return& r) { return r.owner == mine && r.was.lock() != me; });
}

bool VEXILStateModule::landOnReturn(KtUICursor& cursor) {
  const std::string mine = ownerClass();
  // Only by one built in the place of the one that went: a finger still there stands where it
  // is (its dialog gave it back).
  const auto me = _owner.lock();
  const auto it = std::find_if(
      handState->returns.begin(), handState->returns.end(),
      [&](const HandState::Return& r) { return r.owner == mine && r.was.lock() != me; });
  if (it == handState->returns.end()) return false;
  const HandState::Return r = *it;
  handState->returns.erase(it);
  const KtUICursor::Widget widget = widgetNamed(cursor, r.widget, r.nth);
  auto* sprite = dynamic_cast<kite::KtSprite*>(widget.get());
  IVEXILState* s = owner();
  const Ref<kite::addons::ui::KtUI> ui = s ? s->get__ui() : nullptr;
  if (!sprite || !ui || !drawnUncovered(*ui, ui->visible, *sprite)) return false;
  const bool shown = cursor.visible;
  const bool landed = cursor.jumpTo(widget);
  cursor.set_visible(shown);
  return landed;
}

void VEXILStateModule::keepFingerReachable() {
  IVEXILState* s = owner();
  Ref<KtUICursor> cursor = s ? s->get_cursor() : nullptr;
  const Ref<kite::addons::ui::KtUI> ui = s ? s->get__ui() : nullptr;
  if (!cursor || !cursor->visible || !ui) return;
  auto* on = dynamic_cast<kite::KtSprite*>(cursor->getCurrentWidget().get());
  if (on && drawnUncovered(*ui, ui->visible, *on)) {
    // A widget a layout's mode moved takes its finger along; a finger no key has moved since a
    // layer showed stays on the first widget as they stand.
    if (on != _fingerOn) {
      // Put elsewhere by a jump of the screen's (or a relisting): that is its widget now, and
      // the finger is drawn by it. One taken from a widget a layer then hid or covered (a
      // panel the screen opened by it) comes back there when the layer goes.
      const KtUICursor::Widget before = _fingerOnWidget.lock();
      auto* was = dynamic_cast<kite::KtSprite*>(before.get());
      if (was && !_fingerFirstUntilKey && !drawnUncovered(*ui, ui->visible, *was))
        rememberLeft(before);
      _fingerFirstUntilKey = false;
      cursor->set_location(cursor->location);
      noteFingerOn(*cursor);
      return;
    }
    const bool moved = on->x != _fingerOnX || on->y != _fingerOnY;
    if (_fingerFirstUntilKey) {
      // A widget a layer took the finger from shows again (the layer faded out after it went):
      // the finger comes back there.
      if (landWhereItStood(*cursor, *ui)) {
        _fingerFirstUntilKey = false;
        cursor->set_location(cursor->location);
        noteFingerOn(*cursor);
        return;
      }
      // Until a key moves it, the finger keeps to the first widget as they are drawn now: the
      // world map's view, centred after the opening, brings its site's button above the bar.
      sortAsDrawn(*cursor);
      toOpening(*cursor);
      auto* first = dynamic_cast<kite::KtSprite*>(cursor->getCurrentWidget().get());
      if (!first) return;
      if (first == on && !moved) return;
    } else if (!moved) {
      return;
    }
    cursor->set_location(cursor->location);
    noteFingerOn(*cursor);
    return;
  }
  // A layer, panel or mode shown over the finger's widget, or its widget hidden: the finger
  // goes to what shows now, so that Return presses the widget it is drawn on: back to the
  // widget it last stood on there, else the first.
  // Only a widget the player or the screen put it on: not one a landing chose for it.
  if (on && !_fingerFirstUntilKey) rememberLeft(cursor->getCurrentWidget());
  const bool hadBox = on != nullptr;
  const double leftX = on ? on->x : 0, leftY = on ? on->y : 0;
  const double leftW = on ? on->get_width() : 0, leftH = on ? on->get_height() : 0;
  listShownOnly(*cursor);
  _fingerFirstUntilKey = true;
  if (landWhereItStood(*cursor, *ui)) {
    _fingerFirstUntilKey = false;
  } else if (hadBox && landInItsPlace(*cursor, *ui, leftX, leftY, leftW, leftH)) {
    // The same control in another mode: as if the finger had never left it.
    _fingerFirstUntilKey = false;
  } else {
    on = dynamic_cast<kite::KtSprite*>(cursor->getCurrentWidget().get());
    if (!on || !drawnUncovered(*ui, ui->visible, *on)) {
      toOpening(*cursor);
    }
  }
  cursor->set_visible(cursor->location >= 0);
  noteFingerOn(*cursor);
}

void VEXILStateModule::noteFingerOn(KtUICursor& cursor) {
  const KtUICursor::Widget widget = cursor.getCurrentWidget();
  auto* on = dynamic_cast<kite::KtSprite*>(widget.get());
  _fingerOn = on;
  _fingerOnWidget = widget;
  _fingerOnX = on ? on->x : 0;
  _fingerOnY = on ? on->y : 0;
}

void VEXILStateModule::rememberLeft(const KtUICursor::Widget& widget) {
  if (!widget) return;
  std::erase_if(_leftWidgets, [&](const std::weak_ptr<kite::addons::ui::IKtUIWidget>& w) {
    const auto held = w.lock();
    return !held || held == widget;
  });
  _leftWidgets.push_back(widget);
  if (_leftWidgets.size() > LEFT_WIDGETS_KEPT) _leftWidgets.erase(_leftWidgets.begin());
}

bool VEXILStateModule::landWhereItStood(KtUICursor& cursor, kite::addons::ui::KtUI& ui) {
  for (auto it = _leftWidgets.rbegin(); it != _leftWidgets.rend(); ++it) {
    const KtUICursor::Widget widget = it->lock();
    auto* sprite = dynamic_cast<kite::KtSprite*>(widget.get());
    if (!sprite || !drawnUncovered(ui, ui.visible, *sprite) || !cursor.jumpTo(widget)) continue;
    _leftWidgets.erase(std::next(it).base());
    return true;
  }
  return false;
}

bool VEXILStateModule::landInItsPlace(KtUICursor& cursor, kite::addons::ui::KtUI& ui, double x,
                                      double y, double w, double h) {
  auto same = [](double a, double b) { return std::abs(a - b) < 0.5; };
  for (size_t l = 0; l < cursor._lists.size(); ++l) {
    const KtUICursor::WidgetArray& widgets = *cursor._lists[l].widgets;
    for (size_t i = 0; i < widgets.size(); ++i) {
      auto* sprite = dynamic_cast<kite::KtSprite*>(widgets[i].get());
      if (!sprite || !same(sprite->x, x) || !same(sprite->y, y) ||
          !same(sprite->get_width(), w) || !same(sprite->get_height(), h) ||
          !drawnUncovered(ui, ui.visible, *sprite))
        continue;
      cursor.set_listIndex(static_cast<int32_t>(l));
      cursor.set_location(static_cast<int32_t>(i));
      return true;
    }
  }
  return false;
}

bool VEXILStateModule::landFingerIn(kite::addons::ui::KtUIGroup& panel) {
  IVEXILState* s = owner();
  Ref<KtUICursor> cursor = s ? s->get_cursor() : nullptr;
  const Ref<kite::addons::ui::KtUI> ui = s ? s->get__ui() : nullptr;
  if (!cursor || !ui) return false;
  // A hidden finger (the pointer in use) stays hidden: the first arrow shows it where it lands.
  const bool shown = cursor->visible;
  // Runs on a choice of the player's, not each frame: the set may allocate.
  WidgetSet inside;
  auto collect = [&](kite::KtSprite& member, bool) {
    if (auto* widget = dynamic_cast<kite::addons::ui::IKtUIWidget*>(&member)) inside.insert(widget);
  };
  walkDrawn(panel, true, collect);
  auto reachable = [&](const KtUICursor::Widget& widget) {
    auto* sprite = dynamic_cast<kite::KtSprite*>(widget.get());
    return sprite && inside.count(widget.get()) && drawnUncovered(*ui, ui->visible, *sprite);
  };
  // The panel's widgets were set aside while it was hidden: they are listed again first.
  listShownOnly(*cursor);
  const KtUICursor::Widget on = cursor->getCurrentWidget();
  if (on && reachable(on)) return true;
  if (auto* was = dynamic_cast<kite::KtSprite*>(on.get());
      was && !inside.count(on.get()) && !drawnUncovered(*ui, ui->visible, *was))
    rememberLeft(on);
  bool landed = false;
  for (auto it = _leftWidgets.rbegin(); !landed && it != _leftWidgets.rend(); ++it) {
    const KtUICursor::Widget widget = it->lock();
    if (!widget || !reachable(widget) || !cursor->jumpTo(widget)) continue;
    _leftWidgets.erase(std::next(it).base());
    landed = true;
  }
  if (!landed) {
    sortAsDrawn(*cursor);
    for (size_t l = 0; !landed && l < cursor->_lists.size(); ++l) {
      const KtUICursor::WidgetArray& widgets = *cursor->_lists[l].widgets;
      for (size_t i = 0; !landed && i < widgets.size(); ++i) {
        if (!reachable(widgets[i])) continue;
        cursor->set_listIndex(static_cast<int32_t>(l));
        cursor->set_location(static_cast<int32_t>(i));
        landed = true;
      }
    }
  }
  if (!landed) return false;
  _fingerFirstUntilKey = false;
  cursor->set_location(cursor->location);
  cursor->set_visible(shown);
  // Put there by the screen, as if shown there: the first arrow shows it there, not on the first.
  _fingerShown = true;
  noteFingerOn(*cursor);
  return true;
}

bool VEXILStateModule::landFingerOn(const Ref<kite::addons::ui::IKtUIWidget>& widget) {
  IVEXILState* s = owner();
  Ref<KtUICursor> cursor = s ? s->get_cursor() : nullptr;
  if (!cursor || !widget) return false;
  listShownOnly(*cursor);
  if (!cursor->jumpTo(widget)) return false;
  _fingerFirstUntilKey = false;
  cursor->set_visible(true);
  cursor->set_location(cursor->location);
  _fingerShown = true;
  noteFingerOn(*cursor);
  return true;
}

bool VEXILStateModule::pointerOnWidget(KtUICursor& cursor) {
  const auto& mouse = KtG::mouse;
  if (!mouse) return false;
  // The cursor's own search, its place and visibility put back: it follows the pointer by
  // itself in its update.
  const int32_t list = cursor.listIndex, location = cursor.location;
  const bool visible = cursor.visible;
  const bool found = cursor.jumpToXY(mouse->x, mouse->y);
  if (found) {
    cursor.set_listIndex(list);
    cursor.set_location(location);
  }
  cursor.set_visible(visible);
  return found;
}

void VEXILStateModule::jumpToCursor() {
  IVEXILState* s = owner();
  Ref<KtUICursor> cursor = s ? s->get_cursor() : nullptr;
  if (!cursor) return;
  KtUICursor::Widget widget = cursor->getCurrentWidget();
  auto* sprite = dynamic_cast<kite::KtObject*>(widget.get());
  if (!sprite) return;
  // The game's pointer, through the virtual mouse, which also puts the engine's mouse there at
  // once: the press that follows in this step must find the widget under it. The system's
  // pointer stays where the player left it. The widget stands where its camera shows it (a
  // centred camera, a scrolled map), which a magnified window shows larger.
  if (const Ref<VirtualMouse>& mouse = VEXILState::virtualMouse)
    mouse->setOnObject(*sprite, widget->get_width(), widget->get_height());
  // The pointer went where the finger is: no move of the player's, so the finger stays on its
  // widget (the move takes it to the widget under the pointer, which a panel just opened over it
  // may be: the town's recruit panel over its bar at 1920x1080).
  noteWhereThePointerIs();
  if (cursor->getCurrentWidget() != widget) {
    const bool shown = cursor->visible;
    cursor->jumpTo(widget);
    cursor->set_visible(shown);
  }
}

void VEXILStateModule::notePointerOn(KtUICursor& cursor) {
  const KtUICursor::Widget on = cursor.getCurrentWidget();
  auto* sprite = dynamic_cast<kite::KtObject*>(on.get());
  _pointerOn = on;
  _pointerOnX = sprite ? sprite->x : 0;
  _pointerOnY = sprite ? sprite->y : 0;
}

void VEXILStateModule::pointerFollowsFinger() {
  IVEXILState* s = owner();
  Ref<KtUICursor> cursor = s && s->pointerGoesWithFinger() ? s->get_cursor() : nullptr;
  if (!cursor || !cursor->visible || !cursor->active || _pointerStays) return;
  // A press held goes on where it was made: its release there is its click, or none.
  if (KtG::mouse && (KtG::mouse->get_pressed() || KtG::mouse->get_justReleased())) return;
  const KtUICursor::Widget on = cursor->getCurrentWidget();
  auto* sprite = dynamic_cast<kite::KtObject*>(on.get());
  if (!sprite) return;
  if (on == _pointerOn.lock() && sprite->x == _pointerOnX && sprite->y == _pointerOnY) return;
  notePointerOn(*cursor);
  jumpToCursor();
  // The cursor's own watch of the pointer sees no move of the player's either.
  if (const auto& mouse = KtG::mouse) {
    cursor->lastMouseX = mouse->x;
    cursor->lastMouseY = mouse->y;
  }
}

bool VEXILStateModule::pressFinger() {
  dropReturnsTaken();
  IVEXILState* s = owner();
  Ref<KtUICursor> cursor = s ? s->get_cursor() : nullptr;
  if (cursor && !cursor->visible && _handHiddenByPointer) {
    // The pad's first press after the pointer moved shows the hand where it stands, and only
    // that: the widget it shows is pressed by the next.
    _handHiddenByPointer = false;
    handState->lastInputMoved = GameInput::LAST_INPUT_GAMEPAD;
    listShownOnly(*cursor);
    cursor->set_visible(true);
    cursor->set_location(cursor->location);
    noteFingerOn(*cursor);
    return true;
  }
  if (!cursor || !cursor->visible) return false;
  if (!dynamic_cast<kite::KtObject*>(cursor->getCurrentWidget().get())) return false;
  handState->handPressSteps = HandState::HAND_PRESS_STEPS;
  _pointerStays = false;
  // The player chose the widget the hand shows, as by Return: the hand comes back there.
  _fingerFirstUntilKey = false;
  jumpToCursor();
  padTap();
  return true;
}

void VEXILStateModule::refreshGamepad(bool keepHand) {
  IVEXILState* s = owner();
  if (s && s->get__ui()) {
    Ref<KtGamepad> pad = KtG::gamepads ? KtG::gamepads->firstActive : nullptr;
    s->set_gamepad(pad);
    GameInput::updateGamepadModel(pad);
    if (Ref<KtUICursor> cursor = s->get_cursor()) cursor->set_gamepad(pad);
    if (magicButtonManager) {
      magicButtonManager->set_gamepad(pad);
      magicButtonManager->refresh(s->get__ui());
    }
    _rebindingForThePad = keepHand;
    menuCursorActions();
    _rebindingForThePad = false;
    VEXILState::refreshVirtualMouse();
  }
  registerHotKeys();
}

void VEXILStateModule::setupActions() {
  IVEXILState* s = owner();
  if (!s) return;
  std::string name = s->get_actionSet();
  if (name.empty() || !OmniData::OMNI || !OmniData::OMNI->actionManager) return;
  const Ref<KtActionManager>& manager = OmniData::OMNI->actionManager;
  int32_t index = manager->getSetIndex(name);
  // With the pad's default inputs filled in before the hand takes them: the first dialog of a
  // first start (the language chooser) opens before any screen has filled them.
  Ref<KtActionSet> set =
      name == "MenuControls" ? VEXILState::setupMenuActions(name) : manager->getSet(index);
  if (!set) return;
  manager->activateSet(index, KtInputDevice::ALL, KtInputDeviceID::ALL);
  if (set->name != "MenuControls" || !set->digitalActions) return;
  for (const Action& action : *set->digitalActions) {
    if (!action) continue;
    if (action->name == "menu_left")
      aCursorLeft = action;
    else if (action->name == "menu_right")
      aCursorRight = action;
    else if (action->name == "menu_up")
      aCursorUp = action;
    else if (action->name == "menu_down")
      aCursorDown = action;
    else if (action->name == "menu_select")
      aCursorSelect = action;
  }
}

void VEXILStateModule::menuCursorActions() {
  setCursorActions({aCursorUp}, {aCursorDown}, {aCursorLeft}, {aCursorRight}, {aCursorSelect});
}

void VEXILStateModule::setCursorActions(const ActionList& up, const ActionList& down,
                                        const ActionList& left, const ActionList& right,
                                        const ActionList& select) {
  IVEXILState* s = owner();
  if (!s) return;
  Ref<KtUICursor> cursor = s->get_cursor();
  if (!cursor) return;
  // The menu actions carry the pad's inputs; a keyboard hot-key set's cursor keys ("cursor_h",
  // "cursor_v": what the Controls page shows), which the lists held, stay beside them, or a
  // player without a pad could not move the finger; they hold in the pad's mode too.
  const Ref<HotKeys> keys = GameInput::keyBindings();
  auto keyboardKey = [&](const char* verb, int32_t value) -> Ref<kite::addons::ui::KtBaseMultiInput> {
    if (!keys) return nullptr;
    Ref<HotKey> hk = keys->getHotKey(verb, value);
    if (!hk || hk->ktKey < 0) return nullptr;
    return make<kite::addons::ui::KtMultiKey>(hk->ktKey);
  };
  auto replace = [&](std::shared_ptr<KtUICursor::Bindings>& list, const ActionList& actions,
                     const char* verb, int32_t value) {
    if (isEmptyActionArray(actions)) return;
    const std::shared_ptr<KtUICursor::Bindings> before = list;
    list = std::make_shared<KtUICursor::Bindings>(getMultiInputFromDigitalAction(actions));
    // With the keyboard chosen the pad moves no hand but of the options and the map's menu.
    if (GameInput::keyboardChosen() && !padInEveryMode)
      std::erase_if(*list, [](const Ref<kite::addons::ui::KtBaseMultiInput>& input) {
        return dynamic_cast<kite::addons::ui::KtMultiGamepad*>(input.get()) != nullptr;
      });
    if (auto key = keyboardKey(verb, value)) list->push_back(key);
    // The cursor's own Tab and Shift+Tab stay too: a screen that takes the menu actions (the
    // battle) is still walked by them from the keyboard.
    if (before)
      for (const auto& binding : *before)
        if (auto* k = dynamic_cast<kite::addons::ui::KtMultiKey*>(binding.get());
            k && k->input == kite::input::keyboard::KtKey::TAB)
          list->push_back(binding);
  };
  replace(cursor->keysUp, up, "cursor_v", -1);
  replace(cursor->keysDown, down, "cursor_v", 1);
  replace(cursor->keysLeft, left, "cursor_h", -1);
  replace(cursor->keysRight, right, "cursor_h", 1);
  cursor->keysClick = std::make_shared<KtUICursor::Bindings>();
  if (deviceIsGamepad() && !isEmptyActionArray(select)) {
    s->set_usingGamepad(true);
    cursor->set_visible(true);
    // Bound again for the pad (the options closed over the screen, a pad taken), the hand stays
    // on the widget it stands on: the one that opened them.
    if (!_rebindingForThePad || cursor->location < 0 || !cursor->getCurrentWidget()) {
      cursor->findVisibleLocation(0);
      // The first as the widgets stand now, before a dialog has placed them: no one's choice.
      _fingerLandedOn = cursor->getCurrentWidget();
    }
  }
}

bool VEXILStateModule::isEmptyActionArray(const ActionList& actions) {
  for (const Action& a : actions) {
    if (a) return false;
  }
  return true;
}

VEXILStateModule::MultiInputs VEXILStateModule::getMultiInputFromDigitalAction(
    const ActionList& actions) {
  MultiInputs result;
  for (const Action& action : actions) {
    if (!action || !action->inputs) continue;
    for (const Ref<KtActionInput>& input : *action->inputs) {
      if (input->device == KtInputDevice::KEYBOARD) {
        result.push_back(make<kite::addons::ui::KtMultiKey>(input->inputID));
      } else if (input->device == KtInputDevice::GAMEPAD) {
        result.push_back(make<kite::addons::ui::KtMultiGamepad>(
            getGamepadFromInputID(input->deviceID), input->inputID));
      }
    }
  }
  return result;
}

void VEXILStateModule::registerHotKeys() {
  const Ref<HotKeys>& keys = hotKeys();
  if (!keys) return;
  // A screen's keys reach its own onHotKey, which ends in this module's: the keys a screen
  // answers itself (its Back, its Menu, the battle's) hold after every dialog, with nothing
  // to take back by hand. A dialog has no keys of its own beyond the module's.
  auto o = _owner.lock();
  if (auto screen = _ownerIsScreen && o ? std::dynamic_pointer_cast<VEXILState>(o) : nullptr) {
    keys->setCallback(HotKeys::Callback::bind(screen, &VEXILState::onHotKey));
    return;
  }
  keys->setCallback(HotKeys::Callback::bind(this, &VEXILStateModule::onHotKey));
}

Dynamic VEXILStateModule::getRequest(const std::string& name, const Sender& sender, const Dynamic&,
                                     const Params& params) {
  if (name != "ui_get:magic_button" || !magicButtonManager) return Dynamic();
  auto ui = std::dynamic_pointer_cast<kite::addons::ui::KtUI>(
      static_cast<std::shared_ptr<kite::addons::ui::IKtUIWidget>>(sender));
  vellum::xml::XmlElement element;
  if (params && !params->empty()) {
    element = vellum::core::unbox<vellum::xml::XmlElement>((*params)[0]).value_or(element);
  }
  Ref<kite::KtSprite> button = magicButtonManager->makeMagicButton(ui, element);
  if (!button) return Dynamic();
  return Dynamic(Ref<vellum::core::Object>(button));
}

void VEXILStateModule::getEvent(const std::string& name, const Sender&, const Dynamic&,
                                const Params& params) {
  GameInput::checkClickSound(name, params.get());
  if (name == "finish_load") onLoad();
}

Ref<KtUICursor> VEXILStateModule::createCursor() {
  IVEXILState* s = owner();
  double factor = KtG::height / 1200.0;
  std::optional<std::string> finger = kite::addons::ui::U::loadMonoScaledImage(
      kite::addons::ui::U::gfx("finger", "_hd", "ui"), factor);
  kite::system::KtGraphicAsset image;
  if (finger) image = *finger;
  KtUICursor::Callback callback;
  if (s) {
    // The owner outlives its cursor, which it destroys with its members.
    callback = [s](const std::string& code, const Sender& widget) {
      s->onCursorEvent(code, widget);
    };
  }
  Ref<KtUICursor> cursor =
      make<KtUICursor>(callback, KtUICursor::INPUT_KEYS, KtUICursor::KEYS_TAB, image);
  cursor->coversDrawn = decltype(cursor->coversDrawn)::bind(this, &VEXILStateModule::coversDrawn);
  return cursor;
}

namespace {
struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  // The pixels the two share.
  double overlap(const Rect& o) const {
    const double across = std::min(x + w, o.x + o.w) - std::max(x, o.x);
    const double down = std::min(y + h, o.y + o.h) - std::max(y, o.y);
    return across > 0 && down > 0 ? across * down : 0;
  }
  bool holds(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// The letters of a text, not its field: a label's field runs on past its words.
Rect lettersOf(kite::text::KtText& t, double x, double y) {
  const auto& field = t.textField;
  if (!field) return {x, y, t.get_width(), t.get_height()};
  double left = 0, right = 0;
  bool any = false;
  for (int32_t i = 0; i < field->get_numLines(); ++i) {
    const auto m = field->getLineMetrics(i);
    if (m.width <= 0) continue;
    left = any ? std::min(left, m.x) : m.x;
    right = any ? std::max(right, m.x + m.width) : m.x + m.width;
    any = true;
  }
  if (!any) return {};
  const double ox = t.offset ? t.offset->x : 0, oy = t.offset ? t.offset->y : 0;
  return {x - ox + left, y - oy + vellum::text::TextLayout::GUTTER, right - left,
          field->get_textHeight()};
}

// How much of the box the drawn things of the group, and of the groups in it, take; the
// pointed widget's own subtree is skipped, and a picture holding the widget's middle is what it
// stands on.
double drawnUnder(kite::KtBasic& object, const Rect& box, const kite::KtBasic* pointed,
                  double midX, double midY, const kite::KtBasic* cursor) {
  if (&object == pointed || &object == cursor || !object.visible || !object.exists) return 0;
  if (dynamic_cast<kite::addons::ui::KtUITooltip*>(&object)) return 0;
  if (auto* group = kite::group::KtTypedGroupBase::resolveGroup(&object)) {
    double covered = 0;
    for (int32_t i = 0; i < group->length; ++i) {
      const Ref<kite::KtBasic> m = group->basicMemberAt(i);
      if (m) covered += drawnUnder(*m, box, pointed, midX, midY, cursor);
    }
    return covered;
  }
  // The UI's own pictures and texts: the world a screen shows under them (the map's land and
  // sites) is what the finger stands over, as a backdrop.
  auto* sprite = dynamic_cast<kite::KtSprite*>(&object);
  if (!sprite || sprite->alpha <= 0 || !dynamic_cast<kite::addons::ui::IKtUIWidget*>(sprite) ||
      dynamic_cast<kite::addons::ui::KtUIRegion*>(sprite))
    return 0;
  const auto [x, y] = inWindow(*sprite);
  if (auto* text = dynamic_cast<kite::text::KtText*>(sprite))
    return lettersOf(*text, x, y).overlap(box);
  const Rect drawn{x, y, sprite->get_width(), sprite->get_height()};
  // A band across the whole view (the bar's edge) frames the screen.
  if (KtG::camera && (drawn.w >= KtG::camera->width || drawn.h >= KtG::camera->height)) return 0;
  return drawn.holds(midX, midY) ? 0 : drawn.overlap(box);
}
}  // namespace

double VEXILStateModule::coversDrawn(double x, double y, double w, double h) {
  IVEXILState* s = owner();
  auto* drawn = dynamic_cast<kite::KtBasic*>(s);
  const Ref<KtUICursor> cursor = s ? s->get_cursor() : nullptr;
  if (!drawn || !cursor) return 0;
  const KtUICursor::Widget widget = cursor->getCurrentWidget();
  auto* pointed = dynamic_cast<kite::KtObject*>(widget.get());
  if (!pointed) return 0;
  // A stepper's buttons are pointed at as the whole control.
  const Ref<kite::KtObject> stepper = cursor->stepperHolding(widget);
  const kite::KtObject* whole = stepper ? stepper.get() : pointed;
  const auto [px, py] = inWindow(*whole);
  const double midX = px + (stepper ? stepper->get_width() : widget->get_width()) * 0.5;
  const double midY = py + (stepper ? stepper->get_height() : widget->get_height()) * 0.5;
  // The box is where the cursor's own camera would place it.
  const auto [cx, cy] = inWindow(*cursor);
  const Rect box{x - (cursor->x - cx), y - (cursor->y - cy), w, h};
  return drawnUnder(*drawn, box, whole, midX, midY, cursor.get());
}

void VEXILStateModule::onLoad() {
  initRound();
  initCursor();
}

void VEXILStateModule::initCursor() {
  IVEXILState* s = owner();
  if (!s) return;
  Ref<KtGamepad> pad = KtG::gamepads ? KtG::gamepads->firstActive : nullptr;
  s->set_gamepad(pad);
  GameInput::updateGamepadModel(pad);
  // A pad player's input is the pad's (the pointer is not watched for them): their finger is
  // bound and stays, where a last input read as the pointer's hid it on a screen such as the
  // town, whose first press then only showed it.
  const int32_t last =
      s->get_usingGamepad() ? GameInput::LAST_INPUT_GAMEPAD : handState->lastInputMoved;
  GameInput::initCursor(s->get_cursor(), pad, last);
}

void VEXILStateModule::cursorCheck(double e) {
  IVEXILState* s = owner();
  if (!s) return;
  Ref<KtUICursor> cursor = s->get_cursor();
  s->set_gamepad(GameInput::gamepadCheck(s->get_gamepad(), cursor, magicButtonManager, s->get__ui(),
                                         e, handState->lastInputMoved));
  // A frame without input leaves the kind of the last one.
  const int32_t moved =
      GameInput::checkLastInputMoved(s->get_gamepad(), cursor, lastMouseX, lastMouseY);
  // A pad pressed while no device was chosen drives this screen and every one under it from
  // now on, as ones opened with the pad chosen.
  if (GameInput::followPressedDevice(moved) == GameInput::LAST_INPUT_GAMEPAD) {
    forEachOpen([](VEXILStateModule& each) { each.takeThePad(); });
    return;
  }
  if (moved != GameInput::LAST_INPUT_NONE) {
    handState->lastInputMoved = moved;
    const auto [x, y] = GameInput::pointerInWindow();
    handState->pointerKeysMovedLast = moved == GameInput::LAST_INPUT_MOUSE &&
                                      VEXILState::virtualMouse &&
                                      VEXILState::virtualMouse->steeredTo(x, y);
  }
  if (moved == GameInput::LAST_INPUT_MOUSE) handState->returns.clear();
  noteWhereThePointerIs();
  if (moved == GameInput::LAST_INPUT_GAMEPAD && padInEveryMode) takeThePad();
}

bool VEXILStateModule::pointerOnTheHandsWidget(KtUICursor& hand) {
  const KtUICursor::Widget widget = hand.getCurrentWidget();
  auto* sprite = dynamic_cast<kite::KtSprite*>(widget.get());
  const auto& mouse = KtG::mouse;
  if (!sprite || !mouse) return false;
  const auto& cameras = sprite->get_cameras();
  const Ref<kite::KtCamera> camera = cameras && !cameras->empty() ? cameras->front() : KtG::camera;
  // A pooled point: this runs every frame the hand shows.
  const Ref<kite::math::KtPoint> at = mouse->getWorldPosition(camera);
  // A group (a check box and its label's button) is its box.
  const bool on = dynamic_cast<kite::addons::ui::KtUIGroup*>(sprite)
                      ? at->x >= sprite->x && at->x < sprite->x + widget->get_width() &&
                            at->y >= sprite->y && at->y < sprite->y + widget->get_height()
                      : sprite->overlapsPoint(at, true, camera);
  at->put();
  return on;
}

void VEXILStateModule::pointerHidesThePadsHand() {
  IVEXILState* s = owner();
  Ref<KtUICursor> hand = s ? s->get_cursor() : nullptr;
  if (!hand) return;
  if (_handHiddenByPointer && hand->visible) _handHiddenByPointer = false;
  const auto [x, y] = GameInput::pointerInWindow();
  if (x == lastMouseX && y == lastMouseY) return;
  noteWhereThePointerIs();
  handState->lastInputMoved = GameInput::LAST_INPUT_MOUSE;
  handState->pointerKeysMovedLast = false;
  handState->returns.clear();
  if (!hand->visible) return;
  hand->set_visible(false);
  _handHiddenByPointer = true;
}

void VEXILStateModule::takeThePad() {
  IVEXILState* s = owner();
  if (!s) return;
  handState->lastInputMoved = GameInput::LAST_INPUT_GAMEPAD;
  s->set_usingGamepad(true);
  Ref<KtGamepad> pad = KtG::gamepads ? KtG::gamepads->firstActive : nullptr;
  s->set_gamepad(pad);
  // The pad's bindings first; the menu actions then join them and show the hand.
  GameInput::initCursor(s->get_cursor(), pad, GameInput::LAST_INPUT_GAMEPAD);
  refreshGamepad(true);
  // The refresh gave the hand to the pad bare; without menu actions (the map's) nothing took
  // their place, so the bindings are made again.
  if (!aCursorDown) GameInput::setCursorKeys(s->get_cursor(), pad, true);
  const Ref<HotKeys>& keys = hotKeys();
  if (keys) keys->setMode(3);
  // With the keyboard's bindings in force, the pad's own walk and press the hand beside them.
  if (keys && keys->type != HotKeyType::Gamepad)
    if (Ref<HotKeys> pads = GameInput::padBindings())
      GameInput::bindPadToCursor(s->get_cursor(), pad, *pads);
  // With the keyboard chosen the menu actions leave the hand as it was: the pad's press shows it.
  if (Ref<KtUICursor> cursor = s->get_cursor(); cursor && !cursor->visible) {
    cursor->set_visible(true);
    if (cursor->location < 0 || !cursor->getCurrentWidget()) cursor->findVisibleLocation(0);
    cursor->set_location(cursor->location);
  }
}

void VEXILStateModule::takeTheKeys() {
  IVEXILState* s = owner();
  if (!s) return;
  handState->lastInputMoved = GameInput::LAST_INPUT_KEYBOARD;
  s->set_usingGamepad(false);
  GameInput::initCursor(s->get_cursor(), s->get_gamepad(), GameInput::LAST_INPUT_KEYBOARD);
  refreshGamepad(true);
  if (!aCursorDown) GameInput::setCursorKeys(s->get_cursor(), s->get_gamepad(), true);
  // The pointer has not been watched meanwhile: where it stands now is no move of the player's.
  noteWhereThePointerIs();
}

void VEXILStateModule::takeTheChosenDevice() {
  const Ref<OmniData>& omni = OmniData::OMNI;
  IVEXILState* s = owner();
  if (!s || destroyed || padInEveryMode || !omni || !omni->options ||
      !HandState::deviceChosen(*omni->options))
    return;
  if (HandState::keyboardChosen(*omni->options)) {
    if (s->get_usingGamepad()) takeTheKeys();
  } else if (!s->get_usingGamepad() && GameInput::getGamepad()) {
    takeThePad();
  }
}

void VEXILStateModule::forEachOpen(void (*act)(VEXILStateModule&)) {
  for (Ref<kite::KtState> open = KtG::get_state(); open; open = open->subState) {
    Ref<VEXILStateModule> each;
    if (auto popup = vellum::core::cast<VEXILPopUp>(open))
      each = popup->module;
    else if (auto screen = vellum::core::cast<VEXILState>(open))
      each = screen->module;
    if (each && !each->destroyed) act(*each);
  }
}

void VEXILStateModule::noteWhereThePointerIs() {
  const auto [x, y] = GameInput::pointerInWindow();
  lastMouseX = x;
  lastMouseY = y;
}

void VEXILStateModule::initRound() {
  IVEXILState* s = owner();
  if (!s || !VEXILState::roundPositions) return;
  if (Ref<kite::addons::ui::KtUI> ui = s->get__ui()) UU::roundThing(ui);
}

void VEXILStateModule::update(double e) {
  if (_padTapPending && VEXILState::virtualMouse) {
    _padTapPending = false;
    VEXILState::virtualMouse->click();
    if (destroyed) return;
  }
  if (!_opening) showBannersLater();
  if (destroyed) return;
  if (pendingSaveWrite)
    if (const auto written = vellum::core::BackgroundWriter::result(pendingSaveWrite)) {
      pendingSaveWrite = 0;
      // Told over the screen or dialog on top, as the save would have told it.
      const Ref<VEXILStateModule> top = VEXILStateModule::top();
      (top ? *top : *this).reportSave(*written);
      if (destroyed) return;
    }
  IVEXILState* s = owner();
  if (s && s == VEXILState::getLeafVEXILState()) {
    if (handState->handPressSteps > 0) --handState->handPressSteps;
    Ref<KtUICursor> finger = s->get_cursor();
    if (finger && finger->visible && finger->keysClick)
      for (const auto& binding : *finger->keysClick)
        if (binding && binding->justPressed()) {
          handState->handPressSteps = HandState::HAND_PRESS_STEPS;
          // The player's press on the hand's widget, as Return's: the hand comes back there.
          _fingerFirstUntilKey = false;
        }
  }
  // One that takes the pad in every mode, opened by the pad (its Start on the title, the map
  // menu's Options), takes it from its first step: the press that opened it was the pad's.
  if (_openedByThePad && s && padInEveryMode && !s->get_usingGamepad()) takeThePad();
  _openedByThePad = false;
  if (s && !s->get_usingGamepad()) {
    cursorCheck(e);
  } else if (s) {
    pointerHidesThePadsHand();
    // While no device was chosen, a key takes the keys back, on every screen open; a dialog
    // driven by the pad with the keys leading (the first start's language chooser) hands the
    // pad's press on.
    if (KtG::keys && KtG::keys->justPressed->get_ANY() &&
        GameInput::followPressedDevice(GameInput::LAST_INPUT_KEYBOARD) ==
            GameInput::LAST_INPUT_KEYBOARD)
      forEachOpen([](VEXILStateModule& each) { each.takeTheKeys(); });
    else if (GameInput::padPressed(GameInput::getGamepad()) &&
             GameInput::followPressedDevice(GameInput::LAST_INPUT_GAMEPAD) ==
                 GameInput::LAST_INPUT_GAMEPAD)
      forEachOpen([](VEXILStateModule& each) { each.takeThePad(); });
  }
  if (destroyed) return;
  if (_showFingerFirst) showFingerFirst();
  if (_showFingerWhereItStands) {
    _showFingerWhereItStands = false;
    if (Ref<KtUICursor> finger = s ? s->get_cursor() : nullptr; finger && !finger->visible) {
      listShownOnly(*finger);
      if (!landOnReturn(*finger) && (finger->location < 0 || !finger->getCurrentWidget()))
        finger->findVisibleLocation(0);
      finger->set_location(finger->location);
      noteFingerOn(*finger);
    }
  }
  // A screen built again in the place of one that went (the map back from the options or the
  // party screen) with the pad's hand shown from its opening: the hand goes back where it stood.
  if (_ownerIsScreen && !_returnLookedFor && s && s->get_usingGamepad()) {
    _returnLookedFor = true;
    if (Ref<KtUICursor> finger = s->get_cursor(); finger && finger->visible && hasReturn()) {
      listShownOnly(*finger);
      if (landOnReturn(*finger)) {
        finger->set_location(finger->location);
        noteFingerOn(*finger);
      }
    }
  }
  keepFingerReachable();
  Ref<KtUICursor> hand = s ? s->get_cursor() : nullptr;
  // Under a dialog that lets its screen run on (the bonus missions' panel over their list), the
  // keys and the one finger shown are the dialog's.
  const auto* state = dynamic_cast<const kite::KtState*>(s);
  if (state && state->subState) {
    if (hand && hand->active) {
      hand->active = false;
      _handStopped = true;
    }
    if (hand && hand->visible) hand->set_visible(false);
    GameClock::elapsed = e * GameClock::timeMult;
    if (_hasTimers && _localTimer) _localTimer->update(GameClock::elapsed);
    _opening = false;
    return;
  }
  if (fieldHasKeys) {
    const Ref<VirtualMouse>& mouse = VEXILState::virtualMouse;
    // The Return that chose the field pressed the pointer on it: its release is the field's
    // key now, so the pointer lets go here.
    if (!_typing && mouse) mouse->release(-1);
    _typing = true;
    // The hand reads its own keys in its update: it sits out the frame.
    if (hand && hand->active) {
      hand->active = false;
      _handStopped = true;
    }
    if (mouse) {
      mouse->set_moveX(0);
      mouse->set_moveY(0);
    }
  } else {
    _typing = false;
    if (_handStopped && hand) hand->active = true;
    _handStopped = false;
    // The caret's Left and Right are the field's: the hand sits them out.
    const bool caretKey =
        fieldTypes && hand && KtG::keys &&
        (KtG::keys->checkStatus(kite::input::keyboard::KtKey::LEFT, kite::input::KtInputState::JUST_PRESSED) ||
         KtG::keys->checkStatus(kite::input::keyboard::KtKey::RIGHT, kite::input::KtInputState::JUST_PRESSED));
    if (caretKey) hand->ignoreNextInput = true;
    // Before the cursor's own update reads the same press.
    if (!caretKey) showCursorByKeys();
    if (s && !_fingerShown)
      if (hand) _fingerShown = hand->visible;
    if (const Ref<HotKeys>& keys = hotKeys()) {
      // In the pad's mode the keys' hot keys hold beside the pad's.
      const Ref<HotKeys> beside =
          keys->type == HotKeyType::Gamepad ? GameInput::keyBindings() : nullptr;
      keys->checkKeys(fieldTypes ? &typedByField : nullptr, beside.get());
    }
    if (destroyed) return;
  }
  if (VEXILState::virtualMouse) VEXILState::virtualMouse->update(e);
  pointerFollowsFinger();
  // One cue at a time: while the finger shows, the pointer lights only the widget it shows.
  handState->pointerLights = !hand || !hand->visible || pointerOnTheHandsWidget(*hand);
  if (KtG::game) KtG::game->pointerLights = handState->pointerLights;
  // One hand at a time: the pointer's picture hides while the finger shows, and comes back
  // with the pointer's first move, which hides the finger (a picture hidden by others stays).
  if (const auto& mouse = KtG::mouse; mouse && hand) {
    if (hand->visible && mouse->visible) {
      mouse->set_visible(false);
      pointerHiddenForFinger = true;
    } else if (!hand->visible && pointerHiddenForFinger) {
      pointerHiddenForFinger = false;
      if (!mouse->visible) mouse->set_visible(true);
    }
  }
  GameClock::elapsed = e * GameClock::timeMult;
  if (_hasTimers && _localTimer) _localTimer->update(GameClock::elapsed);
  _opening = false;
}

void VEXILStateModule::timer(const std::string& id, double time,
                             const vellum::core::Callable<void()>& callback, bool unique) {
  if (!_localTimer) {
    _localTimer = make<LocalTimerModule>();
    _hasTimers = true;
  }
  _localTimer->timer(id, time, callback, unique);
}

void VEXILStateModule::destroy() {
  // Before anything goes: a screen or dialog built again in this one's place takes its finger.
  if (!destroyed) noteReturns();
  destroyed = true;
  if (magicButtonManager) {
    magicButtonManager->destroy();
    magicButtonManager = nullptr;
  }
  // Every module, a dialog's too, drops the banners: closing a dialog clears them at once.
  {
    while (!AchievementPopup::Queue.empty()) {
      Ref<AchievementPopup> last = AchievementPopup::Queue.back();
      AchievementPopup::Queue.pop_back();
      last->destroy();
    }
    if (AchievementPopup::ActivePopup) {
      Ref<AchievementPopup> active = AchievementPopup::ActivePopup;
      AchievementPopup::ActivePopup = nullptr;
      active->destroy();
    }
  }
  _bannersLater.clear();
  _rollingArray = nullptr;
  _rollingSpare = nullptr;
  if (_listening) {
    if (vellum::display::Stage* stage = KtG::get_stage()) {
      stage->removeEventListener(
          "enterFrame", vellum::events::Listener::bind(this, &VEXILStateModule::updateFPS));
    }
    _listening = false;
  }
  if (_localTimer) {
    _localTimer->destroy();
    _localTimer = nullptr;
  }
  if (_ownerIsScreen && SoundManager::GAME) SoundManager::GAME->killLoopingSFX();
  if (IVEXILState* s = owner()) {
    if (Ref<HintBucket> bucket = s->get_hintBucket()) {
      bucket->destroy();
      s->set_hintBucket(nullptr);
    }
  }
  aCursorUp = aCursorDown = aCursorLeft = aCursorRight = aCursorSelect = nullptr;
  // The pointer this dialog's finger and keys moved is no move of the player's to the screen
  // or dialog below, whose own finger takes it back along.
  if (Ref<VEXILStateModule> below = _moduleBelow.lock()) {
    below->noteWhereThePointerIs();
    below->_pointerOn.reset();
    // The hand coming back below is no move of it: the pointer stays where the player left it
    // (Escape, a click on Cancel), unless the hand's own press closed the dialog.
    below->_pointerStays = handState->handPressSteps <= 0;
    // A finger the dialog found hidden (a screen built again under it) shows when the dialog
    // has gone after a key or the pad, where it stands.
    if (_fingerBelow.expired() && (handState->lastInputMoved == GameInput::LAST_INPUT_KEYBOARD ||
                                   handState->lastInputMoved == GameInput::LAST_INPUT_GAMEPAD))
      below->_showFingerWhereItStands = true;
  }
  // The options going, what they chose is in force on the screens left open.
  if (const Ref<VEXILStateModule> below = _moduleBelow.lock();
      padInEveryMode && below && !below->padInEveryMode)
    forEachOpen([](VEXILStateModule& each) { each.takeTheChosenDevice(); });
  if (Ref<KtUICursor> finger = _fingerBelow.lock(); finger && finger->_widgets) {
    // Back on the widget that opened this dialog, wherever its lists put it now; else where it
    // stood.
    const KtUICursor::Widget opener = _opener.lock();
    if (!opener || !finger->jumpTo(opener)) finger->set_location(finger->location);
    if (const auto& mouse = KtG::mouse) {
      finger->lastMouseX = mouse->x;
      finger->lastMouseY = mouse->y;
    }
  }
  _fingerBelow.reset();
  _moduleBelow.reset();
  state = nullptr;
  _owner.reset();
}

void VEXILStateModule::trySaveGame() {
  uint64_t write = 0;
  const bool ok = Main::saveGame(true, true, &write);
  // A slot or settings file the save had to keep aside is told before how the save went.
  if (auto o = _owner.lock())
    if (auto* screen = dynamic_cast<kite::KtState*>(o.get())) Main::showFileNotices(*screen);
  // A slot still being written is told of once it is.
  if (ok && write) {
    pendingSaveWrite = write;
    return;
  }
  reportSave(ok);
}

Ref<VEXILStateModule> VEXILStateModule::top() {
  Ref<VEXILStateModule> module;
  for (Ref<kite::KtState> s = KtG::get_state(); s; s = s->subState) {
    if (auto popup = vellum::core::cast<VEXILPopUp>(s)) {
      if (popup->module) module = popup->module;
    } else if (auto screen = vellum::core::cast<VEXILState>(s)) {
      if (screen->module) module = screen->module;
    }
  }
  return module;
}

void VEXILStateModule::reportSave(bool ok) {
  if (ok && !Main::AUTOSAVE_FAIL) return;
  std::string title, body;
  if (ok) {
    Main::AUTOSAVE_FAIL = false;
    title = UU::sysTxt("$MISC_SAVE_FIXED_TITLE");
    body = UU::sysTxt("$MISC_SAVE_FIXED_TEXT");
  } else {
    Main::AUTOSAVE_FAIL = true;
    title = UU::sysTxt("$MISC_SAVE_ERROR_TITLE");
    body = UU::sysTxt("$MISC_SAVE_ERROR_TEXT");
  }
  auto ownerObject = _owner.lock();
  if (!ownerObject) return;
  const Ref<kite::math::KtPoint> offset = IScreenMaker::get().popupOffset(ownerObject.get());
  // One affirming button over a half-dark backdrop, answering with an empty event name; the
  // dialog closes itself when pressed and nobody waits for its answer.
  auto dialog = make<Popup_Confirmation>(
      title, body, std::string(), Popup_Confirmation::Button{UU::sysTxt("$MISC_OKAY"), "ok"},
      std::nullopt, std::nullopt, 0.5, offset);
  if (auto* screen = dynamic_cast<kite::KtState*>(ownerObject.get())) screen->openSubState(dialog);
}

void VEXILStateModule::showAchievementPopup(const Ref<vellum::core::Object>& achievement) {
  if (!achievement) return;
  if (!vellum::core::Reflect::hasField(*achievement, "achieved") ||
      !vellum::core::Reflect::getField(*achievement, "achieved").as<bool>()) {
    return;
  }
  if (_opening) {
    _bannersLater.push_back(achievement);
    return;
  }
  IVEXILState* s = owner();
  if (!s) return;
  auto banner = make<AchievementPopup>(
      achievement,
      AchievementPopup::Completion::bind(this, &VEXILStateModule::onAchievementPopupFinish));
  if (const auto corner = s->bannerCorner()) banner->restAt(corner->first, corner->second);
  s->add(banner);
  AchievementPopup::Queue.push_back(banner);
  AchievementPopup::processNext();
}

void VEXILStateModule::onAchievementPopupFinish(const Ref<AchievementPopup>& banner) {
  Ref<AchievementPopup> held = banner;
  if (IVEXILState* s = owner()) s->remove(held, true);
  held->destroy();
  if (AchievementPopup::ActivePopup == held) AchievementPopup::ActivePopup = nullptr;
  AchievementPopup::processNext();
}

void VEXILStateModule::listenForFPS() {
  if (_listening) return;
  if (vellum::display::Stage* stage = KtG::get_stage()) {
    stage->addEventListener("enterFrame",
                            vellum::events::Listener::bind(this, &VEXILStateModule::updateFPS),
                            false, 0, true);
    _listening = true;
  }
}

void VEXILStateModule::makeFPSCounter(const Ref<kite::util::KtTimer>&) {
  if (destroyed) return;
  listenForFPS();
  int32_t now = KtG::game ? KtG::game->ticks : 0;
  _itvTime = now;
  _initTime = now;
  _frameCount = 0;
  _totalCount = 0;
  _rollingArray = _rollingSpare ? std::move(_rollingSpare) : std::make_shared<std::vector<int32_t>>();
  _rollingSpare = nullptr;
  _rollingArray->reserve(ROLLING_FRAMES);
  _rollingStart = 0;
}

int32_t VEXILStateModule::currentFps() {
  double interval = intervalTime();
  if (interval <= 0) return 0;
  return vellum::core::Num::toInt(_frameCount / interval);
}

double VEXILStateModule::intervalTime() {
  return (_currentTime - _itvTime) / 1000.0;
}

int32_t VEXILStateModule::rollingAverageFps() {
  double seconds = _rollingTime / 1000.0;
  if (seconds <= 0) return 0;
  return vellum::core::Num::roundInt(_rollingCount / seconds);
}

int32_t VEXILStateModule::averageFps() {
  double seconds = runningTime();
  if (seconds <= 0) return 0;
  return vellum::core::Num::roundInt(_totalCount / seconds);
}

double VEXILStateModule::runningTime() {
  return (_currentTime - _initTime) / 1000.0;
}

void VEXILStateModule::showBannersLater() {
  _opening = false;
  if (destroyed || _bannersLater.empty()) return;
  auto later = std::move(_bannersLater);
  _bannersLater.clear();
  for (const auto& achievement : later) {
    showAchievementPopup(achievement);
    if (destroyed) return;
  }
}

void VEXILStateModule::updateFPS(vellum::events::Event&) {
  // Each frame after the opening one, whatever holds the screen's updates (a cover, a dialog).
  showBannersLater();
  if (destroyed || !_rollingArray) return;
  int32_t t = KtG::game ? KtG::game->ticks : 0;
  _currentTime = t;
  int32_t d = t - _lastTime;
  if (d > FRAME_CAP) d = FRAME_CAP;
  _lastTime = t;
  _updateTimer += d;
  ++_frameCount;
  ++_totalCount;
  _rollingTime += d;
  ++_rollingCount;
  std::vector<int32_t>& ring = *_rollingArray;
  if (_rollingLength >= ROLLING_FRAMES) {
    // The window is full: the oldest slot leaves and takes the new duration.
    int32_t oldest = ring.empty() ? 0 : ring[static_cast<size_t>(_rollingStart)];
    _rollingTime -= oldest;
    --_rollingCount;
    if (ring.empty()) {
      ring.push_back(d);
    } else {
      ring[static_cast<size_t>(_rollingStart)] = d;
      _rollingStart = (_rollingStart + 1) % static_cast<int32_t>(ring.size());
    }
  } else {
    ++_rollingLength;
    ring.push_back(d);
  }
  if (_updateTimer > REFRESH_MS) {
    _frameCount = 0;
    _itvTime = _currentTime;
    _updateTimer -= REFRESH_MS;
  }
}

Ref<KtGamepad> VEXILStateModule::getGamepadFromInputID(int32_t id) {
  const auto& manager = KtG::gamepads;
  if (!manager) return nullptr;
  if (id == -2) return manager->getFirstActiveGamepad();
  if (!manager->_gamepads) return nullptr;
  const auto& slots = *manager->_gamepads;
  if (id == -1) {
    for (const Ref<KtGamepad>& pad : slots) {
      if (pad) return pad;
    }
    return nullptr;
  }
  if (id >= 0 && static_cast<size_t>(id) < slots.size()) return slots[static_cast<size_t>(id)];
  return nullptr;
}

}  // namespace com::corvanta::vexil
