#include "kite/KtObject.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/math/KtVelocity.h"
#include "kite/util/KtDestroyUtil.h"
#include "kite/util/KtPath.h"
#include "kite/util/KtStringUtil.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Reflect.h"

namespace kite {

using kite::math::KtPoint;
using kite::math::KtRect;
using kite::math::KtVelocity;
using kite::util::KtDestroyUtil;
using kite::util::KtPath;
using vellum::core::Ref;

constinit bool KtObject::defaultPixelPerfectPosition = false;

void KtObject::init(double x_, double y_, double width_, double height_) {
  _rect = KtRect::get(0, 0, 0, 0);
  _point = KtPoint::get(0, 0);
  collisonXDrag = true;
  allowCollisions = ANY;
  wasTouching = touching = NONE;
  health = 1;
  maxAngular = 10000;
  elasticity = angularVelocity = angularAcceleration = angularDrag = 0;
  mass = 1;
  immovable = false;
  moves = true;
  angle = 0;
  pixelPerfectPosition = true;
  x = y = 0;
  KtBasic::init();
  set_x(x_);
  set_y(y_);
  set_width(width_);
  set_height(height_);
  initVars();
}

void KtObject::initVars() {
  kiteType = KIND_OBJECT;
  last = KtPoint::get(x, y);
  scrollFactor = KtPoint::get(1, 1);
  pixelPerfectPosition = defaultPixelPerfectPosition;
  initMotionVars();
}

void KtObject::initMotionVars() {
  velocity = KtPoint::get();
  acceleration = KtPoint::get();
  drag = KtPoint::get();
  maxVelocity = KtPoint::get(10000, 10000);
}

void KtObject::destroy() {
  KtBasic::destroy();
  velocity = KtDestroyUtil::put(velocity);
  acceleration = KtDestroyUtil::put(acceleration);
  drag = KtDestroyUtil::put(drag);
  maxVelocity = KtDestroyUtil::put(maxVelocity);
  scrollFactor = KtDestroyUtil::put(scrollFactor);
  last = KtDestroyUtil::put(last);
  _point = KtDestroyUtil::put(_point);
  _rect = KtDestroyUtil::put(_rect);
}

void KtObject::update(double elapsed) {
  last->set_x(x);
  last->set_y(y);
  if (path && path->active) path->update(elapsed);
  if (moves) updateMotion(elapsed);
  wasTouching = touching;
  touching = NONE;
}

void KtObject::updateMotion(double elapsed) {
  double v1 = KtVelocity::computeVelocity(angularVelocity, angularAcceleration, angularDrag,
                                          maxAngular, elapsed);
  double d = 0.5 * (v1 - angularVelocity);
  angularVelocity += d;
  set_angle(angle + angularVelocity * elapsed);
  angularVelocity += d;

  v1 = KtVelocity::computeVelocity(velocity->x, acceleration->x, drag->x, maxVelocity->x, elapsed);
  d = 0.5 * (v1 - velocity->x);
  velocity->set_x(velocity->x + d);
  double delta = velocity->x * elapsed;
  velocity->set_x(velocity->x + d);
  set_x(x + delta);

  v1 = KtVelocity::computeVelocity(velocity->y, acceleration->y, drag->y, maxVelocity->y, elapsed);
  d = 0.5 * (v1 - velocity->y);
  velocity->set_y(velocity->y + d);
  delta = velocity->y * elapsed;
  velocity->set_y(velocity->y + d);
  set_y(y + delta);
}

void KtObject::draw() {}

Ref<KtPoint> KtObject::getScreenPosition(Ref<KtPoint> point, Ref<KtCamera> camera) {
  if (!point) point = KtPoint::get();
  if (!camera) camera = KtG::camera;
  point->set(x, y);
  if (pixelPerfectPosition) point->floor();
  point->subtract(camera->scroll->x * scrollFactor->x, camera->scroll->y * scrollFactor->y);
  return point;
}

Ref<KtPoint> KtObject::getPosition(Ref<KtPoint> point) {
  if (!point) point = KtPoint::get();
  point->set(x, y);
  return point;
}

Ref<KtPoint> KtObject::getMidpoint(Ref<KtPoint> point) {
  if (!point) point = KtPoint::get();
  point->set(x + get_width() * 0.5, y + get_height() * 0.5);
  return point;
}

Ref<KtRect> KtObject::getHitbox(Ref<KtRect> rect) {
  if (!rect) rect = KtRect::get();
  rect->set(x, y, get_width(), get_height());
  return rect;
}

void KtObject::reset(double x_, double y_) {
  touching = NONE;
  wasTouching = NONE;
  setPosition(x_, y_);
  last->set(x, y);
  velocity->set();
  revive();
}

bool KtObject::isOnScreen(Ref<KtCamera> camera) {
  if (!camera) camera = KtG::camera;
  getScreenPosition(_point, camera);
  return _point->x + get_width() > 0 && _point->x < camera->width && _point->y + get_height() > 0 &&
         _point->y < camera->height;
}

bool KtObject::isPixelPerfectRender(Ref<KtCamera> camera) {
  if (!camera) camera = KtG::camera;
  return pixelPerfectRender ? *pixelPerfectRender : camera->pixelPerfectRender;
}

void KtObject::hurt(double damage) {
  health -= damage;
  if (health <= 0) kill();
}

KtObject& KtObject::screenCenter(kite::util::KtAxes axes) {
  if (axes != kite::util::KtAxes::Y) set_x(KtG::width * 0.5 - get_width() * 0.5);
  if (axes != kite::util::KtAxes::X) set_y(KtG::height * 0.5 - get_height() * 0.5);
  return *this;
}

void KtObject::setPosition(double x_, double y_) {
  set_x(x_);
  set_y(y_);
}

void KtObject::setSize(double width_, double height_) {
  set_width(width_);
  set_height(height_);
}

Ref<KtRect> KtObject::getBoundingBox(Ref<KtCamera> camera) {
  getScreenPosition(_point, camera);
  _rect->set(_point->x, _point->y, get_width(), get_height());
  if (isPixelPerfectRender(camera)) _rect->floor();
  return _rect;
}

double KtObject::set_x(double value) {
  return x = value;
}

double KtObject::set_y(double value) {
  return y = value;
}

double KtObject::set_width(double value) {
  return width = value;
}

double KtObject::set_height(double value) {
  return height = value;
}

double KtObject::get_width() {
  return width;
}

double KtObject::get_height() {
  return height;
}

bool KtObject::get_solid() {
  return (allowCollisions & ANY) != NONE;
}

bool KtObject::set_solid(bool value) {
  set_allowCollisions(value ? ANY : NONE);
  return value;
}

double KtObject::set_angle(double value) {
  return angle = value;
}

bool KtObject::set_moves(bool value) {
  return moves = value;
}

bool KtObject::set_immovable(bool value) {
  return immovable = value;
}

bool KtObject::set_pixelPerfectRender(bool value) {
  pixelPerfectRender = value;
  return value;
}

int32_t KtObject::set_allowCollisions(int32_t value) {
  return allowCollisions = value;
}

Ref<KtPath> KtObject::set_path(const Ref<KtPath>& newPath) {
  if (newPath == path) return newPath;
  if (path) path->object.reset();
  if (newPath) newPath->object = self<KtObject>();
  path = newPath;
  return newPath;
}

std::string KtObject::toString() {
  using kite::util::LabelValuePair;
  return kite::util::KtStringUtil::getDebugString(
      {LabelValuePair::weak("x", x), LabelValuePair::weak("y", y),
       LabelValuePair::weak("w", get_width()), LabelValuePair::weak("h", get_height()),
       LabelValuePair::weak("visible", visible), LabelValuePair::weak("velocity", velocity)});
}

}  // namespace kite

VELLUM_DEFINE_CLASS(kite::KtObject, "kite.KtObject", kite::KtBasic) {
  c.property("x", &KtObject::x, &KtObject::set_x)
      .property("y", &KtObject::y, &KtObject::set_y)
      .property("width", &KtObject::width, &KtObject::set_width)
      .property("height", &KtObject::height, &KtObject::set_height)
      .field("pixelPerfectPosition", &KtObject::pixelPerfectPosition)
      .property("angle", &KtObject::angle, &KtObject::set_angle)
      .property("moves", &KtObject::moves, &KtObject::set_moves)
      .property("immovable", &KtObject::immovable, &KtObject::set_immovable)
      .field("scrollFactor", &KtObject::scrollFactor)
      .field("velocity", &KtObject::velocity)
      .field("acceleration", &KtObject::acceleration)
      .field("drag", &KtObject::drag)
      .field("maxVelocity", &KtObject::maxVelocity)
      .field("last", &KtObject::last)
      .field("mass", &KtObject::mass)
      .field("elasticity", &KtObject::elasticity)
      .field("angularVelocity", &KtObject::angularVelocity)
      .field("angularAcceleration", &KtObject::angularAcceleration)
      .field("angularDrag", &KtObject::angularDrag)
      .field("maxAngular", &KtObject::maxAngular)
      .field("health", &KtObject::health)
      .field("touching", &KtObject::touching)
      .field("wasTouching", &KtObject::wasTouching)
      .property("allowCollisions", &KtObject::allowCollisions, &KtObject::set_allowCollisions)
      .field("collisonXDrag", &KtObject::collisonXDrag)
      .accessor("solid", &KtObject::get_solid, &KtObject::set_solid)
      .method("hurt", &KtObject::hurt)
      .method("reset", &KtObject::reset)
      .method("setPosition", &KtObject::setPosition)
      .method("setSize", &KtObject::setSize)
      .constructor();
}
