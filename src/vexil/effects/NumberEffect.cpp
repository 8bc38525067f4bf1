/*
 * Builds a number's font at the scale of its square, then runs its delay and its bounce. Both init
 * and recycle go through setup, which calls _setup1 for scale, font and spacing before it measures
 * the text, then either arms the delay or launches at once. update counts the delay down, launches
 * from the stored point, and from then on turns each landing into a weaker jump until endEffect
 * kills the number and calls onKill. Velocity and acceleration are left for the base class's
 * update to apply.
 */
#include "vexil/effects/NumberEffect.h"

#include <cmath>
#include <tuple>

#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/frames/KtBitmapFont.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextLayout.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/effects/NumberEffectParams.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::graphics::frames::KtBitmapFont;
using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

const std::string NumberEffect::NUM_CHARS = "0123456789";

const std::string NumberEffect::ALL_CHARS =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "ÄÀÁÅÇÇÇÇíìîïÑÓÖÔÒŒÜÚÙÜ¡¿[]\\`"
    "救助ミス問題かカウンタームグ"
    "\uFF01\u30E2"
    "ǍČĎĚǦȞǏǨŇǑŘŠŤǓŽ"
    "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЬЮЯ";

const std::string NumberEffect::WIDE_CHARS = "救助ミス問題かカウンタームグЖШЩЮ";

void NumberEffect::init(const Ref<NumberEffectParams>& params, const std::string& text_,
                        double squareHeight_, const Ref<KtPoint>& start_, bool center,
                        bool delayed_, double delay, const OnKill& onKill_) {
  KtBitmapText::init(nullptr);
  onKill = onKill_;
  if (params) setup(params, text_, squareHeight_, start_, center, delayed_, delay);
}

const std::string& NumberEffect::glyphSet(const std::string& chars) {
  return vellum::core::Ascii::lower(chars) == "num" ? NUM_CHARS : ALL_CHARS;
}

// High-resolution glyph cells are drawn closer together by chopWide at scale s, except in a wide
// text, which keeps its letter distance and gets the amount as line spacing. With chopWide 4 and s
// 0.5, "123" gives (-2, 0) and a text holding Ж gives (0, 2). An empty text counts as digits.
std::pair<double, double> NumberEffect::spacing(const std::string& chars, const std::string& text,
                                                int32_t chopWide, double s) {
  const double chop = chopWide * s;
  // Comparing addresses is enough, since glyphSet returns a reference to one of the two static
  // strings.
  if (&glyphSet(chars) == &NUM_CHARS) return {-chop, 0};
  bool digits = true;
  for (char c : text)
    if (NUM_CHARS.find(c) == std::string::npos) {
      digits = false;
      break;
    }
  if (digits) return {-chop, 0};
  // Wide characters take several bytes in UTF-8, so both strings are compared as code points; a
  // byte search could match parts of unrelated characters.
  const std::u32string codes = vellum::text::TextLayout::decodeUtf8(text);
  for (char32_t wide : vellum::text::TextLayout::decodeUtf8(WIDE_CHARS))
    if (codes.find(wide) != std::u32string::npos) return {0, chop};
  return {-chop, 0};
}

void NumberEffect::_setup1(const Ref<NumberEffectParams>& params, const std::string& text_,
                           const Ref<KtPoint>& start_, bool center, bool delayed_,
                           double squareHeight_, double delay) {
  (void)start_;
  (void)center;
  (void)delayed_;
  // A recycled number still carries the values of its last run, so they are cleared before the new
  // ones are worked out.
  vel = 0;
  squareHeight = 0;
  if (start) start->set(0, 0);
  if (point) point->set(0, 0);
  delayTime = maxDelayTime = 0;
  theScale = 1;
  delayed = false;
  type = 0;

  theScale = SquareScale::getSquareScale(squareHeight_);
  type = params->type;
  squareHeight = squareHeight_;
  delayTime = delay;
  const auto& graphics = OmniData::OMNI->GRAPHICS;
  const double ratio =
      double(graphics->getHeight("hd_scale")) / double(graphics->getHeight("over_scale"));
  const std::string& glyphs = glyphSet(params->chars);
  const std::string path = kite::addons::ui::U::gfx(params->asset);
  const int32_t tileW = vellum::core::Num::toInt(params->tile->x);
  const int32_t tileH = vellum::core::Num::toInt(params->tile->y);
  int32_t w = 0, h = 0;
  double letter = 0, line = 0;
  std::string sheet;
  if (params->isHD) {
    // At the original style's size: its whole step for its own sheet, the HD sheet drawn
    // finer by its glyphs' height over the original's (the record of its kind in that style).
    // A kind the original style lacks keeps the table's HD ratio.
    theScale = theScale * ratio * params->size;
    // The first original-style record of the same type wins. The tile height checks keep the
    // fallback division valid: without a factory, an HD tile 40 high against an original one 10
    // high gives a fineness of 4.
    if (const auto& list = OmniData::OMNI->list_number_effects)
      for (const Ref<NumberEffectParams>& twin : *list)
        if (twin && twin->type == params->type && !twin->isHD && twin->tile &&
            twin->tile->y > 0 && params->tile->y > 0) {
          // By what the figures ink, where the battle's factory measures it.
          const auto& factory = OmniData::OMNI->factory_effect;
          theScale = SquareScale::figureScale(
              vellum::core::Num::toInt(SquareScale::originalSquareScale(squareHeight_)),
              factory ? factory->numberFineness(twin, params) : params->tile->y / twin->tile->y);
          break;
        }
    w = vellum::core::Num::toInt(params->tile->x * theScale);
    h = vellum::core::Num::toInt(params->tile->y * theScale);
    // Spacing depends on the final scale, so it has to follow the twin search above.
    std::tie(letter, line) = spacing(params->chars, text_, params->chopWide, theScale);
    sheet = UU::scaleAndStoreTileset(path, theScale, tileW, tileH, -1, -1, true);
  } else {
    const int32_t s = vellum::core::Num::toInt(SquareScale::getSquareScale(squareHeight_));
    sheet = UU::scaleAndStoreTileset(path, s, tileW, tileH, -1, -1, false);
    w = vellum::core::Num::toInt(params->tile->x * s);
    h = vellum::core::Num::toInt(s * params->tile->y);
  }
  // The sheet is cut into cells of w by h and matched to the glyph string in order, so both sizes
  // must come from the same scale that was used to store the sheet.
  auto font = KtBitmapFont::fromMonospace(sheet, glyphs, make<KtPoint>(double(w), double(h)));
  create(font);
  // For an original-style record both values are still 0, which also removes the spacing a
  // recycled number had before.
  set_letterSpacing(vellum::core::Num::toInt(letter));
  set_lineSpacing(vellum::core::Num::toInt(line));
}

void NumberEffect::setup(const Ref<NumberEffectParams>& params, const std::string& text_,
                         double squareHeight_, const Ref<KtPoint>& start_, bool center,
                         bool delayed_, double delay) {
  // Has to come first: the stroke below needs theScale, and the width and height need the new
  // font.
  _setup1(params, text_, start_, center, delayed_, squareHeight_, delay);
  // The outline is cut to whole pixels: a stroke of 3 at scale 0.5 gives 1.
  setBorderStyle(kite::text::KtTextBorderStyle::OUTLINE, params->strokeColor,
                 std::trunc(params->stroke * theScale), 1);
  set_text(text_);
  if (!point) point = make<KtPoint>(0.0, 0.0);
  if (center) {
    // This moves the caller's own point. In a 40-pixel square a text 24 wide shifts it by 8, and
    // startBounce later takes half the text width off the sprite's x.
    start_->x += (squareHeight - get_width()) * 0.5;
    start_->y += (squareHeight - get_height()) * 0.5;
  }
  point->set(start_->x, start_->y);
  // A delayed number launches later from point, the copy made above, so changes to the caller's
  // point during the wait do not matter.
  if (delayed_)
    doDelay();
  else
    startBounce(start_, text_);
}

// Reuses a finished number. There is no callback parameter, so the onKill given to init stays in
// force.
void NumberEffect::recycle(const Ref<NumberEffectParams>& params, const std::string& text_,
                           double squareHeight_, const Ref<KtPoint>& start_, bool center,
                           bool delayed_, double delay) {
  reset(0, 0);
  recycled = true;
  setup(params, text_, squareHeight_, start_, center, delayed_, delay);
}

void NumberEffect::doDelay() {
  // setup left the requested delay in delayTime; count from 0 up to it.
  delayed = true;
  maxDelayTime = delayTime;
  delayTime = 0;
}

void NumberEffect::startBounce(const Ref<KtPoint>& start_, const std::string& text_) {
  set_text(text_);
  // With INIT_VELOCITY at 40 the launch speed equals the square's height in pixels. A square of 80
  // gives a speed of 80 upwards and a pull of 160 down, so the first jump rises about 20 pixels
  // and lasts about a second.
  vel = squareHeight / 40 * INIT_VELOCITY;
  velocity->y = -vel;
  acceleration->y = 2 * vel;
  set_x(start_->x);
  set_y(start_->y);
  start = start_;
  set_x(x - get_width() * 0.5);
}

void NumberEffect::update(double elapsed) {
  if (destroyed || !alive) return;
  if (delayed) {
    set_visible(false);
    delayTime += elapsed;
    if (delayTime < maxDelayTime) {
      KtBitmapText::update(elapsed);
      return;
    }
    // From here the call carries on below, so the first movement happens in the same step that
    // ends the wait.
    delayed = false;
    set_visible(true);
    startBounce(point, text);
  }
  // At launch y equals the start line, so the check for downward speed keeps the take-off from
  // counting as a landing.
  if (y >= start->y && velocity->y > 0) {
    if (vel <= 2) {
      velocity->y = 0;
      acceleration->y = 0;
      endEffect();
      return;
    }
    // The pull stays the same while the speed shrinks, so jumps get both lower and shorter. From
    // 80 the speeds are 28, 9.8, 3.43 and about 1.2, and the landing after that last one ends the
    // effect.
    vel *= 0.35;
    velocity->y = -vel;
  }
  KtBitmapText::update(elapsed);
}

// The kill comes before the callback, so the receiver gets a number that has already ended and may
// recycle it.
void NumberEffect::endEffect() {
  kill();
  if (onKill) onKill(self<NumberEffect>());
}

void NumberEffect::create(const Ref<KtBitmapFont>& font_) {
  set_width(set_fieldWidth(2));
  set_alpha(1);
  set_font(font_ ? font_ : KtBitmapFont::getDefaultFont());
  if (!shadowOffset) shadowOffset = KtPoint::get(1, 1);
  if (kite::KtG::renderTile) {
    textData.clear();
    textDrawData.clear();
    borderDrawData.clear();
  } else if (!get_pixels()) {
    set_pixels(make<vellum::display::BitmapData>(1, 1, true, 0u));
  }
}

// The glyph sets hold no small Latin letters, hence the upper-casing. Bytes of multi-byte UTF-8
// characters lie outside a-z and pass through unchanged.
std::string NumberEffect::set_text(const std::string& value) {
  std::string upper = value;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return KtBitmapText::set_text(upper);
}

int32_t NumberEffect::set_letterSpacing(int32_t value) {
  if (value != letterSpacing) {
    letterSpacing = value;
    pendingTextBitmapChange = true;
  }
  return letterSpacing;
}

void NumberEffect::destroy() {
  KtBitmapText::destroy();
  // update checks this flag first, which keeps it away from the points released below.
  destroyed = true;
  onKill = nullptr;
  start = nullptr;
  point = nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::NumberEffect, "com.corvanta.vexil.NumberEffect",
                    kite::text::KtBitmapText) {
  c.constructor();
}
