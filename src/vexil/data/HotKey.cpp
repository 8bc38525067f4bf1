/*
 * Fills a binding through setKey, which updates name and engine code together; assigning the name
 * alone would leave the binding firing on its old code.
 */
#include "vexil/data/HotKey.h"

#include "kite/input/keyboard/KtKey.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

void HotKey::init(std::optional<std::string> key_, std::optional<std::string> verb_,
                  int32_t value_) {
  setKey(key_.value_or("NULL"));
  verb = verb_.value_or("null");
  value = value_;
}

void HotKey::setKey(const std::string& key_) {
  key = Conventions::upper(key_);
  ktKey = kite::input::keyboard::KtKey::fromString(key);
}

}  // namespace com::corvanta::vexil
