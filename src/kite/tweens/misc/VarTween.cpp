/*
 * Moves named numeric properties of a reflected object from their current values to given end
 * values. The setup calls merely store the target, the end values and the duration, then start the
 * run. Names and start values are checked later, by the first update past the delay, which builds
 * one entry per property; from then on updates take the base step and write through those entries.
 */
#include "kite/tweens/misc/VarTween.h"

#include <cmath>
#include <limits>

#include "kite/KtObject.h"
#include "vellum/core/Error.h"

namespace kite::tweens::misc {

using vellum::core::Dynamic;
using vellum::core::Error;
using vellum::core::Object;
using vellum::core::Ref;
using vellum::core::Reflect;

namespace {

// Numbers only: text, records and booleans are not numeric.
double numberOf(const Dynamic& value) {
  if (value.isNumber()) return value.asFloat();
  // NaN marks a value that is not numeric; initializeVars tests start values for it.
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

void VarTween::init(const Ref<TweenOptions>& options) {
  // Update reads start values only while this list is empty, so a reused tween must begin without
  // old entries.
  _propertyInfos.clear();
  KtTween::init(options);
}

Ref<VarTween> VarTween::tween(const Ref<Object>& object, const Values& properties,
                              double duration_) {
  _object = object;
  _engineObject = dynamic_cast<const kite::KtObject*>(object.get());
  _list = properties;
  _record = nullptr;
  _isList = true;
  duration = duration_;
  start();
  return self<VarTween>();
}

Ref<VarTween> VarTween::tween(const Ref<Object>& object, const Dynamic& properties,
                              double duration_) {
  _object = object;
  // Null when the target is not an engine object; update then skips the destroyed check.
  _engineObject = dynamic_cast<const kite::KtObject*>(object.get());
  _list.clear();
  _record = properties;
  _isList = false;
  duration = duration_;
  start();
  return self<VarTween>();
}

void VarTween::update(double elapsed) {
  const double delay = executions > 0 ? loopDelay : startDelay;
  // A destroyed tween has nothing left to read or write.
  if (_secondsSinceStart < delay || _destroyed) {
    KtTween::update(elapsed);
    return;
  }
  // Done before the base step, whose callbacks could otherwise change the properties before their
  // start values are read.
  if (_propertyInfos.empty()) initializeVars();
  KtTween::update(elapsed);
  // The callbacks may have destroyed the tween or the target.
  if (_destroyed) return;
  Ref<Object> target = _object.lock();
  if (!target) return;
  // A setter may destroy the object, so its state is read before each write.
  for (const auto& p : _propertyInfos) {
    if (_engineObject && isDestroyedTarget(_engineObject)) return;
    p.member->setProperty(*target, Dynamic(p.startValue + p.range * scale));
  }
}

void VarTween::destroy() {
  KtTween::destroy();
  _object.reset();
  _engineObject = nullptr;
  _list.clear();
  _record = nullptr;
  _isList = false;
}

void VarTween::initializeVars() {
  const bool isMap = _record.kind() == Dynamic::Kind::Map;
  const bool isObject = _record.kind() == Dynamic::Kind::Object;
  if (!_isList && !isMap && !isObject)
    throw Error("Unsupported properties container - use an object containing key/value pairs.");
  std::vector<std::string> names;
  if (_isList) {
    for (const auto& entry : _list) names.push_back(entry.first);
  } else if (isMap) {
    names = _record.asMap()->keys();
  } else {
    names = Reflect::fields(*_record.asObject());
  }
  Ref<Object> target = _object.lock();
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    // A target that is gone and a property that reads as null end in the same error.
    if (!target || Reflect::getProperty(*target, name).isNull())
      throw Error("The Object does not have the property \"" + name + "\"");
    const double startValue = numberOf(Reflect::getProperty(*target, name));
    if (std::isnan(startValue)) throw Error("The property \"" + name + "\" is not numeric.");
    double endValue;
    if (_isList)
      endValue = _list[i].second;
    else if (isMap)
      endValue = numberOf(_record.asMap()->get(name));
    else
      endValue = numberOf(Reflect::getProperty(*_record.asObject(), name));
    // The signed range is kept instead of the end value: 20 to 5 stores -15, so at scale 0.2
    // update writes 17.
    _propertyInfos.push_back(
        {name, startValue, endValue - startValue, target->getClass().findMember(name)});
  }
}

}  // namespace kite::tweens::misc

VELLUM_DEFINE_CLASS(kite::tweens::misc::VarTween, "kite.tweens.misc.VarTween",
                    kite::tweens::KtTween) {}
