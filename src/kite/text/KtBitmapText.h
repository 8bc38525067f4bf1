#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kite/KtSprite.h"
#include "kite/text/KtTextAlign.h"
#include "kite/text/KtTextBorderStyle.h"
#include "vellum/geom/ColorTransform.h"

namespace kite::graphics::frames {
class KtBitmapFont;
}

namespace kite::text {

// A sprite that shows a text in the glyphs of a bitmap font (the built-in font when given
// none): lines split at line feeds, cut or wrapped to a field width by words or characters,
// aligned, spaced, with an optional background and a shadow or outline made of tinted copies
// of the glyphs.
//
// Setters only store and raise one of three flags (lines, glyph placement, final picture);
// the work runs at the next draw or measurement, each flag running the steps below it too.
// In blit mode the text is composed into the sprite's own pixels; in tile mode `draw` sends
// one quad per glyph and border copy, and the picture form goes to `framePixels` only when a
// caller asks for the frame (drawFrame, calcFrame).
class KtBitmapText : public KtSprite {
  VELLUM_CLASS(KtBitmapText)

 public:
  void init(const vellum::core::Ref<kite::graphics::frames::KtBitmapFont>& font = nullptr);

  vellum::core::Ref<kite::graphics::frames::KtBitmapFont> font;
  std::string text;
  vellum::geom::ColorTransform _colorParams;
  std::vector<std::string> _lines;
  std::vector<int32_t> _linesWidth;
  KtTextAlign alignment = KtTextAlign::LEFT;
  int32_t lineSpacing = 0;
  int32_t letterSpacing = 0;
  bool autoUpperCase = false;
  bool wordWrap = true;
  bool wrapByWord = true;
  bool autoSize = true;
  int32_t padding = 0;
  int32_t numSpacesInTab = 4;
  uint32_t textColor = 0xFFFFFFFF;
  bool useTextColor = false;
  KtTextBorderStyle borderStyle = KtTextBorderStyle::NONE;
  uint32_t borderColor = 0xFF000000;
  double borderSize = 1;
  double borderQuality = 0;
  vellum::core::Ref<kite::math::KtPoint> shadowOffset;
  bool background = false;
  uint32_t backgroundColor = 0x00000000;
  bool multiLine = true;
  int32_t _fieldWidth = 2;
  bool pendingTextChange = true;
  bool pendingTextBitmapChange = true;
  bool pendingPixelsChange = true;
  // Tile mode: glyphs as (code, x, y) triples, in line and character order.
  std::vector<double> textData;
  std::vector<double> textDrawData;
  std::vector<double> borderDrawData;
  vellum::core::Ref<vellum::display::BitmapData> textBitmap;

  void destroy() override;
  void draw() override;
  // Both bring the text up to date first.
  double get_width() override;
  double get_height() override;
  void drawFrame(bool force = false) override;
  void calcFrame(bool useFramePixels = false) override;
  double set_alpha(double value) override;
  uint32_t set_color(uint32_t value) override;

  virtual void checkPendingChanges(bool useTiles = false);
  virtual uint32_t set_textColor(uint32_t value);
  virtual bool set_useTextColor(bool value);
  virtual std::string set_text(const std::string& value);
  virtual void updateText();
  virtual void computeTextSize();
  // 0 for an index outside the lines.
  virtual int32_t getLineWidth(int32_t lineIndex);
  virtual int32_t getStringWidth(const std::string& str);
  virtual void cutLines();
  virtual void wrap();
  // Space runs and words in turn; a hyphen ends its word.
  virtual void splitLineIntoWords(const std::string& line, std::vector<std::string>& words);
  virtual void wrapLineByWord(const std::vector<std::string>& words,
                              std::vector<std::string>& lines);
  virtual void wrapLineByCharacter(const std::vector<std::string>& words,
                                   std::vector<std::string>& lines);
  virtual void updateTextBitmap(bool useTiles = false);
  virtual void drawLine(int32_t lineIndex, int32_t posX, int32_t posY, bool useTiles = false);
  virtual void blitLine(int32_t lineIndex, int32_t startX, int32_t startY);
  virtual void tileLine(int32_t lineIndex, int32_t startX, int32_t startY);
  virtual void updatePixels(bool useTiles = false);
  virtual void drawText(int32_t posX, int32_t posY, bool isFront = true,
                        const vellum::core::Ref<vellum::display::BitmapData>& bitmap = nullptr,
                        bool useTiles = false);
  virtual void blitText(int32_t posX, int32_t posY, bool isFront,
                        const vellum::core::Ref<vellum::display::BitmapData>& bitmap);
  virtual void tileText(int32_t posX, int32_t posY, bool isFront = true);
  virtual void setBorderStyle(KtTextBorderStyle style, uint32_t color = 0, double size = 1,
                              double quality = 1);
  virtual int32_t get_fieldWidth();
  virtual int32_t set_fieldWidth(int32_t value);
  virtual KtTextAlign set_alignment(const KtTextAlign& value);
  virtual bool set_multiLine(bool value);
  virtual vellum::core::Ref<kite::graphics::frames::KtBitmapFont> set_font(
      const vellum::core::Ref<kite::graphics::frames::KtBitmapFont>& value);
  virtual int32_t set_lineSpacing(int32_t value);
  virtual int32_t set_letterSpacing(int32_t value);
  virtual bool set_autoUpperCase(bool value);
  virtual bool set_wordWrap(bool value);
  virtual bool set_wrapByWord(bool value);
  virtual bool set_autoSize(bool value);
  virtual int32_t set_padding(int32_t value);
  virtual int32_t set_numSpacesInTab(int32_t value);
  virtual bool set_background(bool value);
  virtual uint32_t set_backgroundColor(uint32_t value);
  virtual KtTextBorderStyle set_borderStyle(KtTextBorderStyle value);
  virtual uint32_t set_borderColor(uint32_t value);
  virtual double set_borderSize(double value);
  virtual double set_borderQuality(double value);
  virtual int32_t get_numLines();
  virtual int32_t get_textWidth();
  virtual int32_t get_textHeight();
  virtual int32_t get_lineHeight();

 private:
  // Set while the pending steps run: the sprite calls they make may measure the text again.
  bool _updating = false;
  // Tile mode: the picture form was rebuilt after the draw lists, which clears the shared
  // flags, so the lists may show an older text.
  bool _drawListsStale = false;
  // The pen advance of a character while cutting and wrapping.
  double charAdvance(char32_t code) const;
};

}  // namespace kite::text
