#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vellum/display/DisplayChange.h"
#include "vellum/display/InteractiveObject.h"
#include "vellum/geom/Rectangle.h"
#include "vellum/text/AntiAliasType.h"
#include "vellum/text/TextFieldAutoSize.h"
#include "vellum/text/TextFieldType.h"
#include "vellum/text/TextFormat.h"
#include "vellum/text/TextLayout.h"
#include "vellum/text/TextLineMetrics.h"

namespace vellum::display {
class BitmapData;
}

namespace vellum::text {

// A box of text with per-character formats. Texts are UTF-8; indices count characters (code
// points). Setting `text` gives the whole text the default format and drops earlier
// setTextFormat ranges. The box is `width` × `height` (100 × 100 when made).
//
// The text is laid out (TextLayout) when something is measured or drawn after a change, with
// a gutter of 2 pixels inside the box. Auto-size (any mode but NONE) makes the box the text's
// height plus 4 and, without word wrap, its width plus 4, keeping the left edge (LEFT), the
// centre (CENTER) or the right edge (RIGHT) in place.
class TextField : public display::InteractiveObject {
  VELLUM_CLASS(TextField)
 public:
  void init();

  const std::string& get_text() const { return _text; }
  std::string set_text(std::string v);
  void appendText(const std::string& v);
  // The characters in the text.
  int32_t get_length() const;
  // The markup last assigned, or the plain text with "&", "<", ">" and '"' escaped after `text` was
  // set. Assigning markup sets `text` to it without tags ("<br>" and "</p>" become line
  // breaks) and with the five standard entities decoded.
  const std::string& get_htmlText() const { return _htmlText; }
  std::string set_htmlText(std::string v);

  // A copy; assigning one copies it as well. Applies to text set afterwards.
  core::Ref<TextFormat> get_defaultTextFormat() const { return _defaultFormat->clone(); }
  void set_defaultTextFormat(const core::Ref<TextFormat>& f);
  // Applies the properties that `format` sets to the characters from `beginIndex` up to but
  // not including `endIndex`. A negative begin means the start, a negative end the end of the
  // text; later calls win where ranges overlap.
  void setTextFormat(const core::Ref<TextFormat>& format, int32_t beginIndex = -1,
                     int32_t endIndex = -1);
  // The properties shared by every character of the range (the same index rules); the default
  // format for an empty range.
  core::Ref<TextFormat> getTextFormat(int32_t beginIndex = -1, int32_t endIndex = -1) const;

  // The default format's colour; setting it recolours the whole text.
  uint32_t get_textColor() const;
  uint32_t set_textColor(uint32_t rgb);

  bool get_wordWrap() const { return _wordWrap; }
  bool set_wordWrap(bool v) { return changed(_wordWrap = v); }
  bool get_multiline() const { return _multiline; }
  bool set_multiline(bool v) { return changed(_multiline = v); }
  TextFieldAutoSize get_autoSize() const { return _autoSize; }
  TextFieldAutoSize set_autoSize(TextFieldAutoSize v) { return changed(_autoSize = v); }
  bool get_selectable() const { return _selectable; }
  bool set_selectable(bool v) { return _selectable = v; }
  bool get_embedFonts() const { return _embedFonts; }
  bool set_embedFonts(bool v) { return marked(_embedFonts = v); }
  TextFieldType get_type() const { return _type; }
  TextFieldType set_type(TextFieldType v) { return changed(_type = v); }
  AntiAliasType get_antiAliasType() const { return _antiAliasType; }
  AntiAliasType set_antiAliasType(AntiAliasType v) { return marked(_antiAliasType = v); }
  // The text is measured and drawn with every character but line breaks masked; `text`
  // keeps the real characters.
  bool get_displayAsPassword() const { return _displayAsPassword; }
  bool set_displayAsPassword(bool v) { return changed(_displayAsPassword = v); }
  // Whether the sizes are in the layout's unit (TextLayoutOptions::inDesignUnit).
  bool get_inDesignUnit() const { return _inDesignUnit; }
  bool set_inDesignUnit(bool v) { return changed(_inDesignUnit = v); }
  bool get_border() const { return _border; }
  bool set_border(bool v) { return marked(_border = v); }
  uint32_t get_borderColor() const { return _borderColor; }
  uint32_t set_borderColor(uint32_t v) { return marked(_borderColor = v & 0xFFFFFFu); }
  bool get_background() const { return _background; }
  bool set_background(bool v) { return marked(_background = v); }
  uint32_t get_backgroundColor() const { return _backgroundColor; }
  uint32_t set_backgroundColor(uint32_t v) { return marked(_backgroundColor = v & 0xFFFFFFu); }
  // 0: no limit.
  int32_t get_maxChars() const { return _maxChars; }
  int32_t set_maxChars(int32_t v) { return _maxChars = v < 0 ? 0 : v; }
  // The characters the user may type; none: any.
  const std::optional<std::string>& get_restrict() const { return _restrict; }
  void set_restrict(std::optional<std::string> v) { _restrict = std::move(v); }

  // The box size; negative sizes count as 0. The scale applies on top, as for any object.
  double set_width(double v) override;
  double set_height(double v) override;

  // Horizontal scroll in whole pixels, 0 … maxScrollH, and the first visible line,
  // 1 … maxScrollV. Both are kept within range when the text changes.
  int32_t get_scrollH() const;
  int32_t set_scrollH(int32_t v);
  int32_t get_scrollV() const;
  int32_t set_scrollV(int32_t v);
  int32_t get_caretIndex() const { return _caretIndex; }
  int32_t get_selectionBeginIndex() const { return _selectionBegin; }
  int32_t get_selectionEndIndex() const { return _selectionEnd; }
  // Clamped to the text; the caret goes to the end of the selection.
  void setSelection(int32_t beginIndex, int32_t endIndex);

  // The laid-out lines, wrapped ones included; 1 for an empty text.
  int32_t get_numLines() const;
  // The widest line and the height of all lines, gutters not included; 0 for an empty text.
  double get_textWidth() const;
  double get_textHeight() const;
  // How far the text can scroll: the pixels by which it is wider than the box inside its
  // gutters, and the first line from which the rest fits the box.
  int32_t get_maxScrollH() const;
  int32_t get_maxScrollV() const;
  // The last line wholly inside the box (1-based).
  int32_t get_bottomScrollV() const;
  // Raises the system's error for a line that does not exist.
  TextLineMetrics getLineMetrics(int32_t lineIndex) const;
  // The box of a character where it is drawn (scroll applied), in the field's space; none
  // for an index outside the text.
  std::optional<geom::Rectangle> getCharBoundaries(int32_t charIndex) const;
  int32_t getLineIndexOfChar(int32_t charIndex) const;

  // Draws the field (background, border and the visible text, clipped to the box) into
  // `target` with the field's origin at (tx, ty); `clip`, in target pixels, limits it further.
  // The field's own position, scale and colour transform are the caller's to apply.
  void drawTo(display::BitmapData& target, double tx = 0, double ty = 0,
              const geom::Rectangle* clip = nullptr) const;
  // The layout as last measured, brought up to date.
  const TextLayout& textLayout() const;

  // For the layout and renderer: the format of each character is the base format merged with
  // every run that covers it, in order.
  struct FormatRun {
    int32_t begin;
    int32_t end;
    core::Ref<TextFormat> format;
  };
  const TextFormat& baseFormat() const { return *_baseFormat; }
  const std::vector<FormatRun>& formatRuns() const { return _runs; }
  // The text's formats as styled runs for the layout.
  std::vector<TextLayoutRun> layoutRuns() const;
  static TextLayoutStyle styleOf(const TextFormat& format);
  // Whether text given the default format draws the character with a glyph of its font.
  bool draws(char32_t codePoint) const;

 protected:
  std::optional<geom::Rectangle> drawnBounds() const override;

 private:
  void resetFormats();
  void range(int32_t& begin, int32_t& end) const;
  // A look-only change: no new layout, but a new picture.
  template <typename T>
  T marked(T v) {
    display::DisplayChange::mark();
    return v;
  }
  template <typename T>
  T changed(T v) {
    _layoutDirty = _linesDirty = true;
    display::DisplayChange::mark();
    return v;
  }
  // Lays the text out again when something changed, then applies auto-size and keeps the
  // scroll in range. Measuring does not change what the field shows, so it is const.
  void ensureLayout() const;
  void relayout();
  double verticalScrollOffset() const;

  std::string _text;
  std::string _htmlText;
  core::Ref<TextFormat> _defaultFormat;
  core::Ref<TextFormat> _baseFormat;
  std::vector<FormatRun> _runs;
  double _fieldWidth = 100;
  double _fieldHeight = 100;
  bool _wordWrap = false;
  bool _multiline = false;
  TextFieldAutoSize _autoSize = TextFieldAutoSize::NONE;
  bool _selectable = true;
  bool _embedFonts = false;
  TextFieldType _type = TextFieldType::DYNAMIC;
  AntiAliasType _antiAliasType = AntiAliasType::NORMAL;
  bool _displayAsPassword = false;
  bool _inDesignUnit = true;
  bool _border = false;
  uint32_t _borderColor = 0;
  bool _background = false;
  uint32_t _backgroundColor = 0xFFFFFF;
  int32_t _maxChars = 0;
  std::optional<std::string> _restrict;
  int32_t _scrollH = 0;
  int32_t _scrollV = 1;
  int32_t _caretIndex = 0;
  int32_t _selectionBegin = 0;
  int32_t _selectionEnd = 0;
  bool _layoutDirty = true;
  // What changed since the last layout touches the lines, not only the height.
  bool _linesDirty = true;
  TextLayout _layout;
};

}  // namespace vellum::text
