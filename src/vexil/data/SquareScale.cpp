#include "vexil/data/SquareScale.h"

#include <algorithm>
#include <cmath>

#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/ImageCodec.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::Error;

namespace {

// The art style's height of a kind ("square", "tile"), "_hd" appended in the HD style.
// A missing height is refused here, naming the entry, rather than divided by.
int32_t heightOf(const std::string& name) {
  auto graphics = OmniData::OMNI ? OmniData::OMNI->GRAPHICS : nullptr;
  int32_t h = graphics ? graphics->getHeight(name) : -1;
  if (h < 1) throw Error("the graphics table gives no height for \"" + name + "\"");
  return h;
}

int32_t styleHeight(const std::string& kind) {
  bool hd = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
  return heightOf(kind + (hd ? "_hd" : ""));
}

}  // namespace

double SquareScale::getSquareScale(double size, bool whole) {
  double s = size / styleHeight("square");
  if ((OmniData::OMNI && OmniData::OMNI->isSpriteModeHD()) || !whole) return s;
  return originalSquareScale(size);
}

double SquareScale::originalSquareScale(double size) {
  // The whole steps are taken against the square the table draws the art for, which may
  // be smaller than the art's own square (so that the step grows with the field).
  const double s = size / wholeStepHeight();
  if (isOffByOne(size, heightOf("tile"))) return Conventions::roundInt(s);
  const int32_t t = Conventions::toInt(s);
  return t <= 0 ? 1 : t;
}

double SquareScale::figureScale(double originalScale, double fineness) {
  if (!(OmniData::OMNI && OmniData::OMNI->isSpriteModeHD())) return originalScale;
  return fineness > 0 ? originalScale / fineness : originalScale;
}

double SquareScale::fineness(const std::string& path) {
  if (!(OmniData::OMNI && OmniData::OMNI->isSpriteModeHD())) return 1;
  static const std::string FINE = "/_hd/", ORIGINAL = "/_orig/";
  const size_t at = path.find(FINE);
  if (at == std::string::npos) return 1;
  const std::string twin = path.substr(0, at) + ORIGINAL + path.substr(at + FINE.size());
  // By the files' headers: measuring decodes neither picture, so the twin not drawn is not
  // decoded for it.
  const auto heightOf = [](const std::string& id) -> int32_t {
    const auto bytes = vellum::Assets::getBytes(id);
    if (!bytes || bytes->empty()) return 0;
    return vellum::display::ImageCodec::get().measure(bytes->data(), bytes->size()).height;
  };
  try {
    if (!vellum::Assets::exists(path) || !vellum::Assets::exists(twin)) return 1;
    const int32_t fine = heightOf(path), original = heightOf(twin);
    if (fine <= 0 || original <= 0) return 1;
    return double(fine) / original;
  } catch (const Error&) {
    // A name the assets refuse has no twin to be measured by.
    return 1;
  }
}

int32_t SquareScale::wholeStepHeight() {
  auto graphics = OmniData::OMNI ? OmniData::OMNI->GRAPHICS : nullptr;
  const int32_t h = graphics ? graphics->getHeight(WHOLE_STEP) : -1;
  return h >= 1 ? h : heightOf("square");
}

bool SquareScale::isSquareSizeOffByOne(double size) {
  return isOffByOne(size, styleHeight("tile"));
}

bool SquareScale::isOffByOne(double size, int32_t tile) {
  int32_t perSquare =
      OmniData::OMNI && OmniData::OMNI->index ? OmniData::OMNI->index->tiles_per_square : 1;
  if (perSquare < 1) perSquare = 1;
  int64_t n = int64_t(Conventions::toInt(size / perSquare)) * perSquare;
  int64_t q = int64_t(tile) * perSquare;
  int64_t k = Conventions::roundInt(double(n) / double(q));
  int64_t a = k * (q - perSquare);
  return std::fabs(double(n - a)) < 0.001;
}

// ---- art scale and battle square size

double SquareScale::getScaleOfBattleSquare(double size) {
  return size / styleHeight("square");
}

int32_t SquareScale::processSquareSize(double size) {
  int32_t perSquare =
      OmniData::OMNI && OmniData::OMNI->index ? OmniData::OMNI->index->tiles_per_square : 1;
  if (perSquare < 1) perSquare = 1;
  int64_t n = int64_t(Conventions::toInt(size / perSquare)) * perSquare;
  if (OmniData::OMNI && OmniData::OMNI->isSpriteModeHD()) return static_cast<int32_t>(n);
  int64_t q = int64_t(styleHeight("tile")) * perSquare;
  double u = double(n) / double(q);
  int64_t t = Conventions::toInt(u);
  double f = u - double(t);
  // Below one whole square of the art the snap would give no square at all (a map of
  // nothing): the size is then kept, cut to whole tiles.
  if (t == 0 && n < q - perSquare) return static_cast<int32_t>(n);
  if (1 - f > 0.2) return static_cast<int32_t>(q * t);
  int64_t k = Conventions::roundInt(u);
  int64_t a = k * (q - perSquare);
  if (n > a) return static_cast<int32_t>(a);
  if (std::fabs(double(n - a)) < 0.001) return static_cast<int32_t>(n);
  return static_cast<int32_t>(q * t);
}

double SquareScale::calcScale(bool hd, bool assetIsHD, double targetHeight, double scale,
                              const std::string& styleName, double baseHeight) {
  // Only numbers above 0 count as given.
  bool hasTarget = targetHeight > 0;
  bool hasScale = scale > 0;
  if (!styleName.empty()) {
    if (hasTarget) {
      double s = targetHeight / heightOf(hd ? styleName + "_hd" : styleName);
      if (hd && !assetIsHD) s *= double(heightOf(styleName + "_hd")) / heightOf(styleName);
      scale = hasScale ? scale * s : s;
      hasScale = true;
      hasTarget = false;
    } else {
      targetHeight = heightOf(hd ? styleName + "_hd" : styleName);
      hasTarget = true;
    }
  }
  if (!hasTarget && !hasScale) return 1;
  double s = hasTarget ? targetHeight / baseHeight : 1;
  if (hasScale) s *= scale;
  return hd ? s : wholeFactor(s);
}

double SquareScale::wholeFactor(double factor) {
  const int32_t floored = Conventions::toInt(std::floor(factor));
  const double whole = floored < 1 ? 1 : floored;
  const double unit = UU::pt600(1);
  if (!(unit > 1) || !std::isfinite(unit) || !std::isfinite(factor)) return whole;
  // A hair over: 1.8 over a unit of 1.8 is one step, not 0.999... of one.
  const double steps = std::floor(factor / unit + 1e-9);
  return std::max(whole, std::max(1.0, steps) * unit);
}

}  // namespace com::corvanta::vexil
