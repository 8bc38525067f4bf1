#include "vellum/core/RegExp.h"

#include <algorithm>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <utf8proc.h>

#include "vellum/core/Error.h"

namespace vellum::core {

namespace {

std::string pcreMessage(int code) {
  PCRE2_UCHAR buf[256];
  int n = pcre2_get_error_message(code, buf, sizeof buf);
  return n < 0 ? "error " + std::to_string(code) : std::string(reinterpret_cast<char*>(buf));
}

struct MatchData {
  explicit MatchData(const pcre2_code* code)
      : data(pcre2_match_data_create_from_pattern(code, nullptr)) {
    if (!data) throw Error("Out of memory for a regular expression match");
  }
  ~MatchData() { pcre2_match_data_free(data); }
  MatchData(const MatchData&) = delete;
  MatchData& operator=(const MatchData&) = delete;
  pcre2_match_data* data;
};

// One search; false when nothing matched. Limits hit by a pathological pattern are errors,
// not a silent "no match".
bool search(const pcre2_code* code, std::string_view text, size_t start, uint32_t options,
            pcre2_match_data* md, const std::string& pattern) {
  int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, options,
                       md, nullptr);
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc < 0) throw Error("Regular expression \"" + pattern + "\" failed: " + pcreMessage(rc));
  return true;
}

// Bytes of the character at pos, so that the search after an empty match moves on by a whole
// code point; a byte that starts no valid character counts alone.
size_t charLength(std::string_view text, size_t pos) {
  utf8proc_int32_t cp;
  auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos),
                            static_cast<utf8proc_ssize_t>(text.size() - pos), &cp);
  return n > 0 ? static_cast<size_t>(n) : 1;
}

// Calls f(begin, end) for every match, left to right, while it returns true. After an empty
// match the next try at the same place must be non-empty, else the search moves on one
// character.
template <typename F>
void forEachMatch(const pcre2_code* code, const pcre2_code* strictCode, const std::string& pattern,
                  std::string_view text, F&& f) {
  MatchData md(code);
  // The invalid-UTF mode scans the rest of the text at every search, which makes a walk over
  // a long text quadratic. Valid text (PCRE2 checks it once here) is walked with the strict
  // program, unchecked.
  uint32_t unchecked = 0;
  if (strictCode) {
    int rc = pcre2_match(strictCode, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                         md.data, nullptr);
    if (rc >= 0 || rc == PCRE2_ERROR_NOMATCH) {
      code = strictCode;
      unchecked = PCRE2_NO_UTF_CHECK;
    }
  }
  size_t start = 0;
  uint32_t options = 0;
  while (start <= text.size()) {
    if (!search(code, text, start, options | unchecked, md.data, pattern)) {
      if (options == 0) return;
      options = 0;
      start += charLength(text, start);
      continue;
    }
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.data);
    size_t begin = ov[0], end = ov[1];
    if (end < begin) end = begin;  // \K in a look-ahead can report an end before the start
    if (!f(begin, end)) return;
    options = begin == end ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
    start = end;
  }
}

}  // namespace

struct RegExp::Impl {
  ~Impl() {
    pcre2_code_free(code);
    pcre2_code_free(strictCode);
  }
  std::string pattern;
  pcre2_code* code = nullptr;
  // The same pattern without the invalid-UTF mode, for walks over valid text.
  pcre2_code* strictCode = nullptr;
  bool global = false;
  int groups = 0;
  // The last match: its text and group offsets.
  bool hasMatch = false;
  std::string subject;
  std::vector<PCRE2_SIZE> offsets;
  // Kept for the next match, so that repeated matching does not allocate it anew.
  std::unique_ptr<MatchData> matchData;
};

RegExp::RegExp(std::string_view pattern, std::string_view flags) : _impl(std::make_unique<Impl>()) {
  _impl->pattern = std::string(pattern);
  uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  for (char f : flags) {
    switch (f) {
      case 'i':
        options |= PCRE2_CASELESS;
        break;
      case 'm':
        options |= PCRE2_MULTILINE;
        break;
      case 's':
        options |= PCRE2_DOTALL;
        break;
      case 'g':
        _impl->global = true;
        break;
      case 'u':
        break;
      default:
        throw Error("Unknown regular expression flag '" + std::string(1, f) + "' for \"" +
                    _impl->pattern + "\"");
    }
  }
  int err = 0;
  PCRE2_SIZE offset = 0;
  _impl->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                              &err, &offset, nullptr);
  if (!_impl->code)
    throw Error("Invalid regular expression \"" + _impl->pattern + "\" at " +
                std::to_string(offset) + ": " + pcreMessage(err));
  _impl->strictCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                    options & ~uint32_t(PCRE2_MATCH_INVALID_UTF), &err, &offset,
                                    nullptr);
  uint32_t count = 0;
  pcre2_pattern_info(_impl->code, PCRE2_INFO_CAPTURECOUNT, &count);
  _impl->groups = static_cast<int>(count);
}

RegExp::RegExp(RegExp&&) noexcept = default;
RegExp& RegExp::operator=(RegExp&&) noexcept = default;
RegExp::~RegExp() = default;

const std::string& RegExp::pattern() const {
  return _impl->pattern;
}
bool RegExp::global() const {
  return _impl->global;
}
int RegExp::groupCount() const {
  return _impl->groups;
}

bool RegExp::match(std::string_view text) {
  return matchSub(text, 0);
}

bool RegExp::matchSub(std::string_view text, size_t pos, size_t len) {
  Impl& m = *_impl;
  m.hasMatch = false;
  m.subject = std::string(text);
  if (pos > text.size()) return false;
  std::string_view window =
      std::string_view(m.subject).substr(0, pos + std::min(len, text.size() - pos));
  if (!m.matchData) m.matchData = std::make_unique<MatchData>(m.code);
  if (!search(m.code, window, pos, 0, m.matchData->data, m.pattern)) return false;
  PCRE2_SIZE* ov = pcre2_get_ovector_pointer(m.matchData->data);
  m.offsets.assign(ov, ov + 2 * (m.groups + 1));
  if (m.offsets[1] < m.offsets[0]) m.offsets[1] = m.offsets[0];
  m.hasMatch = true;
  return true;
}

std::optional<std::string> RegExp::matched(int n) const {
  const Impl& m = *_impl;
  if (!m.hasMatch) throw Error("No match of \"" + m.pattern + "\" to read a group of");
  if (n < 0 || n > m.groups)
    throw Error("No group " + std::to_string(n) + " in \"" + m.pattern + "\"");
  PCRE2_SIZE b = m.offsets[2 * n], e = m.offsets[2 * n + 1];
  if (b == PCRE2_UNSET) return std::nullopt;
  return m.subject.substr(b, e - b);
}

size_t RegExp::matchedPos() const {
  if (!_impl->hasMatch) throw Error("No match of \"" + _impl->pattern + "\"");
  return _impl->offsets[0];
}

size_t RegExp::matchedLength() const {
  if (!_impl->hasMatch) throw Error("No match of \"" + _impl->pattern + "\"");
  return _impl->offsets[1] - _impl->offsets[0];
}

std::string RegExp::matchedLeft() const {
  return _impl->subject.substr(0, matchedPos());
}

std::string RegExp::matchedRight() const {
  return _impl->subject.substr(matchedPos() + matchedLength());
}

std::string RegExp::replace(std::string_view text, std::string_view by) const {
  const Impl& m = *_impl;
  MatchData md(m.code);
  uint32_t options = PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_SUBSTITUTE_UNSET_EMPTY |
                     PCRE2_SUBSTITUTE_UNKNOWN_UNSET;
  if (m.global) options |= PCRE2_SUBSTITUTE_GLOBAL;
  std::string out(text.size() + by.size() + 64, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    PCRE2_SIZE outLength = out.size();
    int rc = pcre2_substitute(m.code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                              options, md.data, nullptr, reinterpret_cast<PCRE2_SPTR>(by.data()),
                              by.size(), reinterpret_cast<PCRE2_UCHAR*>(out.data()), &outLength);
    if (rc >= 0) {
      out.resize(outLength);
      return out;
    }
    if (rc != PCRE2_ERROR_NOMEMORY)
      throw Error("Regular expression \"" + m.pattern + "\" cannot replace with \"" +
                  std::string(by) + "\": " + pcreMessage(rc));
    out.assign(outLength, '\0');  // the length needed, with room for the terminating zero
  }
  throw Error("Regular expression \"" + m.pattern + "\": replacement size changed");
}

std::vector<std::string> RegExp::split(std::string_view text) const {
  std::vector<std::string> pieces;
  size_t pieceStart = 0;
  forEachMatch(_impl->code, _impl->strictCode, _impl->pattern, text, [&](size_t begin, size_t end) {
    if (begin == end && (begin == pieceStart || begin == text.size())) return true;
    pieces.emplace_back(text.substr(pieceStart, begin - pieceStart));
    pieceStart = end;
    return _impl->global;
  });
  pieces.emplace_back(text.substr(pieceStart));
  return pieces;
}

std::vector<std::string> RegExp::matchAll(std::string_view text) const {
  std::vector<std::string> found;
  forEachMatch(_impl->code, _impl->strictCode, _impl->pattern, text, [&](size_t begin, size_t end) {
    found.emplace_back(text.substr(begin, end - begin));
    return true;
  });
  return found;
}

}  // namespace vellum::core
