#include "vexil/data/HotKeys.h"

#include <map>

#include "kite/KtG.h"
#include "kite/input/KtInputState.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "vexil/data/OptionsData.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void HotKeys::init(std::optional<std::string> id_, HotKeyType type_, std::shared_ptr<List> list_) {
  id = id_.value_or("");
  type = type_;
  list = list_ ? std::move(list_) : std::make_shared<List>();
}

Ref<HotKeys> HotKeys::copy(const std::string& newId) {
  auto bindings = std::make_shared<List>();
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
  for (const auto& k : *list)
    if (k && k->verb == verb) out.push_back(k);
  return out;
}

Ref<HotKey> HotKeys::getHotKey(const std::string& verb, int32_t value) {
  for (const auto& k : *list)
    if (k && k->verb == verb && k->value == value) return k;
  return nullptr;
}

void HotKeys::setCallback(const Callback& callback) { _callback = callback; }

void HotKeys::setMode(int32_t mode) { _mode = mode; }

void HotKeys::checkKeys() {
  using kite::input::KtInputState;
  if (_mode != MODE_BATTLE && _mode != MODE_GENERIC) return;
  const auto& keys = kite::KtG::keys;
  if (!keys) return;
  // By index with a held binding: the callback may change the list or the callback itself,
  // and each call reads the callback afresh.
  for (size_t i = 0; i < list->size(); ++i) {
    Ref<HotKey> k = (*list)[i];
    if (!k || k->ktKey == -1) continue;
    if (keys->checkStatus(k->ktKey, KtInputState::JUST_PRESSED) && _callback)
      _callback(k->verb, k->value, 2);
    if (keys->checkStatus(k->ktKey, KtInputState::JUST_RELEASED)) {
      if (_callback) _callback(k->verb, k->value, -1);
    } else if (keys->checkStatus(k->ktKey, KtInputState::PRESSED) && _callback) {
      _callback(k->verb, k->value, 1);
    }
  }
}

std::string HotKeys::getKeyText(const std::string& key) {
  static const std::map<std::string, std::string> labels = [] {
    std::map<std::string, std::string> table{
        {"BACKSPACE", "Bksp"}, {"TAB", "Tab"},        {"ENTER", "Entr"},   {"SHIFT", "Shft"},
        {"CONTROL", "Ctrl"},   {"ALT", "Alt"},        {"CAPSLOCK", "Cap"}, {"ESCAPE", "Esc"},
        {"SPACE", "Sp"},       {"PAGEUP", "PgUp"},    {"PAGEDOWN", "PgDn"}, {"END", "End"},
        {"HOME", "Home"},      {"LEFT", "Lt"},        {"UP", "Up"},        {"RIGHT", "Rt"},
        {"DOWN", "Dn"},        {"INSERT", "Insr"},    {"DELETE", "Del"},
        {"NUMPADMULTIPLY", "n*"}, {"NUMPADPLUS", "n+"}, {"NUMPADMINUS", "n-"},
        {"NUMPADPERIOD", "n."}, {"SEMICOLON", ";"},   {"PLUS", "+"},       {"COMMA", ","},
        {"MINUS", "-"},        {"PERIOD", "."},       {"SLASH", "/"},      {"GRAVEACCENT", "`"},
        {"LBRACKET", "["},     {"BACKSLASH", "\\"},  {"RBRACKET", "]"},   {"QUOTE", "\""},
        {"PRINTSCREEN", "PrSc"}};
    const char* digits[] = {"ZERO", "ONE", "TWO", "THREE", "FOUR",
                            "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    for (int32_t d = 0; d < 10; ++d) {
      table[digits[d]] = std::to_string(d);
      table[std::string("NUMPAD") + digits[d]] = "n" + std::to_string(d);
    }
    for (int32_t f = 1; f <= 12; ++f) table["F" + std::to_string(f)] = "F" + std::to_string(f);
    return table;
  }();
  auto found = labels.find(key);
  return found == labels.end() ? key : found->second;
}

}  // namespace com::corvanta::vexil
