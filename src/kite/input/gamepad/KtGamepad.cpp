/*
 * Turns the raw controls of one device into button states and stick values. Each update copies the
 * control values into the button array, converts stick movement into direction presses, and only
 * then advances the buttons. Button queries read that array: those given input ids translate them
 * through the mapping first, the raw ones index it directly. Axis queries bypass the array and
 * read the device itself, then apply flip and dead zone. Translation and stick lookups need a
 * mapping, so init has to run first; after destroy there are no buttons, and button queries answer
 * false or -1.
 */
#include "kite/input/gamepad/KtGamepad.h"

#include <cmath>

#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/gamepad/mappings/LogitechMapping.h"
#include "kite/input/gamepad/mappings/MFiMapping.h"
#include "kite/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "kite/input/gamepad/mappings/OUYAMapping.h"
#include "kite/input/gamepad/mappings/PS4Mapping.h"
#include "kite/input/gamepad/mappings/PSVitaMapping.h"
#include "kite/input/gamepad/mappings/WiiRemoteMapping.h"
#include "kite/input/gamepad/mappings/XInputMapping.h"
#include "kite/math/KtVector.h"
#include "kite/util/KtStringUtil.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Reflect.h"

// The dead zone is registered through its getter and setter, so access by name also sees the
// manager's global value, which a plain field on _deadZone would miss.
VELLUM_DEFINE_CLASS(kite::input::gamepad::KtGamepad, "kite.input.gamepad.KtGamepad",
                    vellum::core::Object) {
  c.field("id", &KtGamepad::id)
      .field("connected", &KtGamepad::connected)
      .field("mapping", &KtGamepad::mapping)
      .field("pressed", &KtGamepad::pressed)
      .field("justPressed", &KtGamepad::justPressed)
      .field("justReleased", &KtGamepad::justReleased)
      .field("analog", &KtGamepad::analog)
      .field("motion", &KtGamepad::motion)
      .field("pointer", &KtGamepad::pointer)
      .accessor("deadZone", &KtGamepad::get_deadZone, &KtGamepad::set_deadZone)
      .method("checkStatusRaw", &KtGamepad::checkStatusRaw)
      .method("getAxisRaw", &KtGamepad::getAxisRaw)
      .method("getAxis", &KtGamepad::getAxis)
      .method("anyInput", &KtGamepad::anyInput);
}

namespace kite::input::gamepad {

using vellum::core::make;
using vellum::core::Ref;

namespace {

// A fresh press counts as held too, so a button is already held in the step in which it goes down.
bool isHeld(KtInputState s) {
  return s == KtInputState::PRESSED || s == KtInputState::JUST_PRESSED;
}
bool isJustPressed(KtInputState s) {
  return s == KtInputState::JUST_PRESSED;
}
bool isJustReleased(KtInputState s) {
  return s == KtInputState::JUST_RELEASED;
}

// The tables whose raw numbering is the platform's standard layout.
bool readsStandardLayout(KtGamepadModel model) {
  return model == KtGamepadModel::XINPUT || model == KtGamepadModel::MFI ||
         model == KtGamepadModel::PS4;
}

}  // namespace

void KtGamepad::init(int32_t ID, KtGamepadManager* manager_, std::optional<KtGamepadModel> model_,
                     std::optional<KtGamepadAttachment>) {
  buttons = make<ButtonArray>();
  _deadZone = 0.15;
  deadZoneMode = KtGamepadDeadZoneMode::INDEPENDENT_AXES;
  connected = true;
  id = ID;
  manager = manager_;
  pressed = make<lists::KtGamepadButtonList>(KtInputState::PRESSED, this);
  justPressed = make<lists::KtGamepadButtonList>(KtInputState::JUST_PRESSED, this);
  justReleased = make<lists::KtGamepadButtonList>(KtInputState::JUST_RELEASED, this);
  analog = make<lists::KtGamepadAnalogList>(this);
  motion = make<lists::KtGamepadMotionValueList>(this);
  pointer = make<lists::KtGamepadPointerValueList>(this);
  // The first mapping is built without an attachment: the argument is not kept.
  KtGamepadModel chosen = model_.value_or(KtGamepadModel::XINPUT);
  set_model(chosen);
  detectedModel = chosen;
}

// The order matters: the old device's layout is read before _device is replaced, and _device is
// replaced before set_model, because createMappingForModel looks at the stored device. A missing
// device counts as non-standard. Swapping one standard device for another keeps the current
// mapping object.
void KtGamepad::bindDevice(const Ref<vellum::ui::GameInputDevice>& device_) {
  auto before = _device.lock();
  bool wasStandard = before && before->get_standardLayout();
  _device = device_;
  bool isStandard = device_ && device_->get_standardLayout();
  if (wasStandard != isStandard) set_model(model);
}

Ref<KtGamepadButton> KtGamepad::getButton(int32_t rawID) {
  if (rawID < 0 || rawID > MAX_RAW_ID || !buttons) return nullptr;
  auto& list = *buttons;
  auto index = static_cast<size_t>(rawID);
  // Raw id 5 on an empty array grows it to six slots, of which only slot 5 gets a button. Slots 0
  // to 4 stay empty, so each walk over the array has to test for null.
  if (index >= list.size()) list.resize(index + 1);
  if (!list[index]) list[index] = make<KtGamepadButton>(rawID);
  return list[index];
}

double KtGamepad::applyAxisFlip(double axisValue, int32_t axisID) {
  return mapping->isAxisFlipped(axisID) ? -axisValue : axisValue;
}

void KtGamepad::update() {
  auto device = _device.lock();
  if (!device || !buttons) return;
  // A device reporting 300 controls is read only up to raw id 255, the last one getButton accepts,
  // so the button below is not null.
  int32_t n = std::min(device->get_numControls(), MAX_RAW_ID + 1);
  for (int32_t i = 0; i < n; ++i) {
    auto control = device->getControlAt(i);
    auto button = getButton(i);
    double value = control ? control->get_value() : 0.0;
    // Has to come before the assignment below: button->value still holds the previous step's
    // reading, and handleAxisMove needs both readings to see a threshold crossing.
    if (isAxisForAnalogStick(i)) handleAxisMove(i, value, button->value);
    button->value = value;
    double d = get_deadZone();
    // The raw, unflipped size decides. A value exactly on the dead zone does neither, so the
    // button keeps the state it had.
    if (std::abs(value) < d)
      button->release();
    else if (std::abs(value) > d)
      button->press();
  }
  // Held while the buttons advance: an update may not drop the array under us.
  Ref<ButtonArray> held = buttons;
  for (size_t i = 0; i < held->size(); ++i)
    if (auto& button = (*held)[i]) button->update();
}

void KtGamepad::reset() {
  if (!buttons) return;
  for (auto& button : *buttons)
    if (button) button->reset();
}

// Dropping the array is what turns later updates, resets and button queries into no-ops. The
// mapping stays, so ids can still be translated.
void KtGamepad::destroy() {
  connected = false;
  buttons = nullptr;
  manager = nullptr;
}

// Lookup for the queries: unlike getButton it never creates a button, so asking about an untouched
// id leaves the array as it is. The pointer is borrowed from the array.
KtGamepadButton* KtGamepad::buttonAt(int32_t rawID) const {
  if (rawID < 0 || !buttons || static_cast<size_t>(rawID) >= buttons->size()) return nullptr;
  return (*buttons)[static_cast<size_t>(rawID)].get();
}

// The match is exact, so a button that is JUST_PRESSED does not satisfy a check for PRESSED,
// although anyPressed would count it.
bool KtGamepad::checkStatus(int32_t id_, KtInputState status) {
  return checkStatusRaw(mapping->getRawID(id_), status);
}

bool KtGamepad::checkStatusRaw(int32_t rawID, KtInputState status) {
  auto* button = buttonAt(rawID);
  return button && button->current == status;
}

// PRESSED is widened to include JUST_PRESSED, while the other states must match exactly. With
// translate the ids go through the mapping; ids without a button are skipped, and an empty list
// gives false.
bool KtGamepad::anyWithState(const std::vector<int32_t>& ids, bool translate, KtInputState state) {
  for (int32_t i : ids) {
    auto* button = buttonAt(translate ? mapping->getRawID(i) : i);
    if (!button) continue;
    if (state == KtInputState::PRESSED ? isHeld(button->current) : button->current == state)
      return true;
  }
  return false;
}

bool KtGamepad::anyPressed(const std::vector<int32_t>& ids) {
  return anyWithState(ids, true, KtInputState::PRESSED);
}
bool KtGamepad::anyPressedRaw(const std::vector<int32_t>& rawIDs) {
  return anyWithState(rawIDs, false, KtInputState::PRESSED);
}
bool KtGamepad::anyJustPressed(const std::vector<int32_t>& ids) {
  return anyWithState(ids, true, KtInputState::JUST_PRESSED);
}
bool KtGamepad::anyJustPressedRaw(const std::vector<int32_t>& rawIDs) {
  return anyWithState(rawIDs, false, KtInputState::JUST_PRESSED);
}
bool KtGamepad::anyJustReleased(const std::vector<int32_t>& ids) {
  return anyWithState(ids, true, KtInputState::JUST_RELEASED);
}
bool KtGamepad::anyJustReleasedRaw(const std::vector<int32_t>& rawIDs) {
  return anyWithState(rawIDs, false, KtInputState::JUST_RELEASED);
}

int32_t KtGamepad::firstWithState(bool (*test)(KtInputState)) {
  if (!buttons) return -1;
  for (const auto& button : *buttons)
    if (button && test(button->current)) return button->ID;
  return -1;
}

// When nothing is held, the mapping is handed -1 to translate; the same goes for the two other
// translated lookups below.
int32_t KtGamepad::firstPressedID() {
  return mapping->getID(firstPressedRawID());
}
int32_t KtGamepad::firstPressedRawID() {
  return firstWithState(isHeld);
}
int32_t KtGamepad::firstJustPressedID() {
  return mapping->getID(firstJustPressedRawID());
}
int32_t KtGamepad::firstJustPressedRawID() {
  return firstWithState(isJustPressed);
}
int32_t KtGamepad::firstJustReleasedID() {
  return mapping->getID(firstJustReleasedRawID());
}
int32_t KtGamepad::firstJustReleasedRawID() {
  return firstWithState(isJustReleased);
}

double KtGamepad::getAxis(int32_t id_) {
  return getAxisRaw(mapping->getRawID(id_));
}

// The comparison is strict and the result is not rescaled: with a dead zone of 0.15, a value of
// 0.15 gives 0 and 0.2 stays 0.2.
double KtGamepad::getAxisRaw(int32_t rawID) {
  double v = getAxisValue(rawID);
  return get_deadZone() < std::abs(v) ? v : 0.0;
}

bool KtGamepad::isAxisForAnalogStick(int32_t axisID) {
  const auto& l = mapping->leftStick;
  const auto& r = mapping->rightStick;
  return (l && (axisID == l->x || axisID == l->y)) || (r && (axisID == r->x || axisID == r->y));
}

Ref<KtGamepadAnalogStick> KtGamepad::getAnalogStickByAxis(int32_t axisID) {
  const auto& l = mapping->leftStick;
  if (l && (axisID == l->x || axisID == l->y)) return l;
  const auto& r = mapping->rightStick;
  if (r && (axisID == r->x || axisID == r->y)) return r;
  return nullptr;
}

double KtGamepad::getXAxis(int32_t id_) {
  return getAnalogXAxisValue(mapping->getAnalogStick(id_));
}
double KtGamepad::getXAxisRaw(const Ref<KtGamepadAnalogStick>& stick) {
  return getAnalogXAxisValue(stick);
}
double KtGamepad::getYAxis(int32_t id_) {
  return getAnalogYAxisValue(mapping->getAnalogStick(id_));
}
double KtGamepad::getYAxisRaw(const Ref<KtGamepadAnalogStick>& stick) {
  return getAnalogYAxisValue(stick);
}

bool KtGamepad::anyButton(KtInputState state) {
  if (!buttons) return false;
  for (const auto& button : *buttons)
    if (button && button->hasState(state)) return true;
  return false;
}

bool KtGamepad::anyInput() {
  return anyButton();
}

// A negative id, a missing or disabled device and an id past the last control read as 0. Only
// stick axes are flipped, so a trigger keeps its sign.
double KtGamepad::getAxisValue(int32_t rawID) {
  if (rawID < 0) return 0;
  double v = 0;
  auto device = _device.lock();
  if (device && device->get_enabled() && rawID < device->get_numControls())
    if (auto control = device->getControlAt(rawID)) v = control->get_value();
  if (isAxisForAnalogStick(rawID)) v = applyAxisFlip(v, rawID);
  return v;
}

double KtGamepad::getAnalogXAxisValue(const Ref<KtGamepadAnalogStick>& stick) {
  if (!stick) return 0;
  return deadZoneMode == KtGamepadDeadZoneMode::CIRCULAR
             ? getAnalogAxisValueCircular(stick, stick->x)
             : getAnalogAxisValueIndependant(stick->x);
}

double KtGamepad::getAnalogYAxisValue(const Ref<KtGamepadAnalogStick>& stick) {
  if (!stick) return 0;
  return deadZoneMode == KtGamepadDeadZoneMode::CIRCULAR
             ? getAnalogAxisValueCircular(stick, stick->y)
             : getAnalogAxisValueIndependant(stick->y);
}

double KtGamepad::getAnalogAxisValueCircular(const Ref<KtGamepadAnalogStick>& stick,
                                             int32_t axisID) {
  if (!stick) return 0;
  auto v = kite::math::KtVector::get(getAxisValue(stick->x), getAxisValue(stick->y));
  double m = v->get_length();
  // The length is taken before this call because put hands the vector back for reuse.
  v->put();
  return m > get_deadZone() ? getAxisValue(axisID) : 0.0;
}

double KtGamepad::getAnalogAxisValueIndependant(int32_t axisID) {
  return getAxisRaw(axisID);
}

// Both readings are flipped alike, so a crossing is judged in the mapping's orientation. The two
// calls cover the two directions of the axis, since one step can leave one side and enter the
// other.
void KtGamepad::handleAxisMove(int32_t axis, double value, double oldValue) {
  value = applyAxisFlip(value, axis);
  oldValue = applyAxisFlip(oldValue, axis);
  auto stick = getAnalogStickByAxis(axis);
  if (!stick || stick->mode == KtAnalogToDigitalMode::ONLY_ANALOG) return;
  handleAxisMoveSub(stick, axis, value, oldValue, 1.0);
  handleAxisMoveSub(stick, axis, value, oldValue, -1.0);
}

// Multiplying by sign lets one threshold test serve both directions; after the flip, negative
// means left or up and positive means right or down.
void KtGamepad::handleAxisMoveSub(const Ref<KtGamepadAnalogStick>& stick, int32_t axis,
                                  double value, double oldValue, double sign) {
  int32_t direction = -1;
  if (axis == stick->x)
    direction = sign < 0 ? stick->rawLeft : stick->rawRight;
  else if (axis == stick->y)
    direction = sign < 0 ? stick->rawUp : stick->rawDown;
  double t = stick->digitalThreshold;
  value *= sign;
  oldValue *= sign;
  // Only a crossing acts, not a stick that stays tilted. With a threshold of 0.5, x going from 0.8
  // to -0.7 releases right in the call with sign 1, then presses left in the call with sign -1,
  // where the readings become -0.8 and 0.7.
  if (value > t && oldValue <= t) {
    if (auto button = getButton(direction)) button->press();
  } else if (value <= t && oldValue > t) {
    if (auto button = getButton(direction)) button->release();
  }
}

// Builds a mapping without storing it; set_model does that. The device may overrule the model, so
// the result depends on what is bound at the time of the call.
Ref<mappings::KtGamepadMapping> KtGamepad::createMappingForModel(KtGamepadModel value) {
  using namespace mappings;
  auto device = _device.lock();
  if (device && device->get_standardLayout() && !readsStandardLayout(value))
    return make<XInputMapping>(attachment);
  switch (value) {
    case KtGamepadModel::LOGITECH:
      return make<LogitechMapping>(attachment);
    case KtGamepadModel::OUYA:
      return make<OUYAMapping>(attachment);
    case KtGamepadModel::PS4:
      return make<PS4Mapping>(attachment);
    case KtGamepadModel::PSVITA:
      return make<PSVitaMapping>(attachment);
    case KtGamepadModel::MAYFLASH_WII_REMOTE:
      return make<MayflashWiiRemoteMapping>(attachment);
    case KtGamepadModel::WII_REMOTE:
      return make<WiiRemoteMapping>(attachment);
    case KtGamepadModel::MFI:
      return make<MFiMapping>(attachment);
    case KtGamepadModel::XINPUT:
    case KtGamepadModel::UNKNOWN:
      break;
  }
  // Reached for XINPUT and UNKNOWN, which share this default table.
  return make<XInputMapping>(attachment);
}

std::optional<std::string> KtGamepad::get_name() {
  auto device = _device.lock();
  if (!device) return std::nullopt;
  return device->get_name();
}

// Replaces the mapping object, so changes made directly to the old one are lost, while the stored
// attachment is passed on to the new one. detectedModel is left alone.
KtGamepadModel KtGamepad::set_model(KtGamepadModel value) {
  model = value;
  mapping = createMappingForModel(value);
  return value;
}

// Kept here as well as in the mapping, so that a mapping built later starts with it.
KtGamepadAttachment KtGamepad::set_attachment(KtGamepadAttachment value) {
  attachment = value;
  mapping->set_attachment(value);
  return value;
}

// The manager's global dead zone, when set, wins over the gamepad's own. Code here should call
// this instead of reading _deadZone.
double KtGamepad::get_deadZone() {
  if (manager && manager->globalDeadZone) return *manager->globalDeadZone;
  return _deadZone;
}

// Stores only the gamepad's own value, which has no effect while a global one is set. The argument
// is returned, not the dead zone in force.
double KtGamepad::set_deadZone(double value) {
  _deadZone = value;
  return value;
}

std::string KtGamepad::toString() {
  using kite::util::LabelValuePair;
  return kite::util::KtStringUtil::getDebugString(
      {LabelValuePair::weak("id", id),
       LabelValuePair::weak("model", vellum::core::Enum<KtGamepadModel>::toString(model)),
       LabelValuePair::weak("deadZone", get_deadZone())});
}

}  // namespace kite::input::gamepad
