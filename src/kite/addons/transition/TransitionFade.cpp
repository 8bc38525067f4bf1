/*
 * Builds one cover sprite at construction and slides or fades it with a single tween at each
 * start. The direction chooses both the picture (makeSprite) and the animated properties
 * (setTweenValues), and the two must agree, because the end positions rely on where the solid part
 * of the cover lies. Only the sign of each direction component matters, so (3, 0) acts like (1,
 * 0). When the tween completes, finishTween hands over to the delayed finish of the base.
 */
#include "kite/addons/transition/TransitionFade.h"

#include <vector>

#include "kite/KtG.h"
#include "kite/addons/transition/GraphicDiagonalGradient.h"
#include "kite/addons/transition/TransitionData.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/misc/VarTween.h"
#include "kite/util/KtGradient.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/BitmapDataChannel.h"
#include "vellum/geom/Matrix.h"

namespace kite::addons::transition {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

void TransitionFade::init(const Ref<TransitionData>& data) {
  tweenStr.clear();
  tweenStr2.clear();
  tweenValStart = tweenValStart2 = tweenValEnd = tweenValEnd2 = 0;
  // The base init stores the data that makeSprite reads for the colour, so it has to run before
  // the cover is built and added.
  TransitionEffect::init(data);
  const double dx = data && data->direction ? data->direction->x : 0;
  const double dy = data && data->direction ? data->direction->y : 0;
  back = makeSprite(dx, dy);
  back->scrollFactor->set(0, 0);
  add(back);
}

void TransitionFade::makePix() {
  // Runs for every cover made; the cache check lets later fades reuse the pixel instead of adding
  // it again.
  if (KtG::bitmap->checkCache(WHITE_PIXEL)) return;
  auto pixel = make<BitmapData>(1, 1, false, 0xFFFFFFFF);
  KtG::bitmap->add(pixel, true, std::string(WHITE_PIXEL));
}

Ref<KtSprite> TransitionFade::makeSprite(double dirX, double dirY) {
  makePix();
  const int32_t w = KtG::width;
  const int32_t h = KtG::height;
  const uint32_t color = _data ? _data->color : 0xFFFFFFFF;
  auto sprite = make<KtSprite>(0, 0);
  if (dirX == 0 && dirY == 0) {
    sprite->loadGraphic(KtG::bitmap->get(WHITE_PIXEL));
    // One cached pixel is stretched to the game size and tinted per sprite. It is white so that
    // the tint alone decides the colour, and the shared bitmap is never repainted.
    sprite->scale->set(w, h);
    sprite->updateHitbox();
    sprite->set_color(color);
    return sprite;
  }
  if (dirX != 0 && dirY != 0) {
    sprite->loadGraphic(getGradient(), false, 0, 0, true);
    // The diagonal picture has its solid part at the upper left, which suits a direction of (1,
    // 1); a negative component mirrors it on that axis so the soft edge still leads.
    sprite->set_flipX(dirX < 0);
    sprite->set_flipY(dirY < 0);
    return sprite;
  }
  const bool horizontal = dirX != 0;
  const bool positive = horizontal ? dirX > 0 : dirY > 0;
  // A cover of its own: another fade of this colour and size may run the other way.
  if (horizontal)
    sprite->makeGraphic(2 * w, 1, color, true);
  else
    sprite->makeGraphic(1, 2 * h, color, true);
  // The angle turns the gradient so that its clear end lies away from the solid half: the soft
  // edge is on the right for a positive x direction and on the left for a negative one.
  const int32_t rotation = horizontal ? (positive ? 0 : 180) : (positive ? 90 : 270);
  auto gradient = kite::util::KtGradient::createGradientBitmapData(
      horizontal ? w : 1, horizontal ? 1 : h, {color, 0u}, 1, rotation);
  auto pixels = sprite->get_pixels();
  // The gradient overwrites one half of the solid strip. In a game 640 wide the strip is 1280: a
  // positive direction keeps 0 to 640 solid and puts the gradient at 640, a negative one puts it
  // at 0 and keeps 640 to 1280 solid.
  const double at = positive ? (horizontal ? w : h) : 0;
  pixels->copyPixels(*gradient, gradient->rect(),
                     horizontal ? vellum::geom::Point{at, 0} : vellum::geom::Point{0, at});
  gradient->dispose();
  sprite->set_pixels(pixels);
  // The strip is one pixel thick, so it is stretched across the other axis to span the screen.
  if (horizontal)
    sprite->scale->set(1, h);
  else
    sprite->scale->set(w, 1);
  sprite->updateHitbox();
  return sprite;
}

Ref<BitmapData> TransitionFade::getGradient() {
  const int32_t w = KtG::width;
  const int32_t h = KtG::height;
  const uint32_t color = _data ? _data->color : 0xFFFFFFFF;
  auto g = make<GraphicDiagonalGradient>(0, 0);
  auto d = make<BitmapData>(2 * w, 2 * h, true, 0);
  vellum::geom::Matrix scale;
  scale.scale(2.0 * w / g->width(), 2.0 * h / g->height());
  d->draw(*g, &scale, nullptr, vellum::display::BlendMode::Normal, nullptr, true);
  auto r = make<BitmapData>(3 * w, 3 * h, true, color);
  // The gradient's red channel becomes the alpha of the block that starts at (W, H), replacing the
  // colour's own alpha there. The rest, including the upper-left W x H block that ends up over the
  // screen, keeps the colour as given.
  r->copyChannel(*d, d->rect(), vellum::geom::Point{double(w), double(h)},
                 vellum::display::BitmapDataChannel::RED, vellum::display::BitmapDataChannel::ALPHA);
  g->dispose();
  d->dispose();
  return r;
}

void TransitionFade::setTweenValues(TransitionStatus status, double dirX, double dirY) {
  const bool in = status == TransitionStatus::IN;
  const double w = KtG::width;
  const double h = KtG::height;
  const double bw = back ? back->get_width() : 0;
  const double bh = back ? back->get_height() : 0;
  // One axis: covering comes from the side the direction points away from and ends over the
  // screen; uncovering leaves the other way.
  auto axis = [in](double dir, double size, double cover, double share, double& from,
                   double& to) {
    if (dir > 0) {
      from = in ? -cover : 0;
      to = in ? 0 : -cover;
    } else {
      from = in ? size : -share * cover;
      to = in ? -share * cover : size;
    }
  };
  if (dirX == 0 && dirY == 0) {
    tweenStr = "alpha";
    tweenValStart = in ? 0 : 1;
    tweenValEnd = in ? 1 : 0;
  } else if (dirY == 0) {
    tweenStr = "x";
    // With a game 640 wide the cover is 1280. For IN, a positive direction runs x from -1280 to 0,
    // which leaves the solid left half on the screen; a negative one runs from 640 to -640, which
    // leaves the solid right half there.
    axis(dirX, w, bw, 0.5, tweenValStart, tweenValEnd);
  } else if (dirX == 0) {
    tweenStr = "y";
    axis(dirY, h, bh, 0.5, tweenValStart, tweenValEnd);
  } else {
    tweenStr = "x";
    tweenStr2 = "y";
    // The diagonal cover is three screens wide and, when mirrored, solid in its last third. At
    // width 640 it is 1920, so a negative direction ends at -1280 and that third fills the screen;
    // the same holds for y.
    axis(dirX, w, bw, 2.0 / 3.0, tweenValStart, tweenValEnd);
    axis(dirY, h, bh, 2.0 / 3.0, tweenValStart2, tweenValEnd2);
  }
}

// An empty name matches no branch, which lets start pass the second property without checking
// whether it is used.
void TransitionFade::applyStart(const std::string& property, double value) {
  if (property == "alpha")
    back->set_alpha(value);
  else if (property == "x")
    back->set_x(value);
  else if (property == "y")
    back->set_y(value);
}

void TransitionFade::start(TransitionStatus status) {
  TransitionEffect::start(status);
  const double dx = _data && _data->direction ? _data->direction->x : 0;
  const double dy = _data && _data->direction ? _data->direction->y : 0;
  setTweenValues(status, dx, dy);
  applyStart(tweenStr, tweenValStart);
  applyStart(tweenStr2, tweenValStart2);
  kite::tweens::KtTween::Values values{{tweenStr, tweenValEnd}};
  if (!tweenStr2.empty()) values.emplace_back(tweenStr2, tweenValEnd2);
  // TransitionData::destroy drops the options, so a record used after that gets a new set here
  // before onComplete is written.
  if (_data && !_data->tweenOptions) _data->tweenOptions = make<kite::tweens::TweenOptions>();
  Ref<kite::tweens::TweenOptions> options =
      _data ? _data->tweenOptions : make<kite::tweens::TweenOptions>();
  // Shared with every fade of the record: the last starter's completion is the one kept, and
  // each tween keeps the one it copied.
  options->onComplete = kite::tweens::TweenOptions::Callback::bind(
      std::static_pointer_cast<TransitionFade>(shared_from_this()), &TransitionFade::finishTween);
  // A restart cancels the earlier tween, so two tweens never drive the same cover and the old one
  // does not report a finish.
  if (_tween) _tween->cancel();
  _tween = kite::tweens::KtTween::tween(back, values, _data ? _data->duration : 1, options);
}

void TransitionFade::finishTween(const Ref<kite::tweens::KtTween>&) {
  // Forgetting the finished tween first means a later start or destroy does not try to cancel it.
  _tween = nullptr;
  delayThenFinish();
}

void TransitionFade::destroy() {
  // The member is cleared before the cancel, so anything the cancel sets off finds no tween here.
  // This comes before the base teardown, while the cover is still intact.
  if (_tween) {
    Ref<kite::tweens::KtTween> tween = _tween;
    _tween = nullptr;
    tween->cancel();
  }
  TransitionEffect::destroy();
  back = nullptr;
}

}  // namespace kite::addons::transition
