/*
 * Turns a code text into a row of one-character symbols and matches the player's input against it,
 * one symbol at a time. init sets the state and calls setup, which builds the row for the kind of
 * input; doInput then moves the index along the row and marks the code complete at its end. A
 * complete code ignores input until set_complete(false).
 */
#include "vexil/util/SecretCode.h"

#include <array>
#include <string_view>
#include <utility>

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

namespace {

// Letters stand in lower case only, so setup lowers the text before looking them up.
constexpr std::array<std::pair<char, std::string_view>, 41> MORSE = {{
    {'a', ".-"},     {'b', "-..."},   {'c', "-.-."},   {'d', "-.."},    {'e', "."},
    {'f', "..-."},   {'g', "--."},    {'h', "...."},   {'i', ".."},     {'j', ".---"},
    {'k', "-.-"},    {'l', ".-.."},   {'m', "--"},     {'n', "-."},     {'o', "---"},
    {'p', ".--."},   {'q', "--.-"},   {'r', ".-."},    {'s', "..."},    {'t', "-"},
    {'u', "..-"},    {'v', "...-"},   {'w', ".--"},    {'x', "-..-"},   {'y', "-.--"},
    {'z', "--.."},   {'0', "-----"},  {'1', ".----"},  {'2', "..---"},  {'3', "...--"},
    {'4', "....-"},  {'5', "....."},  {'6', "-...."},  {'7', "--..."},  {'8', "---.."},
    {'9', "----."},  {'.', ".-.-.-"}, {',', "--..--"}, {'?', "..--.."}, {'/', "-..-."},
    {'@', ".--.-."},
}};

}  // namespace

void SecretCode::init(const std::string& input_, const std::string& text, const std::string& id_) {
  reward.clear();
  active = true;
  // Reset here because setup leaves it alone.
  complete = false;
  _curr_index = 0;
  id = id_;
  setup(input_, text);
}

void SecretCode::destroy() {
  _sequence.clear();
  _sequence.shrink_to_fit();
}

std::vector<std::string> SecretCode::get_sequence() const { return _sequence; }

// Either value restarts the progress, so a code set back to incomplete has to be entered from its
// first symbol.
bool SecretCode::set_complete(bool value) {
  complete = value;
  _curr_index = 0;
  return complete;
}

void SecretCode::doInput(const std::string& symbol) {
  if (complete) return;
  const auto at = static_cast<size_t>(_curr_index);
  // The bounds check keeps an empty sequence, as after destroy, from ever matching or completing.
  if (at < _sequence.size() && _sequence[at] == symbol) {
    ++_curr_index;
    if (static_cast<size_t>(_curr_index) >= _sequence.size()) {
      _curr_index = 0;
      set_complete(true);
    }
    return;
  }
  // The wrong symbol does not count as a new first one: for "aab", entering a, a, a leaves the
  // index at 0, and all of a, a, b must follow.
  _curr_index = 0;
}

void SecretCode::setup(const std::string& input_, const std::string& text) {
  _curr_index = 0;
  input = input_;
  _sequence.clear();
  std::string lowered = text;
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // Any other kind of input leaves the sequence empty, so no input can complete that code.
  if (input == INPUT_ARROWS || input == INPUT_NUMBERS || input == INPUT_TEXT) {
    for (char c : lowered) _sequence.emplace_back(1, c);
  } else if (input == INPUT_MORSE) {
    // Marks follow each other without a gap between letters, so "et" and "a" both become "." and
    // "-". A character without a code, a space for one, adds the symbol "x".
    for (char c : lowered)
      for (char mark : getMorse(std::string(1, c))) _sequence.emplace_back(1, mark);
  }
}

std::string SecretCode::getMorse(const std::string& text) {
  if (text.empty()) return "x";
  for (const auto& [c, code] : MORSE)
    if (c == text[0]) return std::string(code);
  return "x";
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::SecretCode, "com.corvanta.vexil.SecretCode",
                    vellum::core::Object) {}
