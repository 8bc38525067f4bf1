#include "vexil/ui/CompositeGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"

namespace com::corvanta::vexil {

using kite::KtSprite;
using vellum::core::make;
using vellum::core::Ref;

void CompositeGroup::init(double x, double y) {
  _dirty = false;
  _composite = make<KtSprite>(0, 0);
  KtUIGroup::init(x, y);
}

CompositeGroup::Member CompositeGroup::add(const Member& sprite) {
  Member added = KtUIGroup::add(sprite);
  _dirty = true;
  return added;
}

void CompositeGroup::refresh() { _dirty = true; }

void CompositeGroup::composite(double value) {
  if (!_composite) return;
  // The members' whole boxes: the layout group's own bounds count a plain sprite by its
  // top-left point alone, which would cut the bubble's picture down to nothing.
  constexpr double inf = std::numeric_limits<double>::infinity();
  double left = inf, top = inf, right = -inf, bottom = -inf;
  bool placed = true;
  const auto& members = group ? group->members : nullptr;
  const size_t count = members ? members->size() : 0;
  for (size_t i = 0; i < count; ++i) {
    const Member& m = (*members)[i];
    if (!m) continue;
    // A member at no number has no place in a picture: the box below is refused.
    if (!std::isfinite(m->x) || !std::isfinite(m->y)) placed = false;
    left = std::min(left, m->x);
    top = std::min(top, m->y);
    right = std::max(right, m->x + m->get_width());
    bottom = std::max(bottom, m->y + m->get_height());
  }
  if (left == inf) left = top = right = bottom = 0;
  _composite->x = left;
  _composite->y = top;
  const double width = !placed ? inf : right - left > 0 ? right - left : 2;
  const double height = !placed ? inf : bottom - top > 0 ? bottom - top : 2;
  using vellum::display::BitmapData;
  // Compared as doubles: a box past the cap (or NaN) never reaches the integer cast.
  if (!(width < BitmapData::MAX_DIMENSION + 1 && height < BitmapData::MAX_DIMENSION + 1 &&
        std::trunc(width) * std::trunc(height) <= double(BitmapData::MAX_PIXELS))) {
    const std::string line = (source.empty() ? std::string("a composite picture") : source) +
                             ": a box of " + vellum::core::Num::toText(width) + "x" +
                             vellum::core::Num::toText(height) +
                             " pixels is too large for a bitmap; it is not drawn";
    // Each redraw of the same members would say it again.
    if (line != _refused) {
      _refused = line;
      std::fputs((line + "\n").c_str(), stderr);
      std::fflush(stderr);
    }
    _composite->makeGraphic(1, 1, 0u, true);
    _composite->set_alpha(value);
    return;
  }
  _refused.clear();
  const int32_t w = std::max(1, static_cast<int32_t>(width)),
                h = std::max(1, static_cast<int32_t>(height));
  const auto& made = _composite->get_graphic();
  const bool reused = made && made == _made && made->bitmap && made->bitmap->width() == w &&
                      made->bitmap->height() == h;
  if (reused) {
    // Its own picture, cleared: a new line's bubble at the size of the last one takes no fresh
    // bitmap (1.7 MB at 1920x1080 with the design magnified).
    made->bitmap->fillRect(made->bitmap->rect(), 0u);
  } else {
    _composite->makeGraphic(w, h, 0u, true);
    _made = _composite->get_graphic();
  }
  for (size_t i = 0; i < count; ++i) {
    const Member& m = (*members)[i];
    // A member without a picture has nothing to stamp.
    if (!m || !m->visible || !m->get_graphic()) continue;
    _composite->stamp(m, static_cast<int32_t>(std::trunc(m->x - left)),
                      static_cast<int32_t>(std::trunc(m->y - top)));
  }
  // The blitted frame follows the cleared picture even where nothing was stamped.
  if (reused && kite::KtG::renderBlit) {
    _composite->dirty = true;
    _composite->calcFrame();
  }
  _composite->set_alpha(value);
}

double CompositeGroup::set_alpha(double value) {
  alpha = std::clamp(value, 0.0, 1.0);
  composite(alpha);
  return alpha;
}

void CompositeGroup::update(double elapsed) {
  KtUIGroup::update(elapsed);
  if (!_dirty || get_destroyed()) return;
  composite(alpha);
  _dirty = false;
}

void CompositeGroup::draw() {
  if (_composite && visible) _composite->draw();
}

void CompositeGroup::destroy() {
  if (_composite) _composite->destroy();
  _composite = nullptr;
  KtUIGroup::destroy();
}

}  // namespace com::corvanta::vexil
