/*
 * Edits a text by keyboard and mouse, and draws a caret, a border and a background with it. Stage
 * events reach onKeyDown and onTextInput, which act only with focus, change the text through
 * set_text and report edits through onChange. set_text measures a box per character; caret
 * placement, clicks and scrolling all read those boxes, so they must match the text. Indices and
 * lengths count code points, not bytes. calcFrame repaints the decorations and then places the
 * caret again.
 */
#include "kite/addons/ui/KtInputText.h"

#include <algorithm>
#include <utility>

#include <utf8proc.h>

#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/util/KtDestroyUtil.h"
#include "kite/util/KtTimer.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Enum.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/RegExp.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Stage.h"
#include "vellum/events/KeyboardEvent.h"
#include "vellum/events/TextEvent.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"

namespace kite::addons::ui {

using kite::math::KtRect;
using kite::text::KtTextBorderStyle;
using kite::util::KtDestroyUtil;
using kite::util::KtTimer;
using vellum::core::Dynamic;
using vellum::core::DynamicArray;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::core::RegExp;
using vellum::geom::Rectangle;

namespace {

using Listener = vellum::core::Callable<void(vellum::events::Event&)>;

// The text as code points; bytes that are not UTF-8 count as one replacement character each,
// so an index never lands inside a character.
std::u32string codePoints(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  utf8proc_ssize_t at = 0;
  const auto size = static_cast<utf8proc_ssize_t>(text.size());
  while (at < size) {
    utf8proc_int32_t code = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(bytes + at, size - at, &code);
    // A bad byte is stepped over alone: the bytes 61 FF 62 give three code points, a, U+FFFD and
    // b.
    if (n <= 0) {
      out.push_back(0xFFFD);
      ++at;
    } else {
      out.push_back(static_cast<char32_t>(code));
      at += n;
    }
  }
  return out;
}

std::string utf8(std::u32string_view codes) {
  std::string out;
  out.reserve(codes.size());
  utf8proc_uint8_t buffer[4];
  for (char32_t c : codes) {
    const auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), buffer);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
  }
  return out;
}

// The field's own characters from `begin` (clamped), `count` of them (the rest for npos).
std::string slice(const std::u32string& codes, size_t begin, size_t count = std::u32string::npos) {
  // substr throws when it starts past the end, hence the clamp; a count that is too large it cuts
  // down itself.
  begin = std::min(begin, codes.size());
  return utf8(std::u32string_view(codes).substr(begin, count));
}

// Sets the alpha to 255 and keeps the colour: 0x00123456 becomes 0xFF123456.
uint32_t opaque(uint32_t argb) { return argb | 0xFF000000u; }

}  // namespace

void KtInputText::init(double x_, double y_, double fieldWidth, std::optional<std::string> text_,
                       double size, uint32_t textColor, uint32_t backgroundColor_,
                       bool embeddedFont) {
  KtText::init(x_, y_, fieldWidth, text_, size, embeddedFont);
  set_backgroundColor(backgroundColor_);
  // Colour 0 means no background. The flag also decides below whether the border sprite is made,
  // so a field begun with colour 0 gets neither sprite.
  background = backgroundColor_ != 0;
  set_color(textColor);
  set_caretColor(textColor);
  caret = make<KtSprite>(0, 0);
  caret->makeGraphic(caretWidth, Num::toInt(size + 2.0, 0), 0xFFFFFFFFu);
  _caretTimer = make<KtTimer>();
  set_caretIndex(0);
  // Setting false acts even if there was no focus before, and that is what hides the new caret
  // here.
  set_hasFocus(false);
  if (background) {
    fieldBorderSprite = make<KtSprite>(x, y);
    backgroundSprite = make<KtSprite>(x, y);
  }
  set_lines(1);
  listenToStage();
  set_text(text_.value_or(std::string()));
  calcFrame();
}

void KtInputText::listenToStage() {
  if (_listening || get_destroyed()) return;
  vellum::display::Stage* stage = KtG::get_stage();
  if (!stage) return;
  // Held weakly: the stage never keeps a field alive.
  stage->addEventListener(vellum::events::KeyboardEvent::KEY_DOWN,
                          Listener::bind(this, &KtInputText::onKeyDown));
  stage->addEventListener(vellum::events::TextEvent::TEXT_INPUT,
                          Listener::bind(this, &KtInputText::onTextInput));
  _listening = true;
}

void KtInputText::stopListening() {
  if (!_listening) return;
  if (vellum::display::Stage* stage = KtG::get_stage()) {
    stage->removeEventListener(vellum::events::KeyboardEvent::KEY_DOWN,
                               Listener::bind(this, &KtInputText::onKeyDown));
    stage->removeEventListener(vellum::events::TextEvent::TEXT_INPUT,
                               Listener::bind(this, &KtInputText::onTextInput));
  }
  _listening = false;
}

void KtInputText::destroy() {
  stopListening();
  // The decorations share the field's scroll factor, which the field gives back itself.
  for (Ref<KtSprite>* sprite : {&backgroundSprite, &fieldBorderSprite, &caret}) {
    if (*sprite) (*sprite)->scrollFactor = nullptr;
    *sprite = KtDestroyUtil::destroy(*sprite);
  }
  if (_caretTimer) _caretTimer->cancel();
  _caretTimer = KtDestroyUtil::destroy(_caretTimer);
  callback = nullptr;
  shape = nullptr;
  if (_charBoundaries) {
    for (auto& box : *_charBoundaries) KtDestroyUtil::put(box);
    _charBoundaries.reset();
  }
  KtText::destroy();
}

void KtInputText::update(double elapsed) {
  KtText::update(elapsed);
  if (get_destroyed()) return;
  if (!_listening) listenToStage();
  const auto& mouse = KtG::mouse;
  if (!mouse || !mouse->get_justPressed()) return;
  if (mouse->overlaps(self<KtInputText>())) {
    // The order matters for the first click: set_hasFocus moves the caret to the end when focus is
    // gained, so the clicked place holds only for a field that already had focus.
    set_caretIndex(getCaretIndex());
    set_hasFocus(true);
  } else {
    set_hasFocus(false);
  }
}

// --- Keys, edits and filters ---

void KtInputText::onKeyDown(vellum::events::Event& event) {
  if (!hasFocus || get_destroyed()) return;
  const auto& key = event.as<vellum::events::KeyboardEvent>();
  const std::u32string codes = codePoints(text);
  const int32_t length = static_cast<int32_t>(codes.size());
  // Where edits happen: no position (-1) edits at the end, and a caret stored past the end
  // (length + 1) edits there too, so nothing reads outside the text.
  const int32_t at = caretIndex < 0 ? length : std::min(caretIndex, length);
  switch (key.keyCode) {
    case 16:   // Shift
    case 17:   // Control
    case 27:   // Escape
    case 220:  // backslash: never typed
      return;
    case 37:  // Left
      if (at > 0 && caretIndex != 0) {
        set_caretIndex(caretIndex < 0 ? at - 1 : caretIndex - 1);
        // The text is unchanged; setting it again runs onSetTextCheck, which scrolls the field to
        // the new caret.
        set_text(text);
      }
      return;
    case 39:  // Right
      if (caretIndex >= 0 && caretIndex < length) {
        set_caretIndex(caretIndex + 1);
        set_text(text);
      }
      return;
    case 35:  // End
      set_caretIndex(length);
      set_text(text);
      return;
    case 36:  // Home
      set_caretIndex(0);
      set_text(text);
      return;
    case 8:  // Backspace
      if (at > 0) {
        // The caret moves first because set_text scrolls to wherever it stands. For "abcd" with
        // the caret at 2, the slices are "a" and "cd" and the caret goes to 1.
        set_caretIndex(at - 1);
        set_text(shaped(slice(codes, 0, static_cast<size_t>(at - 1)) +
                        slice(codes, static_cast<size_t>(at))));
        onChange(BACKSPACE_ACTION);
      }
      return;
    case 46:  // Delete
      // "abcd" with the caret at 1 becomes "acd" and the caret keeps its index; at 4 there is
      // nothing to take and nothing is reported.
      if (length > 0 && at < length) {
        set_text(shaped(slice(codes, 0, static_cast<size_t>(at)) +
                        slice(codes, static_cast<size_t>(at) + 1)));
        onChange(DELETE_ACTION);
      }
      return;
    case 13:  // Enter: reported, never a line break
      onChange(ENTER_ACTION);
      return;
    default:
      // Letters come as the layout types them (onTextInput), never from the key's place.
      return;
  }
}

void KtInputText::onTextInput(vellum::events::Event& event) {
  if (!hasFocus || get_destroyed()) return;
  typeText(event.as<vellum::events::TextEvent>().text);
}

// Returns true when something was entered. One character that cannot be typed refuses the whole
// input, U+FFFD among them since it marks a bad byte, while the filter merely drops what it does
// not accept: with ONLY_NUMERIC, "a1" enters "1".
bool KtInputText::typeText(const std::string& typed) {
  const std::u32string added = codePoints(typed);
  if (added.empty()) return false;
  // A backslash is never typed, as its key never was.
  for (char32_t c : added)
    if (c < 32 || (c >= 127 && c < 160) || c == 0xFFFD || c == U'\\' || !draws(c)) return false;
  const std::string passed = filter(typed);
  const int32_t count = static_cast<int32_t>(codePoints(passed).size());
  if (count == 0) return false;
  const int32_t length = textLength();
  if (maxLength != 0 && length + count >= maxLength) return false;
  const int32_t at = caretIndex < 0 ? length : std::min(caretIndex, length);
  // The text goes before the caret because set_caretIndex checks the index against the length.
  // Three characters typed after "ab" give index 5, and against the old length of 2 that would be
  // past 3 and turn into -1.
  set_text(shaped(insertSubstring(text, passed, at)));
  set_caretIndex(at + count);
  onChange(INPUT_ACTION);
  return true;
}

bool KtInputText::draws(char32_t codePoint) {
  return !textField || textField->draws(codePoint);
}

// The result of shape is taken only if it has as many code points as the input: turning "e" into
// "é" is kept, while turning "ß" into "SS" is dropped and the unshaped text is used.
std::string KtInputText::shaped(const std::string& value) const {
  if (!shape) return value;
  std::string out = shape(value);
  // A shape that changed the count would move the caret off its character.
  return codePointCount(out) == codePointCount(value) ? out : value;
}

// Keys and typing report here. The property setters that rewrite the text do not, so the callback
// hears nothing of them.
void KtInputText::onChange(const std::string& action) {
  if (callback) callback(text, action);
}

// Case comes first, so a custom pattern sees text already converted. The built-in classes are
// ASCII: ONLY_ALPHA takes out an accented letter as it does a digit.
std::string KtInputText::filter(const std::string& value) {
  std::string out = value;
  if (forceCase == UPPER_CASE)
    out = U::toUpper(out);
  else if (forceCase == LOWER_CASE)
    out = U::toLower(out);
  switch (filterMode) {
    case NO_FILTER:
      return out;
    case ONLY_ALPHA:
      return RegExp("[^a-zA-Z]*", "g").replace(out, "");
    case ONLY_NUMERIC:
      return RegExp("[^0-9]*", "g").replace(out, "");
    case ONLY_ALPHANUMERIC:
      return RegExp("[^a-zA-Z0-9]*", "g").replace(out, "");
    case CUSTOM_FILTER:
      // Without a pattern there is nothing to take out.
      return customFilterPattern ? customFilterPattern->replace(out, "") : out;
    default:
      throw Error("KtInputText: Unknown filterMode (" + std::to_string(filterMode) + ")");
  }
}

// Puts insert before the character at index: "c" at 2 in "abd" gives "abcd". A negative index
// means the start, and one past the end is clamped by slice, so it appends.
std::string KtInputText::insertSubstring(const std::string& source, const std::string& insert,
                                         int32_t index) {
  const std::u32string codes = codePoints(source);
  if (index == static_cast<int32_t>(codes.size())) return source + insert;
  const size_t at = index < 0 ? 0 : static_cast<size_t>(index);
  return slice(codes, 0, at) + insert + slice(codes, at);
}

void KtInputText::toggleCaret(const Ref<KtTimer>&) {
  if (caret) caret->set_visible(!caret->visible);
}

int32_t KtInputText::textLength() const { return codePointCount(text); }

int32_t KtInputText::codePointCount(const std::string& value) {
  return static_cast<int32_t>(codePoints(value).size());
}

// --- Properties ---

std::shared_ptr<RegExp> KtInputText::set_customFilterPattern(std::shared_ptr<RegExp> value) {
  customFilterPattern = std::move(value);
  // Giving a pattern also selects it: the mode changes and the present text is filtered at once. A
  // null pattern still selects CUSTOM_FILTER, which then takes nothing out.
  set_filterMode(CUSTOM_FILTER);
  return customFilterPattern;
}

uint32_t KtInputText::set_caretColor(uint32_t value) {
  caretColor = value;
  dirty = true;
  return value;
}

int32_t KtInputText::set_caretWidth(int32_t value) {
  caretWidth = value;
  dirty = true;
  return value;
}

// Adds a record holding the current text to the very list it was given, so the caller sees the
// entry too, and setting the same list twice adds two. The text in the record does not follow
// later edits.
Ref<DynamicArray> KtInputText::set_params(const Ref<DynamicArray>& value) {
  params = value ? value : Ref<DynamicArray>(std::make_shared<DynamicArray>());
  auto record = Dynamic::map();
  record->set("name", Dynamic("value"));
  record->set("value", Dynamic(text));
  params->push_back(Dynamic(record));
  return value;
}

bool KtInputText::set_hasFocus(bool value) {
  const bool was = hasFocus;
  // Setting true again on a focused field neither restarts the blink nor moves the caret.
  if (value && !was) {
    if (_caretTimer) _caretTimer->cancel();
    _caretTimer = make<KtTimer>()->start(BLINK_PERIOD, KtTimer::Callback::bind(this, &KtInputText::toggleCaret), 0);
    if (caret) caret->set_visible(true);
    set_caretIndex(textLength());
  } else if (!value) {
    if (caret) caret->set_visible(false);
    if (_caretTimer) _caretTimer->cancel();
  }
  if (value != was) calcFrame();
  hasFocus = value;
  return value;
}

int32_t KtInputText::set_forceCase(int32_t value) {
  forceCase = value;
  set_text(filter(text));
  return forceCase;
}

int32_t KtInputText::set_filterMode(int32_t value) {
  filterMode = value;
  set_text(filter(text));
  return filterMode;
}

// Shortens a text already too long, keeping its start: 3 cuts "hello" to "hel". Zero or a negative
// value cuts nothing.
int32_t KtInputText::set_maxLength(int32_t value) {
  maxLength = value;
  const std::u32string codes = codePoints(text);
  if (value > 0 && value < static_cast<int32_t>(codes.size()))
    set_text(slice(codes, 0, static_cast<size_t>(value)));
  return maxLength;
}

int32_t KtInputText::set_lines(int32_t value) {
  // Zero is refused and keeps the old count; more than one turns on wrapping.
  if (value == 0) return 0;
  if (textField) {
    textField->set_wordWrap(value > 1);
    textField->set_multiline(value > 1);
    _regen = true;
  }
  lines = value;
  calcFrame();
  return lines;
}

bool KtInputText::get_passwordMode() {
  return textField && textField->get_displayAsPassword();
}

bool KtInputText::set_passwordMode(bool value) {
  if (textField) {
    textField->set_displayAsPassword(value);
    _regen = true;
  }
  calcFrame();
  return value;
}

uint32_t KtInputText::set_fieldBorderColor(uint32_t value) {
  fieldBorderColor = value;
  calcFrame();
  return value;
}

int32_t KtInputText::set_fieldBorderThickness(int32_t value) {
  fieldBorderThickness = value;
  calcFrame();
  return value;
}

uint32_t KtInputText::set_backgroundColor(uint32_t value) {
  backgroundColor = value;
  calcFrame();
  return value;
}

// --- Measuring, caret placement and scrolling ---

std::string KtInputText::set_text(std::string value) {
  // Read before the text changes, since onSetTextCheck starts from the old scroll position.
  if (textField) lastScroll = textField->get_scrollH();
  std::string result = KtText::set_text(value);
  if (!textField) return result;
  const std::u32string codes = codePoints(value);
  prepareCharBoundaries(static_cast<int32_t>(codes.size()));
  // The field is emptied and refilled one character at a time, and the growth of its text width
  // gives each box. Widths of 6 and then 11 make a box at x 2 that is 6 wide and one at x 8 that
  // is 5 wide, so neighbours share an edge.
  textField->set_text(std::string());
  double lastW = 0, textH = 0;
  for (size_t i = 0; i < codes.size(); ++i) {
    textField->appendText(utf8(std::u32string_view(codes).substr(i, 1)));
    const double textW = textField->get_textWidth();
    if (i == 0) textH = textField->get_textHeight();
    KtRect& box = *(*_charBoundaries)[i];
    box.x = lastW + 2;
    box.y = 2;
    box.width = textW - lastW;
    box.height = textH;
    lastW = textW;
  }
  textField->set_text(value);
  onSetTextCheck();
  return result;
}

// Resizes the list by trading with the pool, so boxes already there are reused. A new box means
// nothing until set_text fills it.
void KtInputText::prepareCharBoundaries(int32_t count) {
  if (!_charBoundaries) _charBoundaries.emplace();
  auto& boxes = *_charBoundaries;
  const size_t n = count < 0 ? 0 : static_cast<size_t>(count);
  while (boxes.size() > n) {
    KtDestroyUtil::put(boxes.back());
    boxes.pop_back();
  }
  while (boxes.size() < n) boxes.push_back(KtRect::get());
}

std::optional<Rectangle> KtInputText::getCharBoundaries(int32_t index) {
  if (!_charBoundaries || _charBoundaries->empty() || index < 0) return std::nullopt;
  // An index past the end gives the last character's box. onSetTextCheck needs this for a caret
  // after the last letter.
  const size_t i = std::min(static_cast<size_t>(index), _charBoundaries->size() - 1);
  const KtRect& box = *(*_charBoundaries)[i];
  return Rectangle(box.x, box.y, box.width, box.height);
}

// The y is ignored, as the boxes form one row. Returns -1 without a text field or boxes, and for a
// point left of the first box.
int32_t KtInputText::getCharIndexAtPoint(double x_, double) {
  if (!textField) return -1;
  x_ += textField->get_scrollH() + 2;
  const double fieldW = textField->get_width();
  const double textW = textField->get_textWidth();
  const bool hasBoxes = _charBoundaries && !_charBoundaries->empty();
  // The boxes are measured from the left, so a point is moved back by the free space. With a field
  // of 100, a text of 40 and no scroll, a point at 70 becomes 72, then 12 when right-aligned or 42
  // when centred.
  if (hasBoxes && textW <= fieldW) {
    const std::string align = getAlignStr();
    if (align == "right")
      x_ = x_ - fieldW + textW;
    else if (align == "center")
      x_ = x_ - fieldW / 2 + textW / 2;
  }
  if (!hasBoxes) return -1;
  const auto& boxes = *_charBoundaries;
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (boxes[i]->x <= x_ && x_ <= boxes[i]->x + boxes[i]->width) return static_cast<int32_t>(i);
  }
  // To the right of the text the index is the length, which is the caret after the last character.
  if (x_ > textW) return static_cast<int32_t>(boxes.size());
  return -1;
}

int32_t KtInputText::getCaretIndex() {
  const auto& mouse = KtG::mouse;
  if (!mouse) return -1;
  // Where the letters are drawn: an offset moves them off the field's corner.
  return getCharIndexAtPoint(mouse->x - x, mouse->y - (y - offset->y));
}

std::string KtInputText::getAlignStr() {
  if (!_defaultFormat || !_defaultFormat->align) return "left";
  return kite::text::KtTextAlign::fromVellum(_defaultFormat->align).toString();
}

int32_t KtInputText::set_caretIndex(int32_t index) {
  double offset_ = 0;
  const double fieldW = textField ? textField->get_width() : 0;
  const double textW = textField ? textField->get_textWidth() : 0;
  const double scroll = textField ? textField->get_scrollH() : 0;
  const std::string align = getAlignStr();
  // The free space left of the text is added to the boxes' own positions. For a field of 100 and a
  // text of 40, right gives 100 - 2 - 40 - 2 = 56, and centre gives 58 / 2 = 29 with no scroll.
  if (align == "right") {
    offset_ = std::max(0.0, fieldW - 2 - textW - 2);
  } else if (align == "center") {
    offset_ = (fieldW - 2 - textW) / 2 + scroll / 2;
    if (offset_ <= 1) offset_ = 0;
  }
  const int32_t length = textLength();
  // Up to length + 1 is kept as given; beyond that the index becomes -1, no position. With 5
  // characters, 6 stays and 7 turns into -1.
  caretIndex = index > length + 1 ? -1 : index;
  if (!caret) return caretIndex;
  // The caret stands by the letters as drawn, which an offset moves off the field's corner.
  if (caretIndex != -1) {
    // Before a character the caret takes that box's left edge, after the last one its right edge;
    // an empty text has no box, so the caret goes 2 pixels in.
    if (caretIndex < length) {
      if (auto box = getCharBoundaries(caretIndex)) {
        caret->set_x(offset_ + box->left() + x);
        caret->set_y(box->top() + y - offset->y);
      }
    } else if (auto box = getCharBoundaries(caretIndex - 1)) {
      caret->set_x(offset_ + box->right() + x);
      caret->set_y(box->top() + y - offset->y);
    } else if (length == 0) {
      caret->set_x(x + offset_ + 2);
      caret->set_y(y + 2 - offset->y);
    }
  }
  caret->set_x(caret->x - scroll);
  // In a single line a caret past the right edge is held 2 pixels inside it.
  if (lines == 1 && caret->x + caret->get_width() > x + get_width())
    caret->set_x(x + get_width() - 2);
  return caretIndex;
}

void KtInputText::onSetTextCheck() {
  if (!textField) return;
  // No caret position means the last character. An empty text has no box and leaves the scroll
  // alone.
  const auto box = getCharBoundaries(caretIndex == -1 ? textLength() - 1 : caretIndex);
  if (!box) return;
  const double fieldW = textField->get_width();
  int32_t scroll = lastScroll;
  // Scrolls just far enough to show the box. In a field of 100, a right edge at 130 with no scroll
  // gives -(98 - 130) = 32; going back to a box whose left is 20, the scroll of 32 becomes 18.
  if (box->right() > lastScroll + fieldW - 2)
    scroll = -Num::toInt(fieldW - 2 - box->right(), 0);
  else if (lastScroll > box->left())
    scroll = Num::toInt(box->left(), 0) - 2;
  textField->set_scrollH(scroll);
  calcFrame();
}

// --- Decorations and drawing ---

std::string KtInputText::caretKey() const {
  // The key names the sizes, colours and border that the caret is painted with; a setting left out
  // would let carets that differ share one bitmap. Colours print as signed numbers, so opaque
  // black is -16777216.
  const int32_t h = (_defaultFormat && _defaultFormat->size ? Num::toInt(*_defaultFormat->size, 0)
                                                            : 0) + 2;
  const auto borderC = static_cast<int32_t>(opaque(static_cast<uint32_t>(borderColor)));
  const auto caretC = static_cast<int32_t>(opaque(caretColor));
  return "caret" + std::to_string(caretWidth) + "x" + std::to_string(h) + "c:" +
         std::to_string(caretC) + "b:" +
         std::string(vellum::core::Enum<KtTextBorderStyle>::toString(borderStyle)) + "," +
         Num::toText(borderSize) + "," + std::to_string(borderC);
}

void KtInputText::calcFrame(bool runOnCpp) {
  KtText::calcFrame(runOnCpp);
  if (!textField) return;
  const double fieldW = get_width(), fieldH = get_height();
  const int32_t t = fieldBorderThickness;
  if (fieldBorderSprite) {
    if (t > 0) {
      // The border is a filled rectangle larger by t on each side: a field of 100 x 20 with t = 1
      // gets 102 x 22, placed one pixel up and left.
      fieldBorderSprite->makeGraphic(Num::toInt(fieldW + 2.0 * t, 0), Num::toInt(fieldH + 2.0 * t, 0),
                                     fieldBorderColor);
      fieldBorderSprite->set_x(x - t);
      fieldBorderSprite->set_y(y - t);
    } else if (t == 0) {
      fieldBorderSprite->set_visible(false);
    }
  }
  if (backgroundSprite) {
    if (background) {
      backgroundSprite->makeGraphic(Num::toInt(fieldW, 0), Num::toInt(fieldH, 0), backgroundColor);
      backgroundSprite->set_x(x);
      backgroundSprite->set_y(y);
    } else {
      backgroundSprite->set_visible(false);
    }
  }
  if (!caret) return;
  const int32_t barH = Num::toInt(get_size() + 2, 0);
  // paint holds w and h by reference, so a style that needs more room enlarges them before it
  // paints.
  int32_t w = caretWidth, h = barH;
  const uint32_t borderC = opaque(static_cast<uint32_t>(borderColor));
  const uint32_t caretC = opaque(caretColor);
  const std::string key = caretKey();
  // The cache may hand back a graphic made before: every style paints all of its pixels.
  auto paint = [&](uint32_t fill) {
    caret->makeGraphic(std::max(w, 1), std::max(h, 1), fill, false, key);
    return caret->graphic ? caret->graphic->bitmap : nullptr;
  };
  switch (borderStyle) {
    case KtTextBorderStyle::NONE:
      paint(caretC);
      caret->offset->set(0, 0);
      break;
    case KtTextBorderStyle::SHADOW: {
      // A caret of 1 x 10 with a border of 1 needs 2 x 11: the shadow bar starts at (1, 1), and
      // the caret bar is filled after it because the two can overlap.
      const int32_t grow = Num::toInt(borderSize, 0);
      w += grow;
      h += grow;
      if (auto bits = paint(0)) {
        bits->fillRect(bits->rect(), 0);
        bits->fillRect(Rectangle(borderSize, borderSize, caretWidth, barH), borderC);
        bits->fillRect(Rectangle(0, 0, caretWidth, barH), caretC);
      }
      caret->offset->set(0, 0);
      break;
    }
    case KtTextBorderStyle::OUTLINE:
    case KtTextBorderStyle::OUTLINE_FAST: {
      // Here the border goes on both sides, so the same 1 x 10 caret needs 3 x 12, with the bar at
      // (1, 1).
      const int32_t grow = Num::toInt(2 * borderSize, 0);
      w += grow;
      h += grow;
      if (auto bits = paint(borderC)) {
        bits->fillRect(bits->rect(), borderC);
        bits->fillRect(Rectangle(borderSize, borderSize, caretWidth, barH), caretC);
      }
      // Shifts the sprite by the border so that the bar, not its outline, stands at the caret's
      // place.
      caret->offset->set(borderSize, borderSize);
      break;
    }
  }
  _caretPainted = true;
  // The size is set before set_caretIndex runs, which compares the caret's width with the field's
  // right edge.
  caret->set_width(w);
  caret->set_height(h);
  set_caretIndex(caretIndex);
}

double KtInputText::set_size(double value) {
  KtText::set_size(value);
  if (caret) {
    // A plain white bar stands in until calcFrame paints the styled caret, so the flag is cleared
    // and draw tints it.
    caret->makeGraphic(1, Num::toInt(value + 2, 0), 0xFFFFFFFFu);
    _caretPainted = false;
  }
  return value;
}

double KtInputText::set_x(double value) {
  if (fieldBorderSprite && fieldBorderThickness > 0) fieldBorderSprite->set_x(value - fieldBorderThickness);
  if (backgroundSprite && background) backgroundSprite->set_x(value);
  return KtText::set_x(value);
}

double KtInputText::set_y(double value) {
  if (fieldBorderSprite && fieldBorderThickness > 0) fieldBorderSprite->set_y(value - fieldBorderThickness);
  if (backgroundSprite && background) backgroundSprite->set_y(value);
  return KtText::set_y(value);
}

void KtInputText::drawSprite(const Ref<KtSprite>& sprite) {
  if (!sprite || !sprite->visible) return;
  // Handed over at each draw, so the decorations follow the field's cameras and scroll factor. The
  // scroll factor is shared, which is why destroy clears it from them first.
  sprite->scrollFactor = scrollFactor;
  sprite->set_cameras(get_cameras());
  sprite->draw();
}

void KtInputText::draw() {
  // Back to front: the background has to cover the middle of the border, and the caret lies on the
  // text.
  drawSprite(fieldBorderSprite);
  drawSprite(backgroundSprite);
  KtText::draw();
  if (!caret) return;
  // A caret painted in its colour is drawn as it is; the plain white bar is tinted.
  const uint32_t tint = _caretPainted ? 0xFFFFFFu : caretColor & 0xFFFFFFu;
  if (caret->color != tint) caret->set_color(tint);
  drawSprite(caret);
}

// --- Reflection views ---

Dynamic KtInputText::boxedPattern() {
  return customFilterPattern ? vellum::core::box(customFilterPattern) : Dynamic();
}

void KtInputText::setBoxedPattern(Dynamic value) {
  // A value of another type unboxes to null, which still selects CUSTOM_FILTER through the setter.
  set_customFilterPattern(vellum::core::unbox<std::shared_ptr<RegExp>>(value).value_or(nullptr));
}

Dynamic KtInputText::boxedCallback() {
  return callback ? vellum::core::box(callback) : Dynamic();
}

void KtInputText::setBoxedCallback(Dynamic value) {
  callback = vellum::core::unbox<Callback>(value).value_or(nullptr);
}

// Builds a new list each time, so adding or removing entries there leaves the field's own list as
// it was. It is null before the first measuring and after destroy.
Ref<DynamicArray> KtInputText::boundariesList() {
  if (!_charBoundaries) return nullptr;
  auto list = std::make_shared<DynamicArray>();
  for (const auto& box : *_charBoundaries) list->push_back(Dynamic(box));
  return list;
}

}  // namespace kite::addons::ui

// Properties are registered with their setters, so a write by name filters, moves the caret or
// repaints as a call would; background is a plain field, and a write to it shows no sooner than
// the next calcFrame.
VELLUM_DEFINE_CLASS(kite::addons::ui::KtInputText, "kite.addons.ui.KtInputText",
                    kite::text::KtText) {
  using kite::addons::ui::KtInputText;
  c.accessor("customFilterPattern", &KtInputText::boxedPattern, &KtInputText::setBoxedPattern)
      .field("background", &KtInputText::background)
      .property("caretColor", &KtInputText::caretColor, &KtInputText::set_caretColor)
      .property("caretWidth", &KtInputText::caretWidth, &KtInputText::set_caretWidth)
      .property("params", &KtInputText::params, &KtInputText::set_params)
      .accessor("passwordMode", &KtInputText::get_passwordMode, &KtInputText::set_passwordMode)
      .property("hasFocus", &KtInputText::hasFocus, &KtInputText::set_hasFocus)
      .property("caretIndex", &KtInputText::caretIndex, &KtInputText::set_caretIndex)
      .property("forceCase", &KtInputText::forceCase, &KtInputText::set_forceCase)
      .property("maxLength", &KtInputText::maxLength, &KtInputText::set_maxLength)
      .property("lines", &KtInputText::lines, &KtInputText::set_lines)
      .property("filterMode", &KtInputText::filterMode, &KtInputText::set_filterMode)
      .property("fieldBorderColor", &KtInputText::fieldBorderColor,
                &KtInputText::set_fieldBorderColor)
      .property("fieldBorderThickness", &KtInputText::fieldBorderThickness,
                &KtInputText::set_fieldBorderThickness)
      .property("backgroundColor", &KtInputText::backgroundColor,
                &KtInputText::set_backgroundColor)
      .field("backgroundSprite", &KtInputText::backgroundSprite)
      .field("_caretTimer", &KtInputText::_caretTimer)
      .field("caret", &KtInputText::caret)
      .field("fieldBorderSprite", &KtInputText::fieldBorderSprite)
      .accessor("_charBoundaries", &KtInputText::boundariesList)
      .field("lastScroll", &KtInputText::lastScroll)
      // Not one of the field's own listed members, but reachable by name; the registry lists
      // every member it holds, so it comes last.
      .accessor("callback", &KtInputText::boxedCallback, &KtInputText::setBoxedCallback)
      .constructor();
}
