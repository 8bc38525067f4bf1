#pragma once

#include <string>
#include <vector>

#include "kite/tweens/KtTween.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Reflect.h"

namespace kite::tweens::misc {

// Tweens named numeric properties of an object to end values, written through the
// properties' setters by reflection. The start values are read in the first update that
// begins past the delay; every later run goes between the same two values.
//
// The end values are an ordered name/value list (entries follow the list's order) or a
// Dynamic record: a map (its insertion order) or an object (its reflected fields, base
// class first). Anything else fails at the first update past the delay.
class VarTween : public KtTween {
  VELLUM_CLASS(VarTween)
 public:
  struct TweenedProperty {
    std::string name;
    double startValue = 0;
    double range = 0;
    // Resolved once: no lookup by name on every step.
    const vellum::core::ClassInfo::Member* member = nullptr;
  };

  void init(const vellum::core::Ref<TweenOptions>& options = nullptr);

  // Stores the target (not owned), the end values and the duration, then starts.
  vellum::core::Ref<VarTween> tween(const vellum::core::Ref<vellum::core::Object>& object,
                                    const Values& properties, double duration);
  vellum::core::Ref<VarTween> tween(const vellum::core::Ref<vellum::core::Object>& object,
                                    const vellum::core::Dynamic& properties, double duration);
  void update(double elapsed) override;
  // Drops the target and the end values; the entries stay.
  void destroy() override;
  virtual void initializeVars();

  const std::vector<TweenedProperty>& get_propertyInfos() const { return _propertyInfos; }

 protected:
  vellum::core::WeakRef<vellum::core::Object> _object;
  // The target as an engine object (cast once), used only while _object is alive.
  const kite::KtObject* _engineObject = nullptr;
  Values _list;
  vellum::core::Dynamic _record;
  bool _isList = false;
  std::vector<TweenedProperty> _propertyInfos;
};

}  // namespace kite::tweens::misc
