#pragma once

#include <cstdint>
#include <string>

namespace kite::addons::ui {
class KtInputText;
}

namespace com::corvanta::vexil {

// A hero's name as every name field takes it and the saved party reads it back, so that what
// the player sees in a field is what the party shows after a restart.
class HeroName {
 public:
  // The field's length limit: it holds one character fewer (nine).
  static constexpr int32_t FIELD_LENGTH = 10;

  // As a field shows a name while it is typed: lower-cased, then each word (between single
  // blanks) starting with a capital, every letter in its own language's case; "rED fOX" is
  // "Red Fox", "\u00f6D\u00d6N" is "\u00d6d\u00f6n".
  static std::string shown(const std::string& name);
  // As a name is kept (stored, saved and read back): shown, without the blanks before and after
  // it, which a field shows as nothing.
  static std::string kept(const std::string& name);
  // Whether the name shows anything: not empty and not blanks alone.
  static bool showable(const std::string& name);
  // A name field's rules: the length limit, no forced case, the text shown as it is read back.
  static void fit(kite::addons::ui::KtInputText& field);
};

}  // namespace com::corvanta::vexil
