/*
 * Manages a named set of key bindings for one device type: finds them by verb and copies the set
 * under a new id.
 */
#include "vexil/HotKeys.h"

#include "vexil/OptionsData.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void HotKeys::init(std::optional<std::string> id_, HotKeyType type_, std::shared_ptr<List> list_) {
  id = id_.value_or("");
  type = type_;
  // A given list is shared with the caller, not copied. Null becomes an empty list, because the
  // other methods use list without a check.
  list = list_ ? std::move(list_) : std::make_shared<List>();
}

Ref<HotKeys> HotKeys::copy(const std::string& newId) {
  auto bindings = std::make_shared<List>();
  // The copy gets new HotKey objects, so changing a key there leaves this set alone; null entries
  // are dropped.
  for (const auto& k : *list)
    if (k) bindings->push_back(make<HotKey>(k->key, k->verb, k->value));
  return make<HotKeys>(newId, type, bindings);
}

std::optional<std::string> HotKeys::optionName(const std::string&) {
  // The options screen names no verb's key yet.
  return std::nullopt;
}

void HotKeys::synchWithOptions(const Ref<OptionsData>& options) {
  if (!options) return;
  const std::string device = type == HotKeyType::Gamepad ? "gamepad" : "keyboard";
  for (const auto& k : *list) {
    if (!k) continue;
    std::optional<std::string> option = optionName(k->verb);
    if (option) k->setKey(options->getString("controls." + device + "." + *option));
  }
}

std::vector<Ref<HotKey>> HotKeys::getHotKeys(const std::string& verb) {
  std::vector<Ref<HotKey>> out;
  // The results are the set's own objects, so setKey on one changes the set.
  for (const auto& k : *list)
    if (k && k->verb == verb) out.push_back(k);
  return out;
}

}  // namespace com::corvanta::vexil
