#pragma once

#include <string>

namespace com::corvanta::vexil {

// The game's static utilities.
class UU {
 public:
  UU() = delete;

  // --- Game text ---

  // The "ui" text of the key from the game's locale service. Without `safe` a key without text
  // gives the empty text, with it the service's answer (the key). Case options, compared
  // exactly: "u" upper, "l" lower, "ful" first upper and rest lower, "fu" first upper; case
  // maps whole characters of the UTF-8 text.
  static std::string sysTxt(const std::string& key, const std::string& caseOption = std::string(),
                            bool safe = false);
  static std::string upperText(const std::string& text);
  static std::string lowerText(const std::string& text);
};

}  // namespace com::corvanta::vexil
