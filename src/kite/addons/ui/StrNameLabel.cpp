#include "kite/addons/ui/StrNameLabel.h"

#include "vellum/core/Reflect.h"

namespace kite::addons::ui {

using vellum::core::Ref;

namespace {

int order(const std::string& a, const std::string& b) {
  // std::string compares its chars as unsigned bytes.
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

void StrNameLabel::init(std::string name_, std::string label_) {
  name = std::move(name_);
  label = std::move(label_);
}

Ref<StrNameLabel> StrNameLabel::copy() { return vellum::core::make<StrNameLabel>(name, label); }

int StrNameLabel::sortByLabel(const Ref<StrNameLabel>& a, const Ref<StrNameLabel>& b) {
  return order(a->label, b->label);
}

int StrNameLabel::sortByName(const Ref<StrNameLabel>& a, const Ref<StrNameLabel>& b) {
  return order(a->name, b->name);
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::StrNameLabel, "kite.addons.ui.StrNameLabel",
                    vellum::core::Object) {
  c.field("name", &StrNameLabel::name).field("label", &StrNameLabel::label).constructor();
}
