/*
 * Builds a tooltip from a filled box, its border, an arrow with an outline, and two texts, and
 * places it beside an object. init completes the style and calls refresh, which creates the
 * sprites once and loads style and anchor into them. show then does the layout: it measures the
 * texts, sizes the box, sets the arrow against it and anchors the whole group to the object. The
 * arrow's current animation name is shared state: getArrowAnchor chooses it, loadArrow preserves
 * it and makeArrowBkg reads it. Hence the arrow sheet and the style must be in place before the
 * anchor is set.
 */
#include "kite/addons/ui/KtUITooltip.h"

#include <cmath>
#include <cstdio>

#include "kite/KtG.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"

namespace kite::addons::ui {

namespace {

using kite::math::KtPoint;
using kite::text::KtTextBorderStyle;
using kite::util::KtColor;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::text::TextFormat;

// Fractions cut off toward zero.
double whole(double v) { return std::trunc(v); }

// A tint uses the colour bytes only; none leaves the sprite untinted.
uint32_t tint(const std::optional<int32_t>& colour) {
  return colour ? static_cast<uint32_t>(*colour) & 0xFFFFFFu : 0xFFFFFFu;
}

double orZero(const std::optional<double>& value) { return value ? *value : 0; }

// Decimal as the record holds it; "null" for none.
std::string numberText(const std::optional<double>& value) {
  return value ? Num::toText(*value) : "null";
}
std::string colourNumber(const std::optional<int32_t>& value) {
  return value ? std::to_string(*value) : "null";
}
// "0x" and the alpha, red, green and blue bytes in upper-case hexadecimal; "null" for none.
std::string colourCode(const std::optional<int32_t>& value) {
  if (!value) return "null";
  // Two characters of prefix, eight digits and the terminating zero make 11.
  char text[11];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<uint32_t>(*value));
  return text;
}

Ref<FontDef> builtInFont() {
  auto format = make<TextFormat>(std::nullopt, 8.0, 0xFF000000u);
  return make<FontDef>("", ".ttf", "", format);
}
Ref<BorderDef> builtInBorder() { return make<BorderDef>(KtTextBorderStyle::NONE, KtColor(0u), 0, 1); }

// A numeric field still missing takes the default's value, else the built-in one.
void fillNumber(std::optional<double>& field, const std::optional<double>* fallback,
                double builtIn) {
  // The test runs twice because the default may lack the value too: a missing border size with a
  // default of 3 becomes 3, and with a missing default it becomes the built-in number.
  if (!TooltipStyle::missing(field)) return;
  if (fallback) field = *fallback;
  if (TooltipStyle::missing(field)) field = builtIn;
}

// Lets get_height leave the texts out of its measurement.
bool isText(const Ref<KtSprite>& sprite) {
  return dynamic_cast<kite::text::KtText*>(sprite.get()) != nullptr;
}

// The right or bottom edge of a text; 0 for one that shows nothing.
double textRight(const Ref<KtUIText>& text) {
  // The 0 keeps an empty text from widening the box when show takes the larger of the two edges.
  return text->text.empty() ? 0 : text->x + text->get_width();
}
double textBottom(const Ref<KtUIText>& text) {
  return text->text.empty() ? 0 : text->y + text->get_height();
}

}  // namespace

void KtUITooltip::init(int32_t width, int32_t height, const Ref<Anchor>& anchor_,
                       const Ref<TooltipStyle>& style_) {
  KtUIGroup::init(0, 0);
  Ref<Anchor> placed =
      anchor_ ? anchor_ : make<Anchor>(0, 0, Anchor::LEFT, Anchor::TOP, Anchor::RIGHT, Anchor::TOP);
  // A given style is completed in place, so the caller's own record gains the built-in values.
  Ref<TooltipStyle> repaired = styleFix(style_, nullptr);
  // show starts from this size on an axis that is not sized automatically.
  _contentWidth = width;
  _contentHeight = height;
  refresh(width, height, "", "", placed, repaired);
  setScrollFactor(0, 0);
}

// Can run repeatedly: sprites are created and added on the first run, and later runs only update
// text, colours, arrow, style and anchor. The style is dereferenced without a check, so it must
// not be null.
void KtUITooltip::refresh(int32_t width, int32_t height, const std::string& title_,
                          const std::string& body_, const Ref<Anchor>& anchor_,
                          const Ref<TooltipStyle>& style_) {
  // Noted before anything is created, because the pointers are filled in below and the adding at
  // the end still has to know which sprites are new.
  const bool firstBkg = !_bkg, firstArrow = !_arrow, firstTitle = !_titleText,
             firstBody = !_bodyText;
  if (firstBkg) {
    // The pixel must be in the cache before the two sprites load it by key.
    makePix();
    _bkg = make<KtSprite>();
    _bkg->loadGraphic(std::string(WHITE_PIX));
    _bkgBorder = make<KtSprite>();
    _bkgBorder->loadGraphic(std::string(WHITE_PIX));
  }
  if (firstArrow) _arrow = make<KtSprite>();
  if (firstTitle) {
    _titleText = make<KtUIText>(0, 0, width, std::nullopt);
    if (style_->titleFormat) style_->titleFormat->applyKt(_titleText);
    if (style_->titleBorder) style_->titleBorder->apply(_titleText);
  }
  if (firstBody) {
    _bodyText = make<KtUIText>(0, 0, width, std::nullopt);
    if (style_->bodyFormat) style_->bodyFormat->applyKt(_bodyText);
    if (style_->bodyBorder) style_->bodyBorder->apply(_bodyText);
  }
  _titleText->set_text(title_);
  _bodyText->set_text(body_);
  _arrow->set_color(tint(style_->background));
  // Comes before set_anchor, which plays one of the turns that loadArrow registers.
  loadArrow(style_);
  refreshBkg(width, height, style_);
  // The style must be stored before set_anchor: the arrow's offsets and the outline are computed
  // from the member, not from the parameter.
  set_style(style_);
  // The outline is added first, so it lies beneath the box while the arrow, added after the box,
  // covers the border where they meet. It exists before set_anchor so that its image is drawn
  // there.
  if (firstArrow && orZero(style_->borderSize) > 0) {
    _arrowBkg = make<KtSprite>();
    add(_arrowBkg);
  }
  set_anchor(anchor_);
  if (firstBkg) {
    add(_bkgBorder);
    add(_bkg);
  }
  if (firstArrow) add(_arrow);
  if (firstTitle) add(_titleText);
  if (firstBody) add(_bodyText);
}

// Treats the sheet as a row of square frames whose side is the image height: a sheet 64 wide and
// 16 high holds four frames of 16, and a scale of 2 makes them 32. With no usable image the side
// is 0 and the arrow keeps the graphic it had.
void KtUITooltip::loadArrow(const Ref<TooltipStyle>& style_) {
  if (!style_->arrow) style_->arrow = DEFAULT_ARROW;
  // Remembered so that show reloads the sheet only when the path or the scale has changed.
  _arrowShown = *style_->arrow;
  _arrowScaleShown = arrowScale;
  Ref<kite::graphics::KtGraphic> image;
  if (!style_->arrow->empty()) image = KtG::bitmap->add(*style_->arrow);
  int32_t side = image && image->bitmap ? image->bitmap->height() : 0;
  // Zero, negative and non-finite scales leave the image as it is, and so does a scale within
  // 0.001 of 1, which spares a needless scaled copy.
  if (side > 0 && arrowScale > 0 && std::isfinite(arrowScale) && std::abs(arrowScale - 1) > 0.001) {
    // Frame by frame, so no turn bleeds into the next; unsmoothed, as pixel art.
    const std::string key =
        U::scaleAndStoreTileset(*style_->arrow, arrowScale, side, side, -1, -1, false);
    if (Ref<kite::graphics::KtGraphic> scaled = KtG::bitmap->get(key);
        scaled && scaled->bitmap && scaled->bitmap->height() > 0) {
      image = scaled;
      side = scaled->bitmap->height();
    }
  }
  // A new sheet ends the turns' animations: they are filed again and the turn kept.
  const std::optional<std::string> turn =
      _arrow->animation ? _arrow->animation->get_name() : std::nullopt;
  // The turn has to be read before this call, since loading replaces the animations.
  if (side > 0) _arrow->loadGraphic(image, true, side, side);
  if (!_arrow->animation) return;
  const char* names[] = {"right", "down", "left", "up"};
  // The frame order is fixed: 0 right, 1 down, 2 left, 3 up, each a still of one frame. The lookup
  // avoids registering a name twice when no new sheet was loaded.
  for (int32_t i = 0; i < 4; ++i)
    if (!_arrow->animation->getByName(names[i]))
      _arrow->animation->add(names[i],
                             std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{i}), 0,
                             false);
  if (turn && side > 0) _arrow->animation->play(*turn);
}

// Every tooltip shares this one cached pixel. The box and its border are made from it by scale and
// tint alone, so a new size or colour needs no new bitmap.
void KtUITooltip::makePix() {
  if (KtG::bitmap->checkCache(WHITE_PIX)) return;
  KtG::bitmap->add(make<BitmapData>(1, 1, false, 0xFFFFFFFFu), true, std::string(WHITE_PIX));
}

// Stretches the border sprite to the full size and the fill to what is left inside. For 100 by 40
// with a border of 1.5 the doubled border is 3, so the fill measures 97 by 37; show later moves it
// in by the border.
void KtUITooltip::refreshBkg(int32_t width, int32_t height, const Ref<TooltipStyle>& style_) {
  _bkgBorder->set_color(tint(style_->borderColor));
  _bkg->set_color(tint(style_->background));
  const double border = orZero(style_->borderSize);
  // The tint drops the alpha byte, so alpha is tested here: 0xFF000000 shows a border, while
  // 0x00FF0000 hides it because a value with no alpha is not above 0xFFFFFF.
  _bkgBorder->set_visible(border > 0 && style_->borderColor &&
                          static_cast<uint32_t>(*style_->borderColor) > 0xFFFFFFu);
  _bkgBorder->scale->set(width, height);
  _bkgBorder->updateHitbox();
  const double twice = whole(2 * border);
  _bkg->scale->set(width - twice, height - twice);
  _bkg->updateHitbox();
}

// Lays everything out afresh on each call, with the steps depending on each other: text sizes give
// the box, the box places the arrow, the arrow may push the rest aside, and only then is the group
// moved to the object. It needs the style, anchor and sprites that refresh sets up.
void KtUITooltip::show(const Ref<kite::KtObject>& object, const std::optional<std::string>& title_,
                       const std::optional<std::string>& body_, bool autoSizeVertical,
                       bool autoSizeHorizontal, bool showArrow) {
  const std::string titleText = title_.value_or(""), bodyText = body_.value_or("");
  set_visible(true);
  set_active(true);
  // Group and sprites return to the origin so that the last call's position does not enter the new
  // layout.
  set_x(0);
  set_y(0);
  // The outline may still be null here, as refresh makes none when there is no border.
  for (const Ref<KtSprite>& sprite : {_bkg, _bkgBorder, _arrow, _arrowBkg})
    if (sprite) sprite->setPosition(0, 0);
  if (style && (style->arrow.value_or(DEFAULT_ARROW) != _arrowShown || arrowScale != _arrowScaleShown))
    loadArrow(style);
  // Follows any reload, because the outline's size and cache key come from the arrow's present
  // width. It also creates an outline when none exists, so the uses below have an object.
  _arrowBkg = makeArrowBkg(_arrowBkg);
  _arrow->set_color(tint(style->background));
  // An anchor that does not put the box beside its object gives the arrow nowhere to point.
  const bool arrowShows = showArrow && _anchorArrow;
  _arrow->set_visible(arrowShows);
  _arrowBkg->set_visible(arrowShows);

  if (style->titleWidth && *style->titleWidth > 0) {
    _titleText->set_fieldWidth(*style->titleWidth);
    _titleText->set_width(whole(*style->titleWidth));
  }
  if (style->bodyWidth && *style->bodyWidth > 0) {
    _bodyText->set_fieldWidth(*style->bodyWidth);
    _bodyText->set_width(whole(*style->bodyWidth));
  }
  // Applied again on each call, so changes made to the style since refresh reach the texts before
  // they are measured.
  if (style->titleFormat) style->titleFormat->applyKt(_titleText);
  if (style->bodyFormat) style->bodyFormat->applyKt(_bodyText);
  if (style->titleBorder) style->titleBorder->apply(_titleText);
  if (style->bodyBorder) style->bodyBorder->apply(_bodyText);
  _titleText->set_text(titleText);
  _bodyText->set_text(bodyText);
  _titleText->update(0);
  _bodyText->update(0);

  const double titleHeight = whole(_titleText->textField->get_textHeight() + 4);
  if (style->titleOffset)
    _titleText->setPosition(whole(style->titleOffset->x), whole(style->titleOffset->y));
  // The body hangs below the title, so the title must be placed first: a title height of 14, a
  // title y of 2 and a body offset of 3 put the body at 19.
  if (style->bodyOffset)
    _bodyText->setPosition(whole(style->bodyOffset->x),
                           whole(titleHeight + _titleText->y + style->bodyOffset->y));

  // An axis without automatic sizing keeps the stored size. That is the size given to init or,
  // after an automatically sized call, the one measured then, since the result is written back
  // below.
  double w = _contentWidth, h = _contentHeight;
  if (autoSizeHorizontal) w = whole(std::max(textRight(_titleText), textRight(_bodyText)));
  if (autoSizeVertical) {
    h = whole(std::max(textBottom(_titleText), textBottom(_bodyText)));
    // The content is never shorter than the arrow's outline when sized automatically: texts ending
    // at 12 beside an outline 18 high give 18.
    h = whole(std::max(h, _arrowBkg->get_height()));
  }
  _contentWidth = Num::toInt(w, 0);
  _contentHeight = Num::toInt(h, 0);

  // A padding left unset (or negative) counts as none.
  for (std::optional<double>* padding :
       {&style->leftPadding, &style->rightPadding, &style->topPadding, &style->bottomPadding})
    if (TooltipStyle::missing(*padding)) *padding = 0;
  // These dereferences rely on the loop above, which has put a number into each padding.
  const double horizontal = whole(*style->leftPadding + *style->rightPadding);
  const double vertical = whole(*style->topPadding + *style->bottomPadding);
  const double boxWidth = w + horizontal, boxHeight = h + vertical;
  refreshBkg(Num::toInt(boxWidth, 0), Num::toInt(boxHeight, 0), style);

  if (_anchorArrow) {
    // The arrow's anchor borrows the tooltip anchor's offsets for this one placement and then gets
    // its own back. Without the restoring, each call would pile the same shift on top of the last.
    const double savedX = whole(_anchorArrow->x->offset), savedY = whole(_anchorArrow->y->offset);
    _anchorArrow->x->offset = whole(_anchorArrow->x->offset - anchor->x->offset);
    _anchorArrow->y->offset = whole(_anchorArrow->y->offset + anchor->y->offset);
    _anchorArrow->anchorThing(_arrow, _bkgBorder);
    _anchorArrow->x->offset = savedX;
    _anchorArrow->y->offset = savedY;
  }
  // No part of the box lies left of or above the group's origin.
  const double shiftX = _arrow->x < 0 ? whole(std::fabs(_arrow->x)) : 0;
  // An arrow at x -8 gives a shift of 8: border and texts move right by 8 and the arrow lands on
  // 0. The fill is left out because it is placed from the border sprite at the end.
  const double shiftY = _arrow->y < 0 ? whole(std::fabs(_arrow->y)) : 0;
  if (shiftX != 0 || shiftY != 0) {
    for (const Ref<KtSprite>& sprite :
         {_bkgBorder, Ref<KtSprite>(_titleText), Ref<KtSprite>(_bodyText)})
      sprite->setPosition(sprite->x + shiftX, sprite->y + shiftY);
    _arrow->setPosition(shiftX != 0 ? 0 : _arrow->x, shiftY != 0 ? 0 : _arrow->y);
  }
  // A title without a body is centred vertically in the space inside the padding: a box of 40 with
  // a vertical padding of 4 and a title height of 16 moves it down by 10.
  if (!titleText.empty() && bodyText.empty())
    _titleText->set_y(_titleText->y + whole((boxHeight - titleHeight - vertical) * 0.5));
  // Padding is added after the centring, whose formula already leaves it out.
  for (const Ref<KtUIText>& text : {_titleText, _bodyText})
    text->setPosition(text->x + *style->leftPadding, text->y + *style->topPadding);
  // An empty text is laid on the box and given its width, so it does not stick out sideways when
  // the group is anchored.
  if (titleText.empty()) {
    _titleText->setPosition(_bkgBorder->x, _bkgBorder->y);
    _titleText->set_width(_bkgBorder->get_width());
  }
  if (bodyText.empty()) {
    _bodyText->setPosition(_bkgBorder->x, _bkgBorder->y);
    _bodyText->set_width(_bkgBorder->get_width());
  }

  // The group is anchored only now, when its members have their final sizes and places.
  anchor->anchorThing(self<KtObject>(), object);
  set_x(whole(x));
  set_y(whole(y));

  const double border = orZero(style->borderSize);
  // The outline is larger than the arrow by the border on each side, so it starts that much
  // further left and higher.
  _arrowBkg->setPosition(whole(_arrow->x - border), whole(_arrow->y - border));
  _titleText->set_x(whole(_titleText->x));
  _bodyText->set_x(whole(_bodyText->x));
  // Rounded before the fill is derived from it, so the border's thickness is measured from a whole
  // position.
  _bkgBorder->setPosition(whole(_bkgBorder->x), whole(_bkgBorder->y));
  _bkg->setPosition(whole(_bkgBorder->x + border), whole(_bkgBorder->y + border));
  _arrowBkg->setPosition(whole(_arrowBkg->x), whole(_arrowBkg->y));
  _arrow->setPosition(whole(_arrow->x), whole(_arrow->y));
}

// The sprites and their layout are kept; show switches both flags on again.
void KtUITooltip::hide() {
  set_visible(false);
  set_active(false);
}

// Measures from the highest top to the lowest bottom among the members that are not texts. The
// arrow and its outline count even while invisible: a box from 0 to 40 with an outline starting at
// -6 is 46 high. An empty group gives 0.
double KtUITooltip::get_height() {
  if (!group || !group->members || group->members->empty()) return 0;
  double top = 0, bottom = 0;
  bool any = false;
  auto members = group->members;
  for (size_t i = 0; i < members->size(); ++i) {
    const Member& member = (*members)[i];
    if (!member || isText(member)) continue;
    const double y0 = member->y, y1 = member->y + member->get_height();
    // The first member sets both edges. Starting from 0 instead would report 60, not 40, for a box
    // lying between 20 and 60.
    top = any ? std::min(top, y0) : y0;
    bottom = any ? std::max(bottom, y1) : y1;
    any = true;
  }
  return any ? bottom - top : 0;
}

// Derives the arrow's own anchor as well, offering the previous one for reuse. The outline is
// rebuilt afterwards because the arrow may have turned, and each direction has its own image.
Ref<Anchor> KtUITooltip::set_anchor(const Ref<Anchor>& value) {
  anchor = value;
  _anchorArrow = getArrowAnchor(value, _anchorArrow);
  if (_arrowBkg) makeArrowBkg(_arrowBkg);
  return value;
}

// Only stores the record; colours, fonts, widths and the arrow sheet follow at the next show.
Ref<TooltipStyle> KtUITooltip::set_style(const Ref<TooltipStyle>& value) { return style = value; }
std::string KtUITooltip::set_title(const std::string& value) { return title = value; }
std::string KtUITooltip::set_body(const std::string& value) { return body = value; }

// A style with background 0xFFFFCA, no border size and a black border gives
// 100,40,0x00FFFFCA,null,0xFF000000 for a box of 100 by 40.
std::string KtUITooltip::getStyleKey(int32_t width, int32_t height,
                                     const Ref<TooltipStyle>& style_) {
  return std::to_string(width) + "," + std::to_string(height) + "," +
         colourCode(style_->background) + "," + numberText(style_->borderSize) + "," +
         colourCode(style_->borderColor);
}

// Draws the arrow's border by stamping the arrow, tinted in the border colour, at the eight places
// around its own position. An arrow of 16 with a border of 2 needs a bitmap of 20, with stamps at
// 0, 2 and 4 on each axis. The result is cached, so the drawing happens once per key, and a given
// sprite is reused instead of a new one.
Ref<KtSprite> KtUITooltip::makeArrowBkg(const Ref<KtSprite>& sprite) {
  Ref<KtSprite> outline = sprite ? sprite : make<KtSprite>();
  const std::optional<std::string> direction =
      _arrow && _arrow->animation ? _arrow->animation->get_name() : std::nullopt;
  // The key includes the turn and the arrow's width, so turning or rescaling the arrow selects
  // another image.
  const std::string key = "arrowBkg:" + colourNumber(style->background) + "," +
                          numberText(style->borderSize) + "," + colourNumber(style->borderColor) +
                          "," + direction.value_or("null") + "," +
                          numberText(_arrow ? std::optional<double>(_arrow->get_width()) : std::nullopt);
  if (!KtG::bitmap->checkCache(key)) {
    const double b = std::max(0.0, orZero(style->borderSize));
    const double arrowWidth = _arrow ? _arrow->get_width() : 0;
    const double arrowHeight = _arrow ? _arrow->get_height() : 0;
    // A bitmap has at least one pixel: an arrow without an image and no border is one
    // transparent pixel.
    // A border from game code is bounded as every scaled size is.
    U::checkScaledSize(key, arrowWidth + 2 * b, arrowHeight + 2 * b);
    const int32_t w = std::max(1, Num::toInt(arrowWidth + 2 * b, 0));
    const int32_t h = std::max(1, Num::toInt(arrowHeight + 2 * b, 0));
    KtG::bitmap->add(make<BitmapData>(w, h, true, 0u), false, key);
    // The blank bitmap is loaded before stamping, so the stamps go into the cached image that
    // later calls find by key.
    outline->loadGraphic(KtG::bitmap->get(key));
    if (_arrow && _arrow->get_graphic()) {
      // The visible arrow itself serves as the stamp, so its tint is changed for the drawing and
      // put back afterwards.
      const uint32_t saved = _arrow->color;
      _arrow->set_color(tint(style->borderColor));
      for (int32_t j = 0; j < 3; ++j)
        for (int32_t i = 0; i < 3; ++i)
          if (i != 1 || j != 1)
            outline->stamp(_arrow, Num::toInt(i * b, 0), Num::toInt(j * b, 0));
      _arrow->set_color(saved);
    }
  }
  // Needed when the key was already cached, as the block above is skipped then.
  outline->loadGraphic(KtG::bitmap->get(key));
  return outline;
}

// Works out where the arrow sits on the box from where the box sits on the object, and turns the
// arrow as a side effect. Null means that no arrow can be placed, and show then hides it.
Ref<Anchor> KtUITooltip::getArrowAnchor(const Ref<Anchor>& tooltipAnchor, const Ref<Anchor>& reuse) {
  if (!tooltipAnchor) return nullptr;
  // The border is read here and not in show, so a changed border size moves the arrow only when
  // the anchor is next set.
  const double b = whole(orZero(style ? style->borderSize : std::nullopt));
  const AnchorPoint& ax = *tooltipAnchor->x;
  const AnchorPoint& ay = *tooltipAnchor->y;
  // Outside means that opposite edges meet: side RIGHT with flush LEFT puts the box's left edge at
  // the object's right edge.
  const bool xOutside = (ax.side == Anchor::LEFT && ax.flush == Anchor::RIGHT) ||
                        (ax.side == Anchor::RIGHT && ax.flush == Anchor::LEFT);
  const bool yOutside = (ay.side == Anchor::TOP && ay.flush == Anchor::BOTTOM) ||
                        (ay.side == Anchor::BOTTOM && ay.flush == Anchor::TOP);
  // Inside means that the same edges line up, such as TOP with TOP.
  const bool xInside = ax.side == ax.flush && (ax.side == Anchor::LEFT || ax.side == Anchor::RIGHT);
  const bool yInside = ay.side == ay.flush && (ay.side == Anchor::TOP || ay.side == Anchor::BOTTOM);
  // Beside the object on neither axis, or off a corner: no side faces the object.
  if (xOutside == yOutside) return nullptr;
  // An outside axis puts the arrow over the border, turned toward the object (toward the
  // first name when the arrow's flush is the axis's low side, left or top).
  auto outside = [this, b](AnchorPoint& p, const std::string& low, const std::string& high,
                           const char* lowName, const char* highName) {
    // With a flush of RIGHT and a border of 2 the arrow plays "left" and its offset grows by 2;
    // with LEFT it plays "right" and the offset drops by 2. Any other flush changes nothing.
    const char* turn = p.flush == low ? lowName : p.flush == high ? highName : nullptr;
    if (!turn) return;
    p.offset += p.flush == low ? -b : b;
    if (_arrow && _arrow->animation) _arrow->animation->play(std::string(turn));
  };
  // An inside axis keeps the arrow clear of the border.
  auto inside = [b](AnchorPoint& p, const std::string& low, const std::string& high) {
    // With a border of 2, a flush of TOP moves the arrow down by 2 and a flush of BOTTOM moves it
    // up by 2, so it does not start on the border's corner.
    if (p.flush == low) p.offset += b;
    else if (p.flush == high) p.offset -= b;
  };
  Ref<Anchor> result = tooltipAnchor->getFlipped(xOutside, yOutside, reuse);
  // Exactly one of these two calls runs, since equal flags have already returned.
  if (xOutside) outside(*result->x, Anchor::LEFT, Anchor::RIGHT, "right", "left");
  if (yOutside) outside(*result->y, Anchor::TOP, Anchor::BOTTOM, "down", "up");
  if (!(xInside && yInside)) {
    if (xInside) inside(*result->x, Anchor::LEFT, Anchor::RIGHT);
    if (yInside) inside(*result->y, Anchor::TOP, Anchor::BOTTOM);
  }
  return result;
}

// Fills each gap in the style from the defaults first and from built-in values second, so the
// order of the two halves matters. It changes and returns the record it was given, and makes a new
// one only for null. Afterwards each field that the layout dereferences holds a value.
Ref<TooltipStyle> KtUITooltip::styleFix(const Ref<TooltipStyle>& style_,
                                        const Ref<TooltipStyle>& defaults) {
  Ref<TooltipStyle> s = style_ ? style_ : make<TooltipStyle>();
  const TooltipStyle* d = defaults.get();
  if (d) {
    // Fonts, borders and offsets taken over here are the defaults' own objects, not copies, so a
    // later change to one shows in both records.
    if (!s->titleFormat) s->titleFormat = d->titleFormat;
    if (!s->bodyFormat) s->bodyFormat = d->bodyFormat;
    if (!s->titleBorder) s->titleBorder = d->titleBorder;
    if (!s->bodyBorder) s->bodyBorder = d->bodyBorder;
    if (!s->titleOffset) s->titleOffset = d->titleOffset;
    if (!s->bodyOffset) s->bodyOffset = d->bodyOffset;
    if (!s->background) s->background = d->background;
    if (!s->borderColor) s->borderColor = d->borderColor;
    if (!s->arrow) s->arrow = d->arrow;
    if (!s->autoSizeHorizontal) s->autoSizeHorizontal = d->autoSizeHorizontal;
    if (!s->autoSizeVertical) s->autoSizeVertical = d->autoSizeVertical;
    // A font that the style brought itself may still have gaps, which are filled field by field.
    // One just taken from the defaults is its own source, so nothing changes.
    auto complete = [](const Ref<FontDef>& target, const Ref<FontDef>& source) {
      if (!target || !source) return;
      fillFontDefNulls(target, source);
      if (target->format && source->format) fillFormatNulls(target->format, source->format);
    };
    complete(s->titleFormat, d->titleFormat);
    complete(s->bodyFormat, d->bodyFormat);
  }
  if (!s->titleFormat) s->titleFormat = builtInFont();
  if (!s->bodyFormat) s->bodyFormat = builtInFont();
  if (!s->titleBorder) s->titleBorder = builtInBorder();
  if (!s->bodyBorder) s->bodyBorder = builtInBorder();
  if (!s->titleOffset) s->titleOffset = make<KtPoint>(0, 0);
  if (!s->bodyOffset) s->bodyOffset = make<KtPoint>(0, 0);
  if (!s->background) s->background = 0xFFFFCA;
  // The alpha byte is required, because refreshBkg hides a border without one. The background can
  // do without it, since only its colour bytes are used.
  if (!s->borderColor) s->borderColor = static_cast<int32_t>(0xFF000000u);
  if (!s->arrow) s->arrow = DEFAULT_ARROW;
  // Numbers go through fillNumber and not a plain null test, because TooltipStyle::missing decides
  // what counts as unset.
  fillNumber(s->borderSize, d ? &d->borderSize : nullptr, 1);
  fillNumber(s->titleWidth, d ? &d->titleWidth : nullptr, 100);
  fillNumber(s->bodyWidth, d ? &d->bodyWidth : nullptr, 100);
  if (!s->autoSizeHorizontal) s->autoSizeHorizontal = true;
  if (!s->autoSizeVertical) s->autoSizeVertical = true;
  fillNumber(s->leftPadding, d ? &d->leftPadding : nullptr, 0);
  fillNumber(s->rightPadding, d ? &d->rightPadding : nullptr, 0);
  fillNumber(s->topPadding, d ? &d->topPadding : nullptr, 0);
  fillNumber(s->bottomPadding, d ? &d->bottomPadding : nullptr, 0);
  return s;
}

// Copies fonts, borders and offsets as separate objects, so the clone can be altered without
// touching the source. The source must not be null.
Ref<TooltipStyle> KtUITooltip::cloneStyle(const Ref<TooltipStyle>& style_) {
  auto c = make<TooltipStyle>();
  // A missing font stays null, unlike a missing border, and is left for styleFix to fill.
  c->titleFormat = style_->titleFormat ? style_->titleFormat->clone() : nullptr;
  c->bodyFormat = style_->bodyFormat ? style_->bodyFormat->clone() : nullptr;
  // A record that lacks a border or an offset gets the built-in one.
  c->titleBorder = style_->titleBorder ? style_->titleBorder->clone() : builtInBorder();
  c->bodyBorder = style_->bodyBorder ? style_->bodyBorder->clone() : builtInBorder();
  c->titleOffset = style_->titleOffset ? KtPoint::get(style_->titleOffset->x, style_->titleOffset->y)
                                       : KtPoint::get(0, 0);
  c->bodyOffset = style_->bodyOffset ? KtPoint::get(style_->bodyOffset->x, style_->bodyOffset->y)
                                     : KtPoint::get(0, 0);
  // Numbers, colours and flags are copied as they are, so a value unset in the source is unset in
  // the clone.
  c->borderSize = style_->borderSize;
  c->titleWidth = style_->titleWidth;
  c->bodyWidth = style_->bodyWidth;
  c->background = style_->background;
  c->borderColor = style_->borderColor;
  c->arrow = style_->arrow;
  c->autoSizeVertical = style_->autoSizeVertical;
  c->autoSizeHorizontal = style_->autoSizeHorizontal;
  c->leftPadding = style_->leftPadding;
  c->rightPadding = style_->rightPadding;
  c->topPadding = style_->topPadding;
  c->bottomPadding = style_->bottomPadding;
  return c;
}

// A size of 0 and an empty string count as unset here. Both arguments must be non-null, which the
// caller in styleFix checks.
void KtUITooltip::fillFontDefNulls(const Ref<FontDef>& target, const Ref<FontDef>& source) {
  if (target->get_size() == 0) target->set_size(source->get_size());
  if (target->name.empty()) target->name = source->name;
  if (target->file.empty()) target->file = source->file;
  if (target->extension.empty()) target->extension = source->extension;
  // Cloned, so the target's border can change without altering the defaults.
  if (!target->border && source->border) target->border = source->border->clone();
}

void KtUITooltip::fillFormatNulls(const Ref<TextFormat>& target, const Ref<TextFormat>& source) {
  TextFormat& t = *target;
  const TextFormat& s = *source;
  // Generic because the fields differ in type. A field that is already set is kept, whatever the
  // source holds, and one that is unset in both stays unset.
  auto fill = [](auto& field, const auto& from) {
    if (!field) field = from;
  };
  fill(t.align, s.align);
  fill(t.blockIndent, s.blockIndent);
  fill(t.bold, s.bold);
  fill(t.bullet, s.bullet);
  fill(t.color, s.color);
  fill(t.font, s.font);
  fill(t.indent, s.indent);
  fill(t.italic, s.italic);
  fill(t.kerning, s.kerning);
  fill(t.leading, s.leading);
  fill(t.leftMargin, s.leftMargin);
  fill(t.letterSpacing, s.letterSpacing);
  fill(t.rightMargin, s.rightMargin);
  fill(t.size, s.size);
  fill(t.tabStops, s.tabStops);
  fill(t.target, s.target);
  fill(t.underline, s.underline);
  fill(t.url, s.url);
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUITooltip, "kite.addons.ui.KtUITooltip",
                    kite::group::KtTypedSpriteGroupBase) {
  using kite::addons::ui::KtUITooltip;
  // Writes by name go through the setters, so assigning an anchor this way also recomputes the
  // arrow's anchor, turn and outline.
  c.property("style", &KtUITooltip::style, &KtUITooltip::set_style)
      .property("anchor", &KtUITooltip::anchor, &KtUITooltip::set_anchor)
      .property("title", &KtUITooltip::title, &KtUITooltip::set_title)
      .property("body", &KtUITooltip::body, &KtUITooltip::set_body)
      .method("hide", &KtUITooltip::hide)
      .constructor();
}
