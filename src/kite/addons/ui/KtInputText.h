#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/text/KtText.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::core {
class RegExp;
}
namespace vellum::events {
class Event;
}
namespace kite::math {
class KtRect;
}
namespace kite::util {
class KtTimer;
}

namespace kite::addons::ui {

// An editable text sprite: while focused it takes the stage's key presses (caret keys,
// Backspace, Delete, Enter) and the text the desktop's keyboard layout types (through a forced
// case, a filter, a length limit and the field's `shape`), and reports each edit to
// `callback`. A typed character its font has no glyph for is refused, the text unchanged. It draws an optional border and background
// behind the text and a blinking caret over it; all three sprites are its own, updated by
// nobody and drawn by the field. Indexes count characters (code points), never bytes.
class KtInputText : public kite::text::KtText {
  VELLUM_CLASS(KtInputText)
 public:
  using Callback = vellum::core::Callable<void(const std::string&, const std::string&)>;
  // The whole text after an edit of the keys; it must keep the count of characters.
  using Shape = vellum::core::Callable<std::string(const std::string&)>;

  static constexpr int32_t NO_FILTER = 0;
  static constexpr int32_t ONLY_ALPHA = 1;
  static constexpr int32_t ONLY_NUMERIC = 2;
  static constexpr int32_t ONLY_ALPHANUMERIC = 3;
  static constexpr int32_t CUSTOM_FILTER = 4;
  static constexpr int32_t ALL_CASES = 0;
  static constexpr int32_t UPPER_CASE = 1;
  static constexpr int32_t LOWER_CASE = 2;
  static constexpr const char* BACKSPACE_ACTION = "backspace";
  static constexpr const char* DELETE_ACTION = "delete";
  static constexpr const char* ENTER_ACTION = "enter";
  static constexpr const char* INPUT_ACTION = "input";
  // Seconds the caret is shown, then hidden, while focused.
  static constexpr double BLINK_PERIOD = 0.5;

  void init(double x = 0, double y = 0, double fieldWidth = 150,
            std::optional<std::string> text = std::nullopt, double size = 8,
            uint32_t textColor = 0xFF000000u, uint32_t backgroundColor = 0xFFFFFFFFu,
            bool embeddedFont = true);

  std::shared_ptr<vellum::core::RegExp> customFilterPattern;
  Callback callback;
  Shape shape;
  bool background = false;
  uint32_t caretColor = 0xFF000000u;
  int32_t caretWidth = 1;
  vellum::core::Ref<vellum::core::DynamicArray> params;
  bool hasFocus = false;
  int32_t caretIndex = 0;
  int32_t forceCase = ALL_CASES;
  int32_t maxLength = 0;
  int32_t lines = 1;
  int32_t filterMode = NO_FILTER;
  uint32_t fieldBorderColor = 0xFF000000u;
  int32_t fieldBorderThickness = 1;
  uint32_t backgroundColor = 0xFFFFFFFFu;
  vellum::core::Ref<KtSprite> backgroundSprite;
  vellum::core::Ref<kite::util::KtTimer> _caretTimer;
  vellum::core::Ref<KtSprite> caret;
  vellum::core::Ref<KtSprite> fieldBorderSprite;
  // One box per character; absent until the text is first measured and after destroy.
  std::optional<std::vector<vellum::core::Ref<kite::math::KtRect>>> _charBoundaries;
  int32_t lastScroll = 0;

  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  double set_x(double value) override;
  double set_y(double value) override;
  void calcFrame(bool runOnCpp = false) override;
  std::string set_text(std::string value) override;
  double set_size(double value) override;

  virtual std::shared_ptr<vellum::core::RegExp> set_customFilterPattern(
      std::shared_ptr<vellum::core::RegExp> value);
  virtual uint32_t set_caretColor(uint32_t value);
  virtual int32_t set_caretWidth(int32_t value);
  // Gives the sprite the field's scroll factor and cameras and draws it, when visible.
  virtual void drawSprite(const vellum::core::Ref<KtSprite>& sprite);
  virtual void onKeyDown(vellum::events::Event& event);
  // Text the layout typed ("textInput"), inserted at the caret while focused.
  virtual void onTextInput(vellum::events::Event& event);
  // Inserts typed text at the caret as a key would: all of it or, when the filter leaves
  // nothing, the length limit is reached, or a character is a control one or not drawn by the
  // field's font, nothing. Whether the text changed.
  bool typeText(const std::string& typed);
  // Whether the field's font draws the character with a glyph of its own.
  bool draws(char32_t codePoint);
  // Calls `callback` with the text and the action, when there is one.
  virtual void onChange(const std::string& action);
  // Positions count characters.
  virtual std::string insertSubstring(const std::string& source, const std::string& insert,
                                      int32_t index);
  // The character under the mouse.
  virtual int32_t getCaretIndex();
  // A copy of box `index` (the last one past the end); none without boxes or for index < 0.
  virtual std::optional<vellum::geom::Rectangle> getCharBoundaries(int32_t index);
  // The character at local x; the text's length right of it; -1 for no character.
  virtual int32_t getCharIndexAtPoint(double x, double y);
  virtual void prepareCharBoundaries(int32_t count);
  // Scrolls so that the caret's character shows.
  virtual void onSetTextCheck();
  virtual void toggleCaret(const vellum::core::Ref<kite::util::KtTimer>& timer);
  // The forced case, then the filter.
  virtual std::string filter(const std::string& text);
  // Appends the record {name: "value", value: the text} to the list (a new one for none).
  virtual vellum::core::Ref<vellum::core::DynamicArray> set_params(
      const vellum::core::Ref<vellum::core::DynamicArray>& value);
  virtual bool set_hasFocus(bool value);
  virtual std::string getAlignStr();
  // An index past the length + 1 stores -1.
  virtual int32_t set_caretIndex(int32_t index);
  virtual int32_t set_forceCase(int32_t value);
  virtual int32_t set_maxLength(int32_t value);
  // 0 is refused; above 1 the text wraps on several lines.
  virtual int32_t set_lines(int32_t value);
  virtual bool get_passwordMode();
  virtual bool set_passwordMode(bool value);
  virtual int32_t set_filterMode(int32_t value);
  virtual uint32_t set_fieldBorderColor(uint32_t value);
  virtual int32_t set_fieldBorderThickness(int32_t value);
  virtual uint32_t set_backgroundColor(uint32_t value);

  // The most characters a layout may put into a field: measuring is quadratic in them.
  static constexpr int32_t MAX_LOADED_CHARS = 256;

  // The text's length in characters.
  int32_t textLength() const;
  static int32_t codePointCount(const std::string& text);
  // The cache key of the caret's graphic, as the frame recalculation makes it.
  std::string caretKey() const;

  // Reflection views of what a `Dynamic` cannot hold directly.
  vellum::core::Dynamic boxedPattern();
  void setBoxedPattern(vellum::core::Dynamic value);
  vellum::core::Dynamic boxedCallback();
  void setBoxedCallback(vellum::core::Dynamic value);
  vellum::core::Ref<vellum::core::DynamicArray> boundariesList();

 private:
  // The text through `shape`, when it keeps the count of characters.
  std::string shaped(const std::string& value) const;
  void listenToStage();
  void stopListening();

  bool _listening = false;
  // The caret's graphic carries the caret colour (else it is the white bar `set_size` makes,
  // which the tint colours).
  bool _caretPainted = false;
};

}  // namespace kite::addons::ui
