#include "kite/util/KtCollision.h"

#include <algorithm>
#include <cmath>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/math/KtMath.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/tile/KtTileblock.h"
#include "kite/util/KtBitmapDataPool.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"

namespace kite::util {

using kite::group::KtGroup;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::geom::Matrix;
using vellum::geom::Point;
using vellum::geom::Rectangle;

namespace {

constexpr double PI = 3.141592653589793;

// The sprite's frame pixels as they are now. The tile render path paints them only when
// asked; the blit path repaints them here only when a change is pending.
Ref<BitmapData> currentFramePixels(KtSprite& sprite) {
  if (KtG::renderTile)
    sprite.drawFrame();
  else
    sprite.updateFramePixels();
  return sprite.framePixels;
}

// The distance from the origin to the frame corner farthest from it: a frame turned about its
// origin stays within that radius wherever the origin lies, on the frame or off it.
double turnRadius(const KtSprite& sprite, const Point& origin) {
  const double fw = sprite.frameWidth, fh = sprite.frameHeight;
  const double dx = std::max(std::abs(origin.x), std::abs(fw - origin.x));
  const double dy = std::max(std::abs(origin.y), std::abs(fh - origin.y));
  return std::sqrt(dx * dx + dy * dy);
}

void screenPosition(const KtSprite& sprite, const KtCamera& camera, Point& point) {
  point.x = sprite.x - Num::toInt(camera.scroll->x * sprite.scrollFactor->x) - sprite.offset->x;
  point.y = sprite.y - Num::toInt(camera.scroll->y * sprite.scrollFactor->y) - sprite.offset->y;
}

void bounds(const KtSprite& sprite, const Point& position, bool rotation, Point& center,
            Rectangle& rect) {
  if (rotation) {
    center.setTo(sprite.origin->x, sprite.origin->y);
    const double r = turnRadius(sprite, center);
    rect.setTo(position.x + center.x - r, position.y + center.y - r, 2 * r, 2 * r);
  } else {
    rect.setTo(position.x, position.y, sprite.frameWidth, sprite.frameHeight);
  }
}

// The frame pixels drawn turned about the origin into a cleared pooled canvas that holds the
// whole turned frame, its origin at the canvas's centre.
Ref<BitmapData> turnedCanvas(const KtSprite& sprite, const BitmapData& image, const Point& center,
                             const Rectangle& rect) {
  Matrix& m = KtCollision::testMatrix;
  m.identity();
  m.translate(-center.x, -center.y);
  m.rotate(sprite.angle * PI / 180);
  m.translate(rect.width * 0.5, rect.height * 0.5);
  const int32_t w = Num::ceilInt(rect.width), h = Num::ceilInt(rect.height);
  Ref<BitmapData> canvas = KtBitmapDataPool::get(w, h, true, 0x00000000u);
  canvas->draw(image, &m, nullptr, vellum::display::BlendMode::Normal, nullptr, false);
  return canvas;
}

uint32_t alphaAt(const BitmapData* image, int32_t x, int32_t y) {
  return image ? image->getPixel32(x, y) >> 24 : 0;
}

}  // namespace

Point KtCollision::pointA;
Point KtCollision::pointB;
Point KtCollision::centerA;
Point KtCollision::centerB;
Matrix KtCollision::matrixA;
Matrix KtCollision::matrixB;
Matrix KtCollision::testMatrix;
Rectangle KtCollision::boundsA;
Rectangle KtCollision::boundsB;

bool KtCollision::pixelPerfectCheck(const Ref<KtSprite>& first, const Ref<KtSprite>& second,
                                    int32_t alphaTolerance, const Ref<KtCamera>& camera_) {
  KtSprite& a = *first;
  KtSprite& b = *second;
  const bool rotation = a.angle != 0 || b.angle != 0;
  const Ref<KtCamera>& camera = camera_ ? camera_ : KtG::camera;
  screenPosition(a, *camera, pointA);
  screenPosition(b, *camera, pointB);
  bounds(a, pointA, rotation, centerA, boundsA);
  bounds(b, pointB, rotation, centerB, boundsB);

  const Rectangle overlap = boundsA.intersection(boundsB);
  if (overlap.isEmpty() || overlap.width < 1 || overlap.height < 1) return false;
  matrixA.identity();
  matrixA.translate(-(overlap.x - boundsA.x), -(overlap.y - boundsA.y));
  matrixB.identity();
  matrixB.translate(-(overlap.x - boundsB.x), -(overlap.y - boundsB.y));

  Ref<BitmapData> imageA = currentFramePixels(a);
  Ref<BitmapData> imageB = currentFramePixels(b);
  if (!imageA || !imageB) return false;
  const int32_t overlapWidth = Num::toInt(overlap.width);
  const int32_t overlapHeight = Num::toInt(overlap.height);

  if (rotation) {
    imageA = turnedCanvas(a, *imageA, centerA, boundsA);
    imageB = turnedCanvas(b, *imageB, centerB, boundsB);
  }

  // The overlap's place inside each image.
  const int32_t ax = Num::toInt(-matrixA.tx), ay = Num::toInt(-matrixA.ty);
  const int32_t bx = Num::toInt(-matrixB.tx), by = Num::toInt(-matrixB.ty);
  boundsA.setTo(ax, ay, overlapWidth, overlapHeight);
  boundsB.setTo(bx, by, overlapWidth, overlapHeight);

  // Every other pixel first, then the ones between: a hit anywhere in a blob shows early.
  const int64_t total = static_cast<int64_t>(overlapWidth) * overlapHeight;
  const auto tolerance = static_cast<int64_t>(alphaTolerance);
  bool hit = false;
  for (int64_t start = 0; start < 2 && !hit; ++start) {
    for (int64_t k = start; k < total; k += 2) {
      const auto px = static_cast<int32_t>(k % overlapWidth);
      const auto py = static_cast<int32_t>(k / overlapWidth);
      if (alphaAt(imageA.get(), ax + px, ay + py) >= tolerance &&
          alphaAt(imageB.get(), bx + px, by + py) >= tolerance) {
        hit = true;
        break;
      }
    }
  }

  if (rotation) {
    KtBitmapDataPool::put(imageA);
    KtBitmapDataPool::put(imageB);
  }
  return hit;
}

bool KtCollision::pixelPerfectPointCheck(int32_t pointX, int32_t pointY,
                                         const Ref<KtSprite>& sprite, int32_t alphaTolerance) {
  KtSprite& s = *sprite;
  if (!kite::math::KtMath::pointInCoordinates(pointX, pointY, std::floor(s.x), std::floor(s.y),
                                              Num::toInt(s.get_width()),
                                              Num::toInt(s.get_height())))
    return false;
  Ref<BitmapData> pixels = currentFramePixels(s);
  // A point on the box's far edge, or a box larger than the frame, reads outside the pixels:
  // no pixel is hit there.
  int64_t alpha = alphaAt(pixels.get(), Num::floorInt(pointX - s.x), Num::floorInt(pointY - s.y));
  // Painted frame pixels carry the sprite's alpha already; it counts once.
  if (KtG::renderTile && !s.useColorTransform) alpha = Num::toInt(alpha * s.alpha);
  return alpha >= alphaTolerance;
}

Ref<KtGroup> KtCollision::createCameraWall(const Ref<KtCamera>& camera, bool placeOutside,
                                           int32_t thickness, bool adjustWorldBounds) {
  const double x = camera->x, y = camera->y;
  const int32_t w = camera->width, h = camera->height, t = thickness;
  struct Wall {
    double x, y;
    int32_t width, height;
  };
  // The bottom wall stands at the view's bottom edge, camera position included, like the
  // other three.
  Wall walls[4];
  if (placeOutside) {
    walls[0] = {std::floor(x - t), std::floor(y + t), t, h - 2 * t};
    walls[1] = {std::floor(x + w), std::floor(y + t), t, h - 2 * t};
    walls[2] = {std::floor(x - t), std::floor(y - t), w + 2 * t, t};
    walls[3] = {std::floor(x - t), std::floor(y + h), w + 2 * t, t};
  } else {
    walls[0] = {std::floor(x), std::floor(y + t), t, h - 2 * t};
    walls[1] = {std::floor(x + w - t), std::floor(y + t), t, h - 2 * t};
    walls[2] = {std::floor(x), std::floor(y), w, t};
    walls[3] = {std::floor(x), std::floor(y + h - t), w, t};
  }
  if (adjustWorldBounds) {
    if (placeOutside)
      KtG::worldBounds->set(x - t, y - t, w + 2.0 * t, h + 2.0 * t);
    else
      KtG::worldBounds->set(x, y, w, h);
  }
  auto group = make<KtGroup>();
  for (const Wall& wall : walls) {
    group->add(make<kite::tile::KtTileblock>(Num::toInt(wall.x), Num::toInt(wall.y), wall.width,
                                             wall.height));
  }
  return group;
}

}  // namespace kite::util
