#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lexicon {

// Fills the placeholders of a text from paired lists of flags and values.
class Replace {
 public:
  // Passes for one pair: enough for values that join the text into the flag again, and an
  // end for pairs that would never settle.
  static constexpr int MAX_PASSES = 100;

  // Each flag in list order, replaced everywhere and again while the text still holds it; a
  // flag without a value is removed. An empty flag is skipped; a value holding its own flag
  // gets one pass.
  static std::string flags(std::string text, const std::vector<std::string>& flags,
                           const std::vector<std::optional<std::string>>& values);
  static std::string flags(std::string text, const std::vector<std::string>& flags,
                           const std::vector<std::string>& values);

  // Every occurrence of `what`, left to right, not overlapping, not searched again.
  static std::string all(const std::string& text, const std::string& what, const std::string& by);
};

}  // namespace lexicon
