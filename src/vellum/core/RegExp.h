#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellum::core {

// A compiled regular expression (PCRE2) over UTF-8 text; positions and lengths count bytes.
// Flags: "i" ignores case, "m" lets ^ and $ match at line ends, "s" lets . match line ends,
// "g" makes replace and split act on every match instead of only the first ("u" is accepted
// and changes nothing: texts are always UTF-8). Bytes that are not valid UTF-8 never match a
// character but are otherwise harmless. A bad pattern or an unknown flag raises Error.
//
// match/matchSub remember the last match for matched(); the other operations keep no state.
class RegExp {
 public:
  explicit RegExp(std::string_view pattern, std::string_view flags = "");
  RegExp(RegExp&&) noexcept;
  RegExp& operator=(RegExp&&) noexcept;
  RegExp(const RegExp&) = delete;
  RegExp& operator=(const RegExp&) = delete;
  ~RegExp();

  const std::string& pattern() const;
  bool global() const;
  // Number of capturing groups in the pattern.
  int groupCount() const;

  // Searches the whole text for the first match.
  bool match(std::string_view text);
  // Searches text[pos, pos + len) only; what matched() reports counts from the start of text.
  bool matchSub(std::string_view text, size_t pos, size_t len = std::string_view::npos);

  // Group n of the last match (0 is the whole match); nullopt for a group that took no part.
  // Raises Error without a last match or for a group the pattern does not have.
  std::optional<std::string> matched(int n) const;
  size_t matchedPos() const;
  size_t matchedLength() const;
  // The text before and after the last match.
  std::string matchedLeft() const;
  std::string matchedRight() const;

  // The text with the first match (every match with "g") replaced by `by`, in which $n or
  // ${n} inserts group n (empty when unset or missing) and $$ a dollar sign.
  std::string replace(std::string_view text, std::string_view by) const;
  // The pieces between the first match (every match with "g"). An empty match splits
  // neither at the start of a piece nor at the end of the text, so "" splits "abc" into
  // "a", "b", "c".
  std::vector<std::string> split(std::string_view text) const;
  // Every match (group 0), left to right, not overlapping.
  std::vector<std::string> matchAll(std::string_view text) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace vellum::core
