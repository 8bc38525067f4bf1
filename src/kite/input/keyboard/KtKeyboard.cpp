/*
 * Fills the key manager with one input per named key and turns native key codes into the engine's
 * own. An event's char code and key code are joined into a string and looked up in a correction
 * table that init fills, so init has to run before events arrive. A key press during a replay may
 * also cancel it, judged on the event's uncorrected code. Recording and playback share the same
 * key records: one reads states out as code and value pairs, the other writes them back.
 */
#include "kite/input/keyboard/KtKeyboard.h"

#include <string>
#include <utility>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/system/frontEnds/DebuggerFrontEnd.h"
#include "kite/system/frontEnds/VCRFrontEnd.h"
#include "vellum/core/Reflect.h"
#include "vellum/events/KeyboardEvent.h"

namespace kite::input::keyboard {

using kite::system::replay::CodeValuePair;
using vellum::core::make;
using vellum::events::KeyboardEvent;

namespace {

// Native codes of some platforms, by "charCode_keyCode", and the keys they stand for. An
// entry with char code 0 must never meet a printable key: the display list always gives
// those their character, whatever the modifiers.
const std::pair<const char*, int32_t> CORRECTIONS[] = {
    {"0_64", KtKey::INSERT},
    {"0_65", KtKey::END},
    {"0_67", KtKey::PAGEDOWN},
    {"0_69", KtKey::NONE},
    {"0_73", KtKey::PAGEUP},
    {"0_266", KtKey::DELETE},
    {"123_222", KtKey::LBRACKET},
    {"125_187", KtKey::RBRACKET},
    {"126_233", KtKey::GRAVEACCENT},
    {"0_80", KtKey::F1},
    {"0_81", KtKey::F2},
    {"0_82", KtKey::F3},
    {"0_83", KtKey::F4},
    {"0_84", KtKey::F5},
    {"0_85", KtKey::F6},
    {"0_86", KtKey::F7},
    {"0_87", KtKey::F8},
    {"0_88", KtKey::F9},
    {"0_89", KtKey::F10},
    {"0_90", KtKey::F11},
    {"48_224", KtKey::ZERO},
    {"49_38", KtKey::ONE},
    {"50_233", KtKey::TWO},
    {"51_34", KtKey::THREE},
    {"52_222", KtKey::FOUR},
    {"53_40", KtKey::FIVE},
    {"54_189", KtKey::SIX},
    {"55_232", KtKey::SEVEN},
    {"56_95", KtKey::EIGHT},
    {"57_231", KtKey::NINE},
    {"48_64", KtKey::NUMPADZERO},
    {"49_65", KtKey::NUMPADONE},
    {"50_66", KtKey::NUMPADTWO},
    {"51_67", KtKey::NUMPADTHREE},
    {"52_68", KtKey::NUMPADFOUR},
    {"53_69", KtKey::NUMPADFIVE},
    {"54_70", KtKey::NUMPADSIX},
    {"55_71", KtKey::NUMPADSEVEN},
    {"56_72", KtKey::NUMPADEIGHT},
    {"57_73", KtKey::NUMPADNINE},
    {"43_75", KtKey::NUMPADPLUS},
    {"45_77", KtKey::NUMPADMINUS},
    {"47_79", KtKey::SLASH},
    {"46_78", KtKey::NUMPADPERIOD},
    {"42_74", KtKey::NUMPADMULTIPLY},
};

}  // namespace

void KtKeyboard::init() {
  // The base receives a factory, so the lists it asks for are KtKeyLists tied to the manager it
  // passes.
  KtKeyManager::init(
      [](KtInputState state, KtKeyManager* manager) { return make<KtKeyList>(state, manager); });
  // The key lists' order, so that recorded frames list their keys in a fixed order.
#define KITE_KEY_RECORD(name, code) addKey(make<KtInput>(code));
  KITE_KEY_LIST(KITE_KEY_RECORD)
#undef KITE_KEY_RECORD
  for (const auto& [text, code] : CORRECTIONS) _nativeCorrection.emplace(text, code);
}

void KtKeyboard::onKeyDown(KeyboardEvent& event) {
  KtKeyManager::onKeyDown(event);
  if (!KtG::game || !KtG::game->replaying || !KtG::vcr) return;
  // The raw code: a debugger toggle key never cancels a replay.
  std::optional<std::vector<int32_t>> toggleKeys;
  if (KtG::debugger) toggleKeys = KtG::debugger->toggleKeys;
  // A code that is both a cancel key and a debugger toggle leaves the replay running.
  if (inKeyArray(KtG::vcr->cancelKeys, event.keyCode) && !inKeyArray(toggleKeys, event.keyCode))
    KtG::vcr->cancelReplay();
}

void KtKeyboard::onKeyUp(KeyboardEvent& event) {
  KtKeyManager::onKeyUp(event);
}

int32_t KtKeyboard::resolveKeyCode(KeyboardEvent& event) {
  auto it =
      _nativeCorrection.find(std::to_string(event.charCode) + "_" + std::to_string(event.keyCode));
  // Char code 48 with key code 224 gives "48_224" and so ZERO, while 97 with 65 has no entry and
  // keeps its key code 65.
  return it == _nativeCorrection.end() ? event.keyCode : it->second;
}

std::optional<std::vector<CodeValuePair>> KtKeyboard::record() const {
  std::optional<std::vector<CodeValuePair>> pairs;
  for (const auto& key : _keyListArray) {
    if (!key || !key->get_pressed()) continue;
    if (!pairs) pairs.emplace();
    // The state goes out as the enum's number and playback casts it back, so the numbering of
    // KtInputState must match between the two.
    pairs->push_back({key->ID, static_cast<int32_t>(key->current)});
  }
  return pairs;
}

void KtKeyboard::playback(const std::vector<CodeValuePair>& pairs) {
  size_t count = pairs.size();
  // Keys missing from the pairs keep the state they had, a code with no key is passed over, and
  // the later of two pairs for one key wins.
  for (size_t i = 0; i < count; ++i)
    if (auto key = getKey(pairs[i].code)) key->current = static_cast<KtInputState>(pairs[i].value);
}

}  // namespace kite::input::keyboard

VELLUM_DEFINE_CLASS(kite::input::keyboard::KtKeyboard, "kite.input.keyboard.KtKeyboard",
                    kite::input::KtKeyManager) {
  c.constructor();
}
