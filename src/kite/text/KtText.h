#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/KtSprite.h"
#include "kite/text/KtTextAlign.h"
#include "kite/text/KtTextBorderStyle.h"
#include "kite/text/KtTextFormat.h"
#include "kite/text/KtTextFormatMarkerPair.h"
#include "kite/text/KtTextFormatRange.h"
#include "kite/util/KtColor.h"
#include "vellum/geom/ColorTransform.h"

namespace vellum::display {
class BitmapData;
}
namespace vellum::text {
class TextField;
class TextFormat;
}  // namespace vellum::text
namespace kite::graphics::atlas {
class KtAtlas;
}

namespace kite::text {

// A sprite showing a display-layer text field rendered into a bitmap of its own, so text is
// placed, scaled, faded and drawn through the cameras like any sprite.
//
// Setters never draw: a change raises `_regen`, and the bitmap is rebuilt at most once, the
// next time the text is drawn, measured or asked for its frame or pixels. A new text is sized
// at once but drawn only then: its first format is seldom the one it is shown in. The bitmap
// is replaced only when its size changes; otherwise it is cleared and drawn into again. The
// font colour lives in the default format and coloured runs in format ranges; the colour
// transform carries only the alpha. Borders are copies of the text drawn in the border colour
// at small offsets before the text itself.
class KtText : public kite::KtSprite {
  VELLUM_CLASS(KtText)
 public:
  // Pixels below the text's height in the bitmap.
  static constexpr int32_t VERTICAL_GUTTER = 4;

  // A field width of 0 or less sizes the field to its text without wrapping.
  void init(double x = 0, double y = 0, double fieldWidth = 0,
            std::optional<std::string> text = std::nullopt, double size = 8,
            bool embeddedFont = true);

  std::string text;
  KtTextBorderStyle borderStyle = KtTextBorderStyle::NONE;
  kite::util::KtColor borderColor;
  double borderSize = 1;
  // Within 0 … 1.
  double borderQuality = 1;
  // None after destroy.
  vellum::core::Ref<vellum::text::TextField> textField;
  // Direction of the shadow, in border sizes.
  vellum::core::Ref<kite::math::KtPoint> shadowOffset;

  void destroy() override;
  void draw() override;
  double get_width() override;
  double get_height() override;
  // Sizes the bitmap to the text now (an Error when it would be too large) and leaves the
  // painting to the next draw or pixel read: a caller that still sets the alignment or colour
  // paints the text once, not once more for each change.
  void sizeNow() { rebuild(false); }
  void drawFrame(bool force = false) override;
  void updateColorTransform() override;
  // In tile mode nothing happens unless `runOnCpp` asks for frame pixels anyway.
  void calcFrame(bool runOnCpp = false) override;
  vellum::core::Ref<vellum::display::BitmapData> get_pixels() const override;
  uint32_t set_color(uint32_t value) override;
  vellum::core::Ref<kite::graphics::KtGraphic> set_graphic(
      const vellum::core::Ref<kite::graphics::KtGraphic>& value) override;
  vellum::core::Ref<kite::graphics::frames::KtFramesCollection> set_frames(
      const vellum::core::Ref<kite::graphics::frames::KtFramesCollection>& frames) override;

  // Regenerates, then places the bitmap in the atlas under the graphic's key and draws from
  // there; false (and nothing changed) when the atlas has no room.
  virtual bool stampOnAtlas(const vellum::core::Ref<kite::graphics::atlas::KtAtlas>& atlas);
  // The input without its markers becomes the text, and the runs the markers enclose become
  // the format ranges (replacing all earlier ones). Positions count characters. Rules
  // without a format only have their markers removed; rules with an empty marker are skipped.
  // An empty rule list changes nothing.
  virtual KtText& applyMarkup(const std::string& input,
                              const std::vector<vellum::core::Ref<KtTextFormatMarkerPair>>& rules);
  // Start and end positions (end exclusive); −1 reaches the end of the text.
  virtual KtText& addFormat(const vellum::core::Ref<KtTextFormat>& format, int32_t start = -1,
                            int32_t end = -1);
  // Every range of that very format, or with a span only those that touch it.
  virtual KtText& removeFormat(const vellum::core::Ref<KtTextFormat>& format,
                               std::optional<int32_t> start = std::nullopt,
                               std::optional<int32_t> end = std::nullopt);
  virtual KtText& clearFormats();
  virtual KtText& setFormat(std::optional<std::string> font = std::nullopt, double size = 8,
                            kite::util::KtColor color = kite::util::KtColor(0xFFFFFFFFu),
                            bool embeddedFont = true,
                            std::optional<KtTextAlign> alignment = std::nullopt,
                            std::optional<KtTextBorderStyle> borderStyle = std::nullopt,
                            kite::util::KtColor borderColor = kite::util::KtColor(0u));
  virtual KtText& setBorderStyle(KtTextBorderStyle style,
                                 kite::util::KtColor color = kite::util::KtColor(0u),
                                 double size = 1, double quality = 1);

  virtual double set_fieldWidth(double value);
  virtual double get_fieldWidth();
  virtual bool set_autoSize(bool value);
  virtual bool get_autoSize();
  virtual std::string set_text(std::string value);
  // Pixels; a fraction stays, so letters scaled to the window are drawn at their size.
  virtual double get_size();
  virtual double set_size(double value);
  virtual std::string get_font();
  // A font asset id resolves to the asset's font name; other names are used as they are;
  // none gives the engine's default font.
  virtual std::string set_font(std::optional<std::string> value);
  // The name set_font gives the format for `font`: what a text laid out as this one's is to
  // name.
  static std::string formatFontName(const std::string& font);
  virtual bool get_embedded();
  virtual std::string get_systemFont();
  virtual std::string set_systemFont(std::string value);
  virtual bool get_bold();
  virtual bool set_bold(bool value);
  virtual bool get_italic();
  virtual bool set_italic(bool value);
  virtual bool get_wordWrap();
  virtual bool set_wordWrap(bool value);
  virtual KtTextAlign get_alignment();
  virtual KtTextAlign set_alignment(KtTextAlign value);
  virtual KtTextBorderStyle set_borderStyle(KtTextBorderStyle value);
  virtual kite::util::KtColor set_borderColor(kite::util::KtColor value);
  virtual double set_borderSize(double value);
  virtual double set_borderQuality(double value);

  // Rebuilds the bitmap when `_regen` is raised.
  virtual void regenGraphic();
  // The height a rebuild gives the sprite, from the field's lines alone: a field without
  // lines keeps `oldHeight`.
  double rebuiltHeight(double oldHeight) const;
  // Draws the field into the bitmap through `_matrix`.
  virtual void drawTextFieldTo(const vellum::core::Ref<vellum::display::BitmapData>& bitmap);
  // Draws the border copies and leaves `_matrix` where the text itself goes.
  virtual void applyBorderStyle();
  // For a translucent border colour: fades the border bitmap and composes it in.
  virtual void applyBorderTransparency();
  // Moves `_matrix` by (x, y) and draws a copy there; offsets add up from call to call.
  virtual void copyTextWithOffset(double x, double y);
  // Lays the default format and the ranges onto the field, in their border colours when
  // asked.
  virtual void applyFormats(const vellum::core::Ref<vellum::text::TextFormat>& formatAdjusted,
                            bool useBorderColor = false);
  virtual void copyTextFormat(const vellum::core::Ref<vellum::text::TextFormat>& from,
                              const vellum::core::Ref<vellum::text::TextFormat>& to,
                              bool withAlign = true);
  virtual vellum::core::Ref<vellum::text::TextFormat> dtfCopy();
  virtual void updateDefaultFormat();

  vellum::core::Ref<vellum::text::TextFormat> _defaultFormat;
  vellum::core::Ref<vellum::text::TextFormat> _formatAdjusted;
  // Sorted by start.
  std::vector<vellum::core::Ref<KtTextFormatRange>> _formatRanges;
  std::string _font;
  bool _regen = true;
  vellum::core::Ref<vellum::display::BitmapData> _borderPixels;
  std::optional<vellum::geom::ColorTransform> _borderColorTransform;
  bool _hasBorderAlpha = false;

 private:
  // Sizes the bitmap to the field and, when `paint`, draws the text into it.
  void rebuild(bool paint);

  // The graphic this text made for itself; another one (an atlas's, say) is never drawn into.
  vellum::core::WeakRef<kite::graphics::KtGraphic> _ownGraphic;
  // Sized but not drawn yet.
  bool _paintPending = false;
};

}  // namespace kite::text
