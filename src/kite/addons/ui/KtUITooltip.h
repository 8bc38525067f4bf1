#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kite/addons/ui/KtUIGroup.h"

namespace kite {
class KtObject;
}
namespace vellum::text {
class TextFormat;
}

namespace kite::addons::ui {

class Anchor;
class FontDef;
class KtUIText;
class TooltipStyle;

// The on-screen tooltip: a box with a border, a title, a body and an arrow pointing at the
// object it describes. One box serves many tooltips; every `show` lays it out anew from the
// style and the texts and places it against the object by its anchor.
class KtUITooltip : public KtUIGroup {
 public:
  VELLUM_CLASS(KtUITooltip)

  static constexpr const char* WHITE_PIX = "white_pix_tt";
  static constexpr const char* DEFAULT_ARROW = "kite/kite-ui/img/tooltip_arrow.png";

  // Without an anchor the box stands left of its object, tops level; the style is completed.
  void init(int32_t width = 100, int32_t height = 50, const vellum::core::Ref<Anchor>& anchor = nullptr,
            const vellum::core::Ref<TooltipStyle>& style = nullptr);

  vellum::core::Ref<TooltipStyle> style;
  vellum::core::Ref<Anchor> anchor;
  std::string title;
  std::string body;
  vellum::core::Ref<KtSprite> _bkgBorder;
  vellum::core::Ref<KtSprite> _bkg;
  vellum::core::Ref<KtUIText> _titleText;
  vellum::core::Ref<KtUIText> _bodyText;
  vellum::core::Ref<KtSprite> _arrow;
  vellum::core::Ref<KtSprite> _arrowBkg;
  vellum::core::Ref<Anchor> _anchorArrow;
  // The window's pixels an arrow picture's pixel: the layout's unit, as the plate's sizes are.
  // The arrow is a scaled copy of the picture, frame by frame, from the bitmap cache.
  double arrowScale = 1;

  virtual void show(const vellum::core::Ref<kite::KtObject>& object,
                    const std::optional<std::string>& title = std::string(),
                    const std::optional<std::string>& body = std::string(),
                    bool autoSizeVertical = true, bool autoSizeHorizontal = true,
                    bool showArrow = true);
  virtual void hide();
  virtual vellum::core::Ref<Anchor> set_anchor(const vellum::core::Ref<Anchor>& value);
  virtual vellum::core::Ref<TooltipStyle> set_style(const vellum::core::Ref<TooltipStyle>& value);
  virtual std::string set_title(const std::string& value);
  virtual std::string set_body(const std::string& value);
  virtual void refresh(int32_t width, int32_t height, const std::string& title,
                       const std::string& body, const vellum::core::Ref<Anchor>& anchor,
                       const vellum::core::Ref<TooltipStyle>& style);
  // The style's arrow picture at arrowScale into the arrow sprite, its four turns filed.
  virtual void loadArrow(const vellum::core::Ref<TooltipStyle>& style);
  // The shared white pixel both box sprites show, made once.
  virtual void makePix();
  virtual void refreshBkg(int32_t width, int32_t height,
                          const vellum::core::Ref<TooltipStyle>& style);
  virtual std::string getStyleKey(int32_t width, int32_t height,
                                  const vellum::core::Ref<TooltipStyle>& style);
  // The arrow's outline in the border colour, kept in the bitmap cache per look and
  // direction; a new sprite when none is passed.
  virtual vellum::core::Ref<KtSprite> makeArrowBkg(const vellum::core::Ref<KtSprite>& sprite);
  // Where the arrow goes against the border sprite, written into `reuse` when given; also
  // turns the arrow. None unless exactly one axis of the anchor puts the box beside its
  // object (the arrow then hides).
  virtual vellum::core::Ref<Anchor> getArrowAnchor(const vellum::core::Ref<Anchor>& tooltipAnchor,
                                                   const vellum::core::Ref<Anchor>& reuse);
  // The span of the box's sprites; the texts do not count.
  double get_height() override;

  // Completes the record in place (a new one for none): from the default, then from the
  // built-in values.
  static vellum::core::Ref<TooltipStyle> styleFix(const vellum::core::Ref<TooltipStyle>& style,
                                                  const vellum::core::Ref<TooltipStyle>& defaults = nullptr);
  // A record sharing no font, border or point with its source.
  static vellum::core::Ref<TooltipStyle> cloneStyle(const vellum::core::Ref<TooltipStyle>& style);
  static void fillFontDefNulls(const vellum::core::Ref<FontDef>& target,
                               const vellum::core::Ref<FontDef>& source);
  static void fillFormatNulls(const vellum::core::Ref<vellum::text::TextFormat>& target,
                              const vellum::core::Ref<vellum::text::TextFormat>& source);

 protected:
  // The content size of the last show (the constructor's at first), which a show without
  // auto-size starts from, so that repeated shows do not add the paddings again.
  int32_t _contentWidth = 0;
  int32_t _contentHeight = 0;
  // The arrow has an anchor to follow.
  bool _hasArrowAnchor = false;
  // The picture and scale the arrow was last loaded with; a show loads it again on a change.
  std::string _arrowShown;
  double _arrowScaleShown = 1;
};

}  // namespace kite::addons::ui
