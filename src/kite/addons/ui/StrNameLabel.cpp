/*
 * Builds, copies, prints and orders name and label pairs. Both comparators hand their texts to one
 * byte-wise comparison, and the registration at the end makes the two fields reachable by name.
 */
#include "kite/addons/ui/StrNameLabel.h"

#include "kite/util/KtStringUtil.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::ui {

using vellum::core::Ref;

void StrNameLabel::init(std::optional<std::string> name_, std::optional<std::string> label_) {
  name = std::move(name_).value_or(std::string());
  label = std::move(label_).value_or(std::string());
}

Ref<StrNameLabel> StrNameLabel::copy() {
  return vellum::core::make<StrNameLabel>(name, label);
}

std::string StrNameLabel::toString() {
  using kite::util::LabelValuePair;
  return kite::util::KtStringUtil::getDebugString(
      {LabelValuePair::weak("name", name), LabelValuePair::weak("label", label)});
}

int StrNameLabel::compareText(const std::optional<std::string>& a,
                              const std::optional<std::string>& b) {
  // Two missing texts tie and a lone missing one sorts first: none against "a" gives -1, and "a"
  // against none gives 1.
  if (!a || !b) return !a && !b ? 0 : !a ? -1 : 1;
  // char_traits<char> compares as unsigned char, whatever the signedness of char.
  const int c = a->compare(*b);
  // compare promises no more than a sign, so its result is narrowed to -1, 0 or 1.
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int StrNameLabel::sortByLabel(const Ref<StrNameLabel>& a, const Ref<StrNameLabel>& b) {
  return compareText(a->label, b->label);
}

int StrNameLabel::sortByName(const Ref<StrNameLabel>& a, const Ref<StrNameLabel>& b) {
  return compareText(a->name, b->name);
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::StrNameLabel, "kite.addons.ui.StrNameLabel",
                    vellum::core::Object) {
  c.field("name", &StrNameLabel::name).field("label", &StrNameLabel::label).constructor();
}
