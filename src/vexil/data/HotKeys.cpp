/*
 * Holds a set of bindings and turns the keys' state at each checkKeys call into callback calls
 * carrying verb, value and phase: 2 for just pressed, 1 for held, -1 for released. Settings reach
 * the set by option name: hotKeyToOptionName builds the name and synchWithOptions loads the key
 * stored under it, while optionNameToHotKey parses such a name back. Nothing is reported until a
 * callback is set and the mode is battle or generic.
 */
#include "vexil/data/HotKeys.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "kite/KtG.h"
#include "kite/input/KtInputState.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/util/KtArrayUtil.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Num.h"
#include "vexil/data/HotKeyTypes.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using kite::input::keyboard::KtKey;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

// The label is only a view, so it must point at text that outlives the table, such as a literal.
struct Label {
  int32_t code;
  std::string_view label;
};

// The keys with a short label; every other key is shown by its name.
const std::vector<Label>& labels() {
  // Built once, at the first call, and shared by both directions of lookup: label to code and code
  // to label.
  static const std::vector<Label> table = [] {
    std::vector<Label> t{
        {KtKey::BACKSPACE, "Bksp"}, {KtKey::TAB, "Tab"},         {KtKey::ENTER, "Entr"},
        {KtKey::SHIFT, "Shft"},     {KtKey::CONTROL, "Ctrl"},    {KtKey::ALT, "Alt"},
        {KtKey::CAPSLOCK, "Cap"},   {KtKey::ESCAPE, "Esc"},      {KtKey::SPACE, "Sp"},
        {KtKey::PAGEUP, "PgUp"},    {KtKey::PAGEDOWN, "PgDn"},   {KtKey::END, "End"},
        {KtKey::HOME, "Home"},      {KtKey::LEFT, "Lt"},         {KtKey::UP, "Up"},
        {KtKey::RIGHT, "Rt"},       {KtKey::DOWN, "Dn"},         {KtKey::INSERT, "Insr"},
        {KtKey::DELETE, "Del"},     {KtKey::NUMPADMULTIPLY, "n*"}, {KtKey::NUMPADPLUS, "n+"},
        {KtKey::NUMPADMINUS, "n-"}, {KtKey::NUMPADPERIOD, "n."}, {KtKey::SEMICOLON, ";"},
        {KtKey::PLUS, "+"},         {KtKey::COMMA, ","},         {KtKey::MINUS, "-"},
        {KtKey::PERIOD, "."},       {KtKey::SLASH, "/"},         {KtKey::GRAVEACCENT, "`"},
        {KtKey::LBRACKET, "["},     {KtKey::BACKSLASH, "\\"},    {KtKey::RBRACKET, "]"},
        {KtKey::QUOTE, "\""},       {KtKey::PRINTSCREEN, "PrSc"}};
    static constexpr std::array<std::string_view, 10> digits = {"0", "1", "2", "3", "4",
                                                                "5", "6", "7", "8", "9"};
    static constexpr std::array<std::string_view, 10> pad = {"n0", "n1", "n2", "n3", "n4",
                                                             "n5", "n6", "n7", "n8", "n9"};
    static constexpr std::array<std::string_view, 12> f = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                           "F7", "F8", "F9", "F10", "F11", "F12"};
    // The loops rely on the codes of the digits, the number pad and the function keys each running
    // in sequence from their first.
    for (int32_t d = 0; d < 10; ++d) {
      t.push_back({KtKey::ZERO + d, digits[static_cast<size_t>(d)]});
      t.push_back({KtKey::NUMPADZERO + d, pad[static_cast<size_t>(d)]});
    }
    for (int32_t n = 0; n < 12; ++n) t.push_back({KtKey::F1 + n, f[static_cast<size_t>(n)]});
    return t;
  }();
  return table;
}

// The verbs whose option is the verb itself; they read back with value 1.
constexpr std::array<std::string_view, 7> PLAIN_VERBS = {"recall", "boost",    "click",
                                                         "accept", "back",     "menu",
                                                         "menu_alt"};
// The verbs whose option appends ".i" and the value.
constexpr std::array<std::string_view, 5> INDEX_VERBS = {"spell", "character", "class", "target",
                                                         "target_option"};

// One row maps a verb and its value to an option name: "cursor_h" with -1 becomes "cursor.left".
struct Direction {
  std::string_view verb;
  std::string_view base;
  std::string_view minus;  // value -1
  std::string_view plus;   // value 1
  std::string_view zero;   // value 0; empty when none
};

// The verbs of a direction; "tab" shares "cursor_h"'s options.
constexpr std::array<Direction, 9> DIRECTIONS = {{
    {"time", "time", "minus", "plus", "pause"},
    {"cycle", "cycle", "minus", "plus", ""},
    {"tab", "cursor", "left", "right", ""},
    {"cursor_h", "cursor", "left", "right", ""},
    {"cursor_v", "cursor", "up", "down", ""},
    {"scroll_h", "scroll", "left", "right", ""},
    {"scroll_v", "scroll", "up", "down", ""},
    {"arrow_h", "virtual_mouse", "left", "right", ""},
    {"arrow_v", "virtual_mouse", "up", "down", ""},
}};

template <size_t N>
bool among(const std::array<std::string_view, N>& list, std::string_view text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// Removes each occurrence of the text and puts nothing in its place. The search resumes where the
// erased piece began, since the rest has moved up. The text to remove must not be empty: it would
// be found forever.
void replaceAll(std::string& text, std::string_view what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
    text.erase(at, what.size());
}

}  // namespace

void HotKeys::init(std::optional<std::string> id_, HotKeyType type_, std::shared_ptr<List> list_) {
  id = id_.value_or("");
  type = type_;
  // A given list is shared with the caller. A null one is replaced by an empty list, because most
  // methods here walk it without a test.
  list = list_ ? std::move(list_) : std::make_shared<List>();
}

void HotKeys::synchWithOptions(const Ref<OptionsData>& options) {
  if (!options) return;
  const std::string prefix = "controls." + HotKeyTypes::optionWord(type) + ".";
  for (const auto& k : *list) {
    if (!k) continue;
    const std::string name = hotKeyToOptionName(k);
    // A binding without an option name cannot be set by the player and keeps the key it has.
    if (name.empty()) continue;
    vellum::core::Dynamic option = options->get(prefix + name);
    if (option.isNull()) {
      // The code stays, so the binding goes on firing on the key it had.
      k->key.clear();
      continue;
    }
    k->key = options->getString(prefix + name);
    // checkKeys looks at the code alone, so a new name without this line would change the text
    // shown but not the key that fires.
    k->ktKey = KtKey::fromString(k->key);
  }
}

int32_t HotKeys::sortHotKeyList(const Ref<HotKey>& a, const Ref<HotKey>& b) {
  if (a->verb == b->verb) return a->value < b->value ? -1 : a->value > b->value ? 1 : 0;
  return a->verb < b->verb ? -1 : 1;
}

bool HotKeys::equals(const Ref<HotKeys>& other) {
  if (!other || other->type != type) return false;
  if (!list || !other->list || list->size() != other->list->size()) return false;
  // Sorted copies: sorting the lists themselves would reorder what checkKeys fires.
  auto sorted = [](const List& from) {
    List out;
    for (const auto& k : from)
      if (k) out.push_back(k);
    // The stable sort keeps the list order of bindings with the same verb and value, so two keys
    // for one action compare as different when they are swapped.
    std::stable_sort(out.begin(), out.end(), [](const Ref<HotKey>& a, const Ref<HotKey>& b) {
      return sortHotKeyList(a, b) < 0;
    });
    return out;
  };
  List mine = sorted(*list);
  List theirs = sorted(*other->list);
  // The earlier size test also counted null entries; this one compares what is left without them
  // and keeps the loop below within both lists.
  if (mine.size() != theirs.size()) return false;
  for (size_t i = 0; i < mine.size(); ++i)
    if (mine[i]->key != theirs[i]->key || mine[i]->verb != theirs[i]->verb) return false;
  return true;
}

// Returns the bindings themselves, so changing one changes this set.
std::vector<Ref<HotKey>> HotKeys::getHotKeys(const std::string& verb) {
  std::vector<Ref<HotKey>> out;
  for (const auto& k : *list)
    if (k && k->verb == verb) out.push_back(k);
  return out;
}

Ref<HotKey> HotKeys::getHotKey(const std::string& verb, int32_t value) {
  // With several keys on the same verb and value, the first in the list is returned.
  for (const auto& k : *list)
    if (k && k->verb == verb && k->value == value) return k;
  return nullptr;
}

void HotKeys::destroy() {
  // Without a callback checkKeys returns at once, so a destroyed set reports nothing.
  _callback = Callback();
  _k = nullptr;
  kite::util::KtArrayUtil::clearArray(list);
}

void HotKeys::setup(const Ref<kite::input::keyboard::KtKeyboard>& keyboard,
                    const Callback& callback) {
  _k = keyboard;
  _callback = callback;
}

void HotKeys::setCallback(const Callback& callback) { _callback = callback; }

void HotKeys::setMode(int32_t mode) { _mode = mode; }

void HotKeys::checkKeys(bool (*skip)(int32_t key), const HotKeys* beside) {
  using kite::input::KtInputState;
  if (_mode != MODE_BATTLE && _mode != MODE_GENERIC) return;
  // Nobody to tell: the set is skipped whole.
  if (!_callback) return;
  const auto& keys = kite::KtG::keys;
  if (!keys) return;
  // The second set is walked after this one and reports to this set's callback, under this set's
  // mode. Passing the set as its own companion is ignored, as each press would otherwise be
  // reported twice.
  const std::shared_ptr<List> lists[] = {list, beside && beside != this ? beside->list : nullptr};
  for (const std::shared_ptr<List>& walked : lists) {
    if (!walked) continue;
    // By index with a held binding: the callback may change the list or the callback itself,
    // and each call reads the callback afresh.
    for (size_t i = 0; i < walked->size(); ++i) {
      Ref<HotKey> k = (*walked)[i];
      if (!k || k->ktKey == -1 || (skip && skip(k->ktKey))) continue;
      // Separate from the tests below, so a key that answers to both just pressed and pressed
      // sends 2 and then 1 in the same call. A release excludes the held report.
      if (keys->checkStatus(k->ktKey, KtInputState::JUST_PRESSED) && _callback)
        _callback(k->verb, k->value, 2);
      if (keys->checkStatus(k->ktKey, KtInputState::JUST_RELEASED)) {
        if (_callback) _callback(k->verb, k->value, -1);
      } else if (keys->checkStatus(k->ktKey, KtInputState::PRESSED) && _callback) {
        _callback(k->verb, k->value, 1);
      }
    }
  }
}

Ref<HotKeys> HotKeys::copy(const std::string& newId) {
  auto bindings = std::make_shared<List>();
  for (const auto& k : *list)
    if (k) bindings->push_back(make<HotKey>(k->key, k->verb, k->value));
  // New binding objects, so rebinding a key in the copy leaves this set alone. The callback is not
  // carried over; the copy needs its own before it can report.
  return make<HotKeys>(newId, type, bindings);
}

int32_t HotKeys::getKeyFromLabel(const std::string& label) {
  // Labels are matched exactly, and before key names: "n5" gives the number pad's five.
  for (const Label& l : labels())
    if (l.label == label) return l.code;
  return KtKey::fromString(label);
}

std::string HotKeys::getKeyText(const std::string& key) {
  // Looking up by code lets the label depend on the key and not on how its name was spelled.
  const int32_t code = KtKey::fromString(key);
  if (code == KtKey::NONE) return std::string();
  for (const Label& l : labels())
    if (l.code == code) return std::string(l.label);
  return KtKey::toString(code).value_or(std::string());
}

HotKeys::OptionKey HotKeys::optionNameToHotKey(const std::string& optionName) {
  std::string name = optionName;
  replaceAll(name, "controls.keyboard.");
  std::string base = name;
  std::string suffix;
  if (size_t dot = name.find('.'); dot != std::string::npos) {
    base = name.substr(0, dot);
    size_t next = name.find('.', dot + 1);
    // Only the piece between the first and second dot is kept: "controls.keyboard.spell.i3" leaves
    // base "spell" and suffix "i3".
    suffix = name.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1);
  }
  OptionKey out;
  static constexpr std::array<std::pair<std::string_view, int32_t>, 7> SUFFIXES = {
      {{"minus", -1}, {"plus", 1}, {"pause", 0}, {"left", -1}, {"right", 1}, {"up", -1},
       {"down", 1}}};
  // The value is taken from the suffix whatever the base is; the branches for index and plain
  // verbs overwrite it afterwards.
  for (const auto& [word, value] : SUFFIXES)
    if (suffix == word) out.value = value;
  if (among(INDEX_VERBS, base)) {
    out.verb = base;
    std::string digits = suffix;
    // Dropping the "i" turns "i3" into "3", and "i-1" into "-1".
    digits.erase(std::remove(digits.begin(), digits.end(), 'i'), digits.end());
    // A suffix without a number ("spell.x") reads 0.
    out.value = Num::parseInt(digits);
  } else if (base == "time" || base == "cycle") {
    out.verb = base;
  } else if (base == "cursor" || base == "scroll" || base == "virtual_mouse") {
    const bool across = suffix == "left" || suffix == "right";
    const bool down = suffix == "up" || suffix == "down";
    const std::string stem = base == "virtual_mouse" ? "arrow" : base;
    // Names built from "tab" come back as "cursor_h", since the two share their options:
    // "cursor.left" reads as "cursor_h" with -1. A suffix that is no direction leaves the verb
    // unset.
    if (across) out.verb = stem + "_h";
    else if (down) out.verb = stem + "_v";
  } else if (among(PLAIN_VERBS, base)) {
    out.verb = base;
    out.value = 1;
  }
  return out;
}

std::string HotKeys::hotKeyToOptionName(const Ref<HotKey>& binding) {
  if (!binding) return std::string();
  const std::string& verb = binding->verb;
  const int32_t value = binding->value;
  if (among(INDEX_VERBS, verb)) {
    // The spell binding with value -1 has no option, so synchWithOptions passes over it.
    if (verb == "spell" && value == -1) return std::string();
    return verb + ".i" + std::to_string(value);
  }
  for (const Direction& d : DIRECTIONS) {
    if (verb != d.verb) continue;
    std::string_view word = value == -1  ? d.minus
                            : value == 1 ? d.plus
                            : value == 0 ? d.zero
                                         : std::string_view();
    // The first row with the verb decides, even when it has no word for the value: "time" with 0
    // gives "time.pause", "cycle" with 0 gives an empty name.
    return word.empty() ? std::string() : std::string(d.base) + "." + std::string(word);
  }
  // The value plays no part here, so bindings of one plain verb share a single option and get the
  // same key from synchWithOptions.
  if (among(PLAIN_VERBS, verb)) return verb;
  return std::string();
}

}  // namespace com::corvanta::vexil
