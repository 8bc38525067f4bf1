#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// One hidden code of a town's secret puzzle: the code text turned into one-character symbols
// for its kind of input, and how many of them the player has entered correctly in a row.
// A wrong symbol starts the code over and is itself discarded. Characters outside ASCII are
// kept as their single bytes (lowering touches "A".."Z" only), so they match only themselves.
class SecretCode : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(SecretCode)
 public:
  static constexpr const char* INPUT_ARROWS = "arrows";
  static constexpr const char* INPUT_MORSE = "morse";
  static constexpr const char* INPUT_TEXT = "text";
  static constexpr const char* INPUT_NUMBERS = "numbers";

  void init(const std::string& input, const std::string& text, const std::string& id);

  std::string id;
  std::string input;
  bool active = true;
  std::string reward;

  void destroy() override;
  // A copy: changing it does not change the code.
  virtual std::vector<std::string> get_sequence() const;
  bool get_complete() const { return complete; }
  virtual bool set_complete(bool value);
  virtual void doInput(const std::string& symbol);
  // Rebuilds the symbols and resets the progress; a complete code stays complete.
  virtual void setup(const std::string& input, const std::string& text);
  // The Morse code of the argument's first character ("." and "-"), "x" outside a-z, 0-9
  // and . , ? / @.
  static std::string getMorse(const std::string& text);

  int32_t get_curr_index() const { return _curr_index; }

 private:
  std::vector<std::string> _sequence;
  int32_t _curr_index = 0;
  bool complete = false;
};

}  // namespace com::corvanta::vexil
