/*
 * Converts one recorded step to and from its text line. Writing appends straight into the caller's
 * string; reading splits the line with string views, first at "k", then at "m", then at commas and
 * colons, without copying any piece. An absent key list and a null mouse mean no input of that
 * kind, and KtReplay::load relies on this to discard lines that hold neither.
 */
#include "kite/system/replay/FrameRecord.h"

#include <cstdio>
#include <utility>

#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::system::replay {

using vellum::core::make;
using vellum::core::Num;

namespace {

// The piece before the first `separator` (the whole text when there is none); `rest` gets what
// follows it, or nothing.
std::string_view firstPiece(std::string_view text, char separator,
                            std::optional<std::string_view>* rest = nullptr) {
  // A missing separator and an empty remainder stay distinct: "5" leaves `rest` empty, while "5k"
  // gives it a view of length zero. The views point into `text`, which must outlive them.
  size_t at = text.find(separator);
  if (rest) *rest = at == std::string_view::npos ? std::nullopt : std::optional(text.substr(at + 1));
  return text.substr(0, at);
}

void appendNumber(std::string& out, int32_t value) {
  // The longest value, -2147483648, takes 11 characters and a terminator, so the output is never
  // cut.
  char digits[16];
  int n = std::snprintf(digits, sizeof digits, "%d", value);
  out.append(digits, static_cast<size_t>(n));
}

}  // namespace

FrameRecord& FrameRecord::create(double frame_, std::optional<std::vector<CodeValuePair>> keys_,
                                 vellum::core::Ref<MouseRecord> mouse_) {
  frame = Num::floorInt(frame_, 0);
  keys = std::move(keys_);
  mouse = std::move(mouse_);
  return *this;
}

void FrameRecord::destroy() {
  keys.reset();
  mouse = nullptr;
}

void FrameRecord::appendTo(std::string& out) const {
  appendNumber(out, frame);
  // Both letters are written even when their part is empty, so load can split at them: a mouse
  // alone at step 12 gives "12km5,6,1,0".
  out += 'k';
  if (keys) {
    for (size_t i = 0; i < keys->size(); ++i) {
      if (i > 0) out += ',';
      appendNumber(out, (*keys)[i].code);
      out += ':';
      appendNumber(out, (*keys)[i].value);
    }
  }
  out += 'm';
  if (mouse) {
    appendNumber(out, mouse->x);
    out += ',';
    appendNumber(out, mouse->y);
    out += ',';
    appendNumber(out, mouse->button);
    out += ',';
    appendNumber(out, mouse->wheel);
  }
}

std::string FrameRecord::save() const {
  std::string line;
  appendTo(line);
  return line;
}

FrameRecord& FrameRecord::load(std::string_view line) {
  std::optional<std::string_view> rest;
  frame = Num::parseInt(firstPiece(line, 'k', &rest));
  // Cleared before parsing, so a reused record keeps nothing from its earlier line.
  keys.reset();
  mouse = nullptr;
  if (!rest) return *this;
  // Text after a second "k" or a second "m" is not part of the record.
  std::string_view record = firstPiece(*rest, 'k');
  std::optional<std::string_view> mousePart;
  std::string_view keyPart = firstPiece(record, 'm', &mousePart);
  if (mousePart) mousePart = firstPiece(*mousePart, 'm');

  while (!keyPart.empty()) {
    std::optional<std::string_view> more;
    std::string_view pair = firstPiece(keyPart, ',', &more);
    std::optional<std::string_view> value;
    std::string_view code = firstPiece(pair, ':', &value);
    // Needs exactly one colon: "65" and "65:1:2" are skipped and the pairs after them are still
    // read. The list is created at the first good pair, so it is never present but empty.
    if (value && value->find(':') == std::string_view::npos) {
      if (!keys) keys.emplace();
      keys->push_back({Num::parseInt(code), Num::parseInt(*value)});
    }
    if (!more) break;
    keyPart = *more;
  }

  if (mousePart && !mousePart->empty()) {
    int32_t numbers[4] = {0, 0, 0, 0};
    std::optional<std::string_view> next = *mousePart;
    int count = 0;
    // Stops after four numbers and ignores the rest. An empty piece counts, so "320,-4,1," still
    // makes a mouse with wheel 0, while "320,-4,1" makes none.
    while (next && count < 4) {
      std::optional<std::string_view> after;
      numbers[count++] = Num::parseInt(firstPiece(*next, ',', &after));
      next = after;
    }
    if (count == 4) mouse = make<MouseRecord>(numbers[0], numbers[1], numbers[2], numbers[3]);
  }
  return *this;
}

}  // namespace kite::system::replay

VELLUM_DEFINE_CLASS(kite::system::replay::FrameRecord, "kite.system.replay.FrameRecord",
                    vellum::core::Object) {
  using kite::system::replay::FrameRecord;
  c.field("frame", &FrameRecord::frame).constructor();
}
