/*
 * Draws a test picture of stock UI images and nine-slice panels in their different stretching and
 * tiling modes. The create method flows the stock images into rows, then hangs three rows of
 * panels below them, each placed from the height of what came before. The last two panels are kept
 * in _growing, and every draw gives them a new size through layout before the state is drawn. So
 * create has to run before the first draw, and the picture depends on the count of draws, not on
 * elapsed time.
 */
#include "PanelsScene.h"

#include <algorithm>
#include <string>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vexil/util/UU.h"

namespace displayDemo {

namespace {

using kite::addons::ui::KtUI9SliceSprite;
using kite::addons::ui::KtUIAssets;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::geom::Rectangle;

// The order here is the order on screen, and a change in it or in an image's size can shift
// everything below.
constexpr const char* STOCK[] = {
    KtUIAssets::IMG_BUTTON,       KtUIAssets::IMG_BUTTON_ARROW_DOWN,
    KtUIAssets::IMG_BUTTON_ARROW_LEFT, KtUIAssets::IMG_BUTTON_ARROW_RIGHT,
    KtUIAssets::IMG_BUTTON_ARROW_UP, KtUIAssets::IMG_BUTTON_THIN,
    KtUIAssets::IMG_BUTTON_TOGGLE, KtUIAssets::IMG_CHECK_MARK,
    KtUIAssets::IMG_CHECK_BOX,    KtUIAssets::IMG_CHROME,
    KtUIAssets::IMG_CHROME_LIGHT, KtUIAssets::IMG_CHROME_FLAT,
    KtUIAssets::IMG_CHROME_INSET, KtUIAssets::IMG_RADIO,
    KtUIAssets::IMG_RADIO_DOT,    KtUIAssets::IMG_TAB,
    KtUIAssets::IMG_TAB_BACK,     KtUIAssets::IMG_BOX,
    KtUIAssets::IMG_DROPDOWN,     KtUIAssets::IMG_PLUS,
    KtUIAssets::IMG_MINUS,        KtUIAssets::IMG_HILIGHT,
    KtUIAssets::IMG_INVIS,        KtUIAssets::IMG_SWATCH,
    KtUIAssets::IMG_TOOLTIP_ARROW, KtUIAssets::IMG_FINGER_SMALL,
    KtUIAssets::IMG_FINGER_BIG};

// A 15 × 15 source of bright corners and edges around a checked centre, so that tiling and
// stretching show apart.
Ref<BitmapData> checkered() {
  auto b = make<BitmapData>(15, 15, true, 0xFF000000u);
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 15; ++x) {
      // The outer 4 pixels on each side count as edge, leaving a centre of 7 (4 to 10), which
      // matches the slice {4, 4, 11, 11} used in create. Pixel (2, 2) is a corner, (2, 7) a left
      // edge, and (7, 7) centre, where the even sum 14 picks the darker check.
      const bool edgeX = x < 4 || x >= 11, edgeY = y < 4 || y >= 11;
      uint32_t c = 0xFFE0A040u;                         // corners
      if (edgeX != edgeY) c = edgeX ? 0xFF50A0E0u : 0xFF60C070u;  // left/right, top/bottom
      if (!edgeX && !edgeY) c = (x + y) % 2 ? 0xFFF0F0F0u : 0xFF8060C0u;
      // Comes last because the one-pixel dark outline overrides whichever colour was chosen above.
      if (x == 0 || y == 0 || x == 14 || y == 14) c = 0xFF101010u;
      b->setPixel32(x, y, c);
    }
  return b;
}

}  // namespace

void PanelsState::create() {
  kite::KtG::cameras->set_bgColor(0xFF202830);
  // The program's library (the manifest's files) unless one is there already.
  loom::Assets::initialize();
  // The stock images in rows across the top.
  // Clear of the pointer in the top-left corner.
  double x = 24, y = 8, rowHeight = 0;
  for (const char* id : STOCK) {
    auto bitmap = vellum::Assets::getBitmapData(id);
    // Stops with the image's id in the message, since the size read next needs a bitmap.
    if (!bitmap) throw vellum::core::Error("display-demo: the stock image \"" + std::string(id) +
                                           "\" does not load");
    // Wraps when the right edge would pass the 8-pixel margin; the next row starts 6 below the
    // tallest image of this one.
    if (x + bitmap->width() > PICTURE_WIDTH - 8) {
      x = 24;
      y += rowHeight + 6;
      rowHeight = 0;
    }
    add(make<kite::KtSprite>(x, y, kite::system::KtGraphicAsset(std::string(id))));
    x += bitmap->width() + 6;
    rowHeight = std::max(rowHeight, double(bitmap->height()));
  }
  // Here rowHeight still holds the tallest image of the last row, so the panels start 10 below it.
  const double top = y + rowHeight + 10;
  auto source = checkered();
  const std::vector<int32_t> slice = {4, 4, 11, 11};
  // Adds a nine-slice panel to the state and returns it, so that the two growing ones can be kept.
  // An empty cut or asset is passed on as it is, and point is the anchor that a resize holds
  // still.
  auto panel = [&](double px, double py, const kite::system::KtGraphicAsset& from,
                   const std::string& id, double w, double h, std::vector<int32_t> cut,
                   int32_t tile, bool sub, const Ref<kite::math::KtPoint>& point = nullptr) {
    auto p = make<KtUI9SliceSprite>(px, py, from, Rectangle(0, 0, w, h), cut, tile, false, id,
                                    -1.0, point, 1, false, sub);
    add(p);
    return p;
  };
  using KS = KtUI9SliceSprite;
  const kite::system::KtGraphicAsset none;
  // Standard mode: the chrome stretched, the checkered source stretched, along and both ways.
  panel(8, top, none, "", 100, 44, {}, KS::TILE_NONE, false);
  // Panels are spaced by their width plus 8: 116 + 70 + 8 gives 194, then 272 and 350. Rows are 44
  // high and 52 apart, which leaves 8 there too.
  panel(116, top, source, "demo/checkered", 70, 44, slice, KS::TILE_NONE, false);
  panel(194, top, source, "demo/checkered", 70, 44, slice, KS::TILE_H, false);
  panel(272, top, source, "demo/checkered", 70, 44, slice, KS::TILE_BOTH, false);
  panel(350, top, std::string(KtUIAssets::IMG_BOX), "", 60, 44, {1, 1, 14, 14}, KS::TILE_NONE,
        false);
  // Sub-sprite mode: the light chrome stretched, the checkered source stretched and tiled.
  const double row2 = top + 52;
  panel(8, row2, std::string(KtUIAssets::IMG_CHROME_LIGHT), "", 100, 44, {4, 4, 7, 7},
        KS::TILE_NONE, true);
  panel(116, row2, source, "demo/checkered", 70, 44, slice, KS::TILE_NONE, true);
  panel(194, row2, source, "demo/checkered", 70, 44, slice, KS::TILE_BOTH, true);
  panel(272, row2, std::string(KtUIAssets::IMG_CHROME_INSET), "", 70, 44, {4, 4, 7, 7},
        KS::TILE_BOTH, true);
  // The white rectangles, scaled to the game height.
  auto white = com::corvanta::vexil::UU::getWhiteRect(60, 44);
  white->setPosition(350, row2);
  add(white);
  auto soft = com::corvanta::vexil::UU::getWhiteRectSoft(60, 44);
  soft->setPosition(414, row2);
  add(soft);
  // Two panels that grow and shrink with the frames: one about its centre, one about its
  // bottom-right corner (both sub-sprite and standard).
  const double row3 = row2 + 52;
  auto centre = panel(0, 0, std::string(KtUIAssets::IMG_CHROME), "", 80, 40, {4, 4, 7, 7},
                      KS::TILE_NONE, false, kite::math::KtPoint::get(0.5, 0.5));
  // At its largest, 124 by 62, this panel gains 22 on each side and 11 above and below, so it
  // spans x 8 to 132 and its top just reaches row3.
  centre->setPosition(30, row3 + 11);
  auto corner = panel(0, 0, source, "demo/checkered", 80, 40, slice, KS::TILE_BOTH, true,
                      kite::math::KtPoint::get(1, 1));
  // This one grows left and up from a fixed corner at (285, row3 + 73). At 135 by 73 it reaches
  // back to x 150 and up to row3, still clear of the centred panel's 132.
  corner->setPosition(205, row3 + 33);
  // The order matters: layout resizes index 0 as the centred panel and index 1 as the cornered
  // one.
  _growing = {centre, corner};
}

void PanelsState::layout(int64_t frame) {
  // Runs from 0 to 11 and then drops straight back to 0. Sizes are worked out from the base 80 by
  // 40 each time, so nothing accumulates: frame 11 gives 124 by 62 and 135 by 73, and frame 12
  // gives 80 by 40 again.
  const double step = static_cast<double>(frame % 12);
  _growing[0]->resize(80 + 4 * step, 40 + 2 * step);
  _growing[1]->resize(80 + 5 * step, 40 + 3 * step);
}

void PanelsState::draw() {
  // Resizing before the base draw makes the new size show in this same frame; the first draw uses
  // frame 0, the base size.
  layout(_frames++);
  KtState::draw();
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::PanelsState, "displayDemo.PanelsState", kite::KtState) {
  c.constructor();
}
