/*
 * Stores a tracker's class, variable names and extension classes, and turns the two lists into
 * debug text. The registered constructor converts dynamic arguments into the typed lists that init
 * moves into place. An absent list and an empty one stay distinct all the way from the arguments
 * to the text.
 */
#include "kite/system/debug/watch/TrackerProfile.h"

#include "kite/util/KtStringUtil.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Reflect.h"

namespace kite::system::debug::watch {

using kite::util::LabelValuePair;
using vellum::core::Dynamic;
using vellum::core::DynamicArray;
using vellum::core::make;

namespace {

// Turns an optional list into a dynamic value, with text converting each item. An absent list
// becomes null, an empty one an empty array.
template <typename T, typename F>
Dynamic listValue(const std::optional<std::vector<T>>& list, F text) {
  if (!list) return Dynamic();
  auto out = Dynamic::array();
  for (const T& item : *list) out->push_back(text(item));
  return out;
}

}  // namespace

void TrackerProfile::init(const vellum::core::ClassInfo* objectClass_, Names variables_,
                          Classes extensions_) {
  objectClass = objectClass_;
  variables = std::move(variables_);
  extensions = std::move(extensions_);
}

std::string TrackerProfile::toString() {
  auto names = listValue(variables, [](const std::string& name) { return Dynamic(name); });
  // A class reference reads as its registered name, the system's text of a class.
  auto classes = listValue(extensions, [](const vellum::core::ClassInfo* cls) {
    return cls ? Dynamic(cls->name()) : Dynamic();
  });
  return kite::util::KtStringUtil::getDebugString(
      {LabelValuePair::weak("variables", names), LabelValuePair::weak("extensions", classes)});
}

}  // namespace kite::system::debug::watch

VELLUM_DEFINE_CLASS(kite::system::debug::watch::TrackerProfile,
                    "kite.system.debug.watch.TrackerProfile", vellum::core::Object) {
  using kite::system::debug::watch::TrackerProfile;
  c.method("toString", &TrackerProfile::toString);
  c.constructor([](const vellum::core::DynamicArray& args) {
    // An argument left out and one passed as null count the same, so a later argument can be given
    // while an earlier one is skipped with null.
    auto given = [&](size_t i) { return i < args.size() && !args[i].isNull(); };
    // A value that does not unbox to a class reference gives nullptr here, just as an absent one
    // does.
    const vellum::core::ClassInfo* cls =
        given(0) ? vellum::core::unbox<const vellum::core::ClassInfo*>(args[0]).value_or(nullptr)
                 : nullptr;
    auto strings = [&](size_t i) -> TrackerProfile::Names {
      if (!given(i)) return std::nullopt;
      std::vector<std::string> out;
      for (const auto& v : *args[i].asArray()) out.push_back(v.asString());
      return out;
    };
    TrackerProfile::Classes classes;
    // emplace makes the list exist even when the array is empty. An entry that holds no class
    // stays in its place as nullptr, which toString writes as a null value.
    if (given(2)) {
      classes.emplace();
      for (const auto& v : *args[2].asArray())
        classes->push_back(
            vellum::core::unbox<const vellum::core::ClassInfo*>(v).value_or(nullptr));
    }
    return vellum::core::make<TrackerProfile>(cls, strings(1), classes);
  });
}
