/*
 * Paints a coloured rectangle on screen and opens see-through holes in it by replacing one painted
 * leaf with a tree of smaller ones. A leaf owns a stretched fill or a soft bitmap; once split, it
 * draws through its children alone. A hole request enters at the root, passes down to the child
 * whose rectangle contains it, and splits the flat leaf it ends in. Each new piece goes through
 * init again, so init's reading of a zero size matters to the splitting code.
 */
#include "vexil/tutorials/TutorialBackground.h"

#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Point.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::geom::Rectangle;

namespace {

// Cut to the screen; the right and bottom stop one pixel short of its edge.
Rectangle clampToScreen(Rectangle r) {
  // The part left of the screen comes off the width: x -10 and width 50 become x 0 and width 40.
  if (r.x < 0) {
    r.width += r.x;
    r.x = 0;
  }
  if (r.y < 0) {
    r.height += r.y;
    r.y = 0;
  }
  // On a screen 800 wide, x 700 and width 200 give width 99. A rectangle that starts beyond the
  // edge gets a negative width, which subdivide filters out.
  if (r.right() > kite::KtG::width) r.width = kite::KtG::width - r.x - 1;
  if (r.bottom() > kite::KtG::height) r.height = kite::KtG::height - r.y - 1;
  return r;
}

}  // namespace

void TutorialBackground::init(uint32_t color, const std::optional<Rectangle>& given, bool soft_) {
  KtUIGroup::init(0, 0);
  rect = given.value_or(Rectangle(0, 0, 0, 0));
  if (rect.width == 0) rect.width = kite::KtG::width;
  if (rect.height == 0) rect.height = kite::KtG::height;
  myColor = color;
  soft = soft_;
  if (!soft) {
    auto fill = make<kite::KtSprite>(rect.x, rect.y);
    fill->makeGraphic(1, 1, myColor);
    fill->scale->set(rect.width, rect.height);
    fill->updateHitbox();
    fill->set_x(rect.x);
    fill->set_y(rect.y);
    add(fill);
    sprite = fill;
    return;
  }
  const int32_t w = static_cast<int32_t>(rect.width);
  const int32_t h = static_cast<int32_t>(rect.height);
  if (w < 1 || h < 1) return;
  auto fade = UU::getWhiteRectSoft(rect.width, rect.height);
  auto scratch = make<BitmapData>(w, h, true, 0xFF000000u);
  BitmapData& b = *scratch;
  const Rectangle whole(0, 0, w, h);
  const vellum::geom::Point origin(0, 0);
  if (fade) {
    if (const Ref<BitmapData> pixels = fade->get_pixels())
      b.copyPixels(*pixels, whole, origin, true);
    fade->destroy();
  }
  // Inverts the grey levels, each channel becoming 255 minus itself, so white turns to 0 and black
  // to 255. The red channel is then copied into the piece's alpha, which makes the white parts of
  // the fade transparent.
  b.colorTransform(whole, vellum::geom::ColorTransform(-1, -1, -1, 1, 255, 255, 255, 0));
  auto piece = make<kite::KtSprite>(rect.x, rect.y);
  piece->makeGraphic(w, h, myColor, true);
  if (const Ref<BitmapData> own = piece->get_pixels())
    own->copyChannel(b, whole, origin, 1, 8);
  piece->dirty = true;
  add(piece);
}

void TutorialBackground::punchHole(Rectangle r) { subdivide(r); }

void TutorialBackground::subdivide(Rectangle r) {
  if (r.right() > rect.right()) r.width = rect.right() - r.x;
  if (r.bottom() > rect.bottom()) r.height = rect.bottom() - r.y;
  if (!children.empty()) {
    // A hole that crosses the border between two pieces fits in neither and is dropped without
    // effect.
    for (const auto& child : children) {
      if (child->containsRect(r)) {
        child->punchHole(r);
        return;
      }
    }
    return;
  }
  // The soft piece has nothing flat to cut around.
  if (soft) return;
  // With a 100 x 100 rect at (0, 0) and a hole at (20, 30) sized 40 x 10, the top is 100 x 30, the
  // bottom 100 x 60 from y 40, the left 20 x 10 and the right 40 x 10 from x 60.
  const Rectangle pieces[5] = {
      Rectangle(rect.x, rect.y, rect.width, r.y - rect.y),
      Rectangle(rect.x, r.bottom(), rect.width, rect.bottom() - r.bottom()),
      Rectangle(rect.x, r.y, r.x - rect.x, r.height),
      Rectangle(r.right(), r.y, rect.right() - r.right(), r.height),
      r,
  };
  for (int32_t i = 0; i < 5; ++i) {
    const Rectangle c = clampToScreen(pieces[i]);
    // A hole touching an edge leaves a strip of size 0. It must be skipped here, because init
    // would take the 0 as the full screen size.
    if (c.width > 0 && c.height > 0)
      children.push_back(make<TutorialBackground>(myColor, c, i == 4));
  }
  // The old fill still covers the hole, so it has to go before the pieces can show it.
  if (sprite) {
    remove(sprite, true);
    sprite->destroy();
    sprite = nullptr;
  }
  for (const auto& child : children) add(child);
}

void TutorialBackground::destroy() {
  auto pieces = std::move(children);
  children.clear();
  for (const auto& child : pieces) child->destroy();
  sprite = nullptr;
  KtUIGroup::destroy();
}

}  // namespace com::corvanta::vexil
