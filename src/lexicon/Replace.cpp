/*
 * One left-to-right scan does the substituting, and the pairwise fill repeats it flag by flag on
 * the text the earlier pairs left, so a value may bring in a later flag and have it filled too.
 */
#include "lexicon/Replace.h"

namespace lexicon {

std::string Replace::all(const std::string& text, const std::string& what, const std::string& by) {
  // An empty `what` is found at every position without moving `start`, so the loop would not end.
  if (what.empty()) return text;
  std::string out;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(what, start);
    if (at == std::string::npos) break;
    out.append(text, start, at - start);
    out += by;
    start = at + what.size();
  }
  out.append(text, start, std::string::npos);
  return out;
}

std::string Replace::flags(std::string text, const std::vector<std::string>& flags,
                           const std::vector<std::optional<std::string>>& values) {
  for (size_t i = 0; i < flags.size(); ++i) {
    const std::string& flag = flags[i];
    if (flag.empty()) continue;
    std::string value = i < values.size() && values[i] ? *values[i] : std::string();
    // Removing "ab" from "aabb" leaves "ab", which takes a second pass.
    int passes = value.find(flag) != std::string::npos ? 1 : MAX_PASSES;
    while (passes-- > 0 && text.find(flag) != std::string::npos) text = all(text, flag, value);
  }
  return text;
}

std::string Replace::flags(std::string text, const std::vector<std::string>& flags,
                           const std::vector<std::string>& values) {
  return Replace::flags(std::move(text), flags,
                        std::vector<std::optional<std::string>>(values.begin(), values.end()));
}

}  // namespace lexicon
