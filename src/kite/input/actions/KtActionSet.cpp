#include "kite/input/actions/KtActionSet.h"

#include <algorithm>

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionSet, "kite.input.actions.KtActionSet",
                    vellum::core::Object) {
  c.field("name", &KtActionSet::name).field("active", &KtActionSet::active).constructor();
}

namespace kite::input::actions {

using vellum::core::make;
using vellum::core::Ref;

namespace {

// A string as it stands, anything else as its JSON text.
std::string textOf(const nlohmann::ordered_json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump();
}

// The names of an array member; anything but an array names none.
std::vector<std::string> namesOf(const nlohmann::ordered_json& data, const char* member) {
  std::vector<std::string> out;
  auto it = data.find(member);
  if (it == data.end() || !it->is_array()) return out;
  for (const auto& e : *it) out.push_back(textOf(e));
  return out;
}

}  // namespace

void KtActionSet::init(const std::string& name_, std::shared_ptr<DigitalList> digital,
                       std::shared_ptr<AnalogList> analog) {
  name = name_;
  digitalActions = digital ? std::move(digital) : std::make_shared<DigitalList>();
  analogActions = analog ? std::move(analog) : std::make_shared<AnalogList>();
  active = true;
}

Ref<KtActionSet> KtActionSet::fromJSON(const nlohmann::ordered_json& data,
                                       const KtActionDigital::Callback& digital,
                                       const KtActionAnalog::Callback& analog) {
  if (!data.is_object()) return nullptr;
  auto name = data.find("name");
  if (name == data.end()) return nullptr;
  auto d = std::make_shared<DigitalList>();
  for (const auto& n : namesOf(data, "digitalActions")) d->push_back(make<KtActionDigital>(n, digital));
  auto a = std::make_shared<AnalogList>();
  for (const auto& n : namesOf(data, "analogActions")) a->push_back(make<KtActionAnalog>(n, analog));
  return make<KtActionSet>(textOf(*name), d, a);
}

bool KtActionSet::addDigital(const Ref<KtActionDigital>& action) {
  if (!action || !digitalActions) return false;
  if (std::find(digitalActions->begin(), digitalActions->end(), action) != digitalActions->end())
    return false;
  digitalActions->push_back(action);
  return true;
}

bool KtActionSet::addAnalog(const Ref<KtActionAnalog>& action) {
  if (!action || !analogActions) return false;
  if (std::find(analogActions->begin(), analogActions->end(), action) != analogActions->end())
    return false;
  analogActions->push_back(action);
  return true;
}

void KtActionSet::update() {
  if (!active) return;
  // By index with a held list: a callback may append actions or destroy the set.
  auto digital = digitalActions;
  for (size_t i = 0; digital && i < digital->size(); ++i) {
    Ref<KtActionDigital> a = (*digital)[i];
    a->update();
  }
  auto analog = analogActions;
  for (size_t i = 0; analog && i < analog->size(); ++i) {
    Ref<KtActionAnalog> a = (*analog)[i];
    a->update();
  }
}

void KtActionSet::destroy() {
  if (digitalActions) {
    DigitalList held;
    held.swap(*digitalActions);
    for (const auto& a : held) a->destroy();
  }
  if (analogActions) {
    AnalogList held;
    held.swap(*analogActions);
    for (const auto& a : held) a->destroy();
  }
  digitalActions = nullptr;
  analogActions = nullptr;
}

}  // namespace kite::input::actions
