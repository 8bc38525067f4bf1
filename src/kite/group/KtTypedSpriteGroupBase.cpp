/*
 * Makes a group of sprites behave as one sprite: a change made to the group is first applied to
 * its members and then stored in the group's own field. Most setters follow one path: compare the
 * new value with the stored one, run a transform over the members through transformChildren, then
 * store, so the comparison and any difference or ratio still see the old value. Position, angle
 * and alpha are passed on relative to that old value, while the other properties overwrite the
 * member's. The point fields take a second path, in which a write to the point calls back here and
 * is copied out. Everything reaches the members through innerGroup, spritesLength and spriteAt;
 * once the inner group is released, propagation quietly does nothing, but calls that go through
 * liveGroup throw.
 */
#include "kite/group/KtTypedSpriteGroupBase.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "kite/group/KtTypedGroupBase.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/math/KtCallbackPoint.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

namespace kite::group {

using kite::math::KtCallbackPoint;
using kite::math::KtPoint;
using kite::util::KtDestroyUtil;
using vellum::core::make;
using vellum::core::Ref;

namespace {

using Self = KtTypedSpriteGroupBase;

// The group is bound as a plain pointer, so a point must not call back once its group is gone;
// destroy() disposes of the four points before anything else.
Ref<KtPoint> callbackPoint(Self* group, void (Self::*callback)(KtPoint&)) {
  return make<KtCallbackPoint>(KtCallbackPoint::Callback::bind(group, callback));
}

}  // namespace

// Applies several changes in a single walk. With the values 5 and -2 for the x and y transforms, a
// member at (30, 40) goes to x 35 and then y 38 before the next member is touched.
void KtTypedSpriteGroupBase::multiTransformChildren(std::initializer_list<FloatTransform> functions,
                                                    std::initializer_list<double> values) {
  if (!innerGroup()) return;
  const size_t n = functions.size();
  // Checked before the walk, so a short value list leaves all members untouched instead of
  // changing them halfway.
  if (n > values.size()) return;
  for (int32_t i = 0; i < spritesLength(); ++i) {
    Ref<KtSprite> sprite = spriteAt(i);
    // Unlike transformChildren, this walk leaves out members that do not exist.
    if (!sprite || !sprite->exists) continue;
    for (size_t f = 0; f < n; ++f) (this->*functions.begin()[f])(*sprite, values.begin()[f]);
  }
}

// Throws after destroy, whereas get_width and get_height answer 0 then.
int32_t KtTypedSpriteGroupBase::get_length() {
  return liveGroup()->length;
}

int32_t KtTypedSpriteGroupBase::get_maxSize() {
  return liveGroup()->maxSize;
}

int32_t KtTypedSpriteGroupBase::set_maxSize(int32_t size) {
  return liveGroup()->set_maxSize(size);
}

// Replaces the sprite's set-up whole: a group has no animation, frame or drawing helpers.
void KtTypedSpriteGroupBase::initVars() {
  kiteType = KIND_SPRITEGROUP;
  // The points must be made before scale and scrollFactor are set below. Those writes call back
  // into the group, and as long as there is no inner group transformChildren returns at once, so
  // the initial 1 reaches no member.
  offset = callbackPoint(this, &Self::offsetCallback);
  origin = callbackPoint(this, &Self::originCallback);
  scale = callbackPoint(this, &Self::scaleCallback);
  scrollFactor = callbackPoint(this, &Self::scrollFactorCallback);
  scale->set(1, 1);
  scrollFactor->set(1, 1);
  initMotionVars();
}

void KtTypedSpriteGroupBase::destroy() {
  offset = KtDestroyUtil::destroy(offset);
  origin = KtDestroyUtil::destroy(origin);
  scale = KtDestroyUtil::destroy(scale);
  scrollFactor = KtDestroyUtil::destroy(scrollFactor);
  // With the inner group gone, transformChildren finds nothing to walk, so a setter run by the
  // sprite's own destroy below cannot reach a destroyed member.
  releaseGroup();
  KtSprite::destroy();
}

// The inner group is a separate object with a kill of its own, so both calls are needed; revive
// mirrors this.
void KtTypedSpriteGroupBase::kill() {
  KtSprite::kill();
  liveGroup()->kill();
}

void KtTypedSpriteGroupBase::revive() {
  KtSprite::revive();
  liveGroup()->revive();
}

void KtTypedSpriteGroupBase::update(double elapsed) {
  // The temporary reference from liveGroup lasts until the call returns, so the inner group stays
  // alive even if a member destroys this sprite group during the update.
  liveGroup()->update(elapsed);
  // A member may have destroyed the group during its update; then nothing is left to move.
  if (moves && !get_destroyed()) updateMotion(elapsed);
}

void KtTypedSpriteGroupBase::draw() {
  liveGroup()->draw();
}

bool KtTypedSpriteGroupBase::set_visible(bool value) {
  // While the group does not exist, the new value is only stored and the members are not told.
  // Most of the setters below share this condition.
  if (exists && visible != value) transformChildren(&Self::visibleTransform, value);
  return KtSprite::set_visible(value);
}

bool KtTypedSpriteGroupBase::set_active(bool value) {
  if (exists && active != value) transformChildren(&Self::activeTransform, value);
  return KtSprite::set_active(value);
}

bool KtTypedSpriteGroupBase::set_exists(bool value) {
  // There is no check of exists here, as there is in the other flag setters: going from false to
  // true would otherwise never reach the members.
  if (exists != value) transformChildren(&Self::existsTransform, value);
  return KtSprite::set_exists(value);
}

bool KtTypedSpriteGroupBase::set_alive(bool value) {
  if (exists && alive != value) transformChildren(&Self::aliveTransform, value);
  return KtSprite::set_alive(value);
}

Ref<KtCameraList> KtTypedSpriteGroupBase::set_cameras(const Ref<KtCameraList>& list) {
  // Compares the list references, not their contents, and does so whether or not the group exists.
  if (get_cameras() != list)
    transformChildren<const Ref<KtCameraList>&>(&Self::camerasTransform, list);
  return KtSprite::set_cameras(list);
}

// The group has no shape of its own to test, so an empty group is never hit. The lambda's captures
// by reference are fine because it runs only during this call.
bool KtTypedSpriteGroupBase::overlapsPoint(const Ref<KtPoint>& point, bool inScreenSpace,
                                           const Ref<KtCamera>& camera) {
  return anyShownMember(
      point, [&](KtSprite& sprite) { return sprite.overlapsPoint(point, inScreenSpace, camera); });
}

bool KtTypedSpriteGroupBase::pixelsOverlapPoint(const Ref<KtPoint>& point, int32_t mask,
                                                const Ref<KtCamera>& camera) {
  return anyShownMember(
      point, [&](KtSprite& sprite) { return sprite.pixelsOverlapPoint(point, mask, camera); });
}

std::optional<std::vector<Ref<KtPoint>>> KtTypedSpriteGroupBase::replaceColor(uint32_t oldColor,
                                                                              uint32_t newColor,
                                                                              bool fetchPositions) {
  std::optional<std::vector<Ref<KtPoint>>> result;
  // Keeps two answers apart: an empty optional means positions were not asked for, an empty list
  // means they were but no member reported one.
  if (fetchPositions) result.emplace();
  for (int32_t i = 0; i < spritesLength(); ++i) {
    Ref<KtSprite> sprite = spriteAt(i);
    if (!sprite) continue;
    auto positions = sprite->replaceColor(oldColor, newColor, fetchPositions);
    // A member may return no list even when asked. Lists of two and three positions from two
    // members give five, in member order.
    if (fetchPositions && positions)
      result->insert(result->end(), positions->begin(), positions->end());
  }
  return result;
}

bool KtTypedSpriteGroupBase::anyShownMember(const Ref<KtPoint>& point,
                                            const std::function<bool(KtSprite&)>& test) {
  // Every member would give a weak point back to its pool; it goes back once, at the end.
  const bool weak = point && point->_weak;
  // With the flag left on, the first member's test could hand the point back, and the next member
  // would then read a point that is already in the pool.
  if (weak) point->_weak = false;
  bool result = false;
  // Stops at the first hit, so later members are not asked.
  for (int32_t i = 0; i < spritesLength() && !result; ++i) {
    Ref<KtSprite> sprite = spriteAt(i);
    if (sprite && sprite->exists && sprite->visible) result = test(*sprite);
  }
  if (weak) point->put();
  return result;
}

// Members do not keep their offsets from the group. With the group at (0, 0) and an existing
// member at (10, 5), reset(50, 60) first moves the member to (60, 65) and then resets it to (50,
// 60).
void KtTypedSpriteGroupBase::reset(double x_, double y_) {
  revive();
  setPosition(x_, y_);
  for (int32_t i = 0; i < spritesLength(); ++i) {
    Ref<KtSprite> sprite = spriteAt(i);
    if (sprite) sprite->reset(x_, y_);
  }
}

// Asks the members rather than the group's own position, so a group with no existing, visible
// member is off screen wherever it stands.
bool KtTypedSpriteGroupBase::isOnScreen(const Ref<KtCamera>& camera) {
  for (int32_t i = 0; i < spritesLength(); ++i) {
    Ref<KtSprite> sprite = spriteAt(i);
    if (sprite && sprite->exists && sprite->visible && sprite->isOnScreen(camera)) return true;
  }
  return false;
}

void KtTypedSpriteGroupBase::setPosition(double x_, double y_) {
  // The differences are taken from the old x and y, so this must come before the setters below.
  // Going from (10, 20) to (15, 18) passes on 5 and -2.
  multiTransformChildren({&Self::xTransform, &Self::yTransform}, {x_ - x, y_ - y});
  // Without the flag, set_x and set_y would move the members a second time: in the example above,
  // a member at x 30 would end at 40 instead of 35.
  _skipTransformChildren = true;
  set_x(x_);
  set_y(y_);
  _skipTransformChildren = false;
}

// Members move by the difference, which keeps their offsets from the group. If the group does not
// exist, only x is stored and the members stay where they are.
double KtTypedSpriteGroupBase::set_x(double value) {
  if (!_skipTransformChildren && exists && x != value)
    transformChildren(&Self::xTransform, value - x);
  return x = value;
}

double KtTypedSpriteGroupBase::set_y(double value) {
  if (!_skipTransformChildren && exists && y != value)
    transformChildren(&Self::yTransform, value - y);
  return y = value;
}

double KtTypedSpriteGroupBase::set_width(double value) {
  return value;
}

double KtTypedSpriteGroupBase::set_height(double value) {
  return value;
}

// Measures from the leftmost edge to the furthest right edge, counting hidden and non-existing
// members too. Members at x 10 with width 20 and at x 50 with width 30 give 80 - 10 = 70.
double KtTypedSpriteGroupBase::get_width() {
  Ref<KtTypedGroupBase> group = innerGroup();
  if (!group || group->length == 0) return 0;
  double minX = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  bool any = false;
  for (int32_t i = 0; i < spritesLength(); ++i) {
    Ref<KtSprite> sprite = spriteAt(i);
    if (!sprite) continue;
    any = true;
    minX = std::min(minX, sprite->x);
    maxX = std::max(maxX, sprite->x + sprite->get_width());
  }
  // The length can be above 0 while every slot is empty; the infinities would then be subtracted
  // from each other, so the answer is 0 instead.
  return any ? maxX - minX : 0;
}

// The same measure as get_width, taken along y from each member's top to its bottom.
double KtTypedSpriteGroupBase::get_height() {
  Ref<KtTypedGroupBase> group = innerGroup();
  if (!group || group->length == 0) return 0;
  double minY = std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();
  bool any = false;
  for (int32_t i = 0; i < spritesLength(); ++i) {
    Ref<KtSprite> sprite = spriteAt(i);
    if (!sprite) continue;
    any = true;
    minY = std::min(minY, sprite->y);
    maxY = std::max(maxY, sprite->y + sprite->get_height());
  }
  return any ? maxY - minY : 0;
}

bool KtTypedSpriteGroupBase::set_solid(bool value) {
  if (exists && get_solid() != value) transformChildren(&Self::solidTransform, value);
  return KtSprite::set_solid(value);
}

double KtTypedSpriteGroupBase::set_angle(double value) {
  // Passes on the difference, so members keep their angles relative to one another: turning the
  // group from 30 to 45 takes a member at 10 to 25. Their positions are not rotated around the
  // group.
  if (exists && angle != value) transformChildren(&Self::angleTransform, value - angle);
  return angle = value;
}

bool KtTypedSpriteGroupBase::set_moves(bool value) {
  if (exists && moves != value) transformChildren(&Self::movesTransform, value);
  return moves = value;
}

bool KtTypedSpriteGroupBase::set_immovable(bool value) {
  if (exists && immovable != value) transformChildren(&Self::immovableTransform, value);
  return immovable = value;
}

bool KtTypedSpriteGroupBase::set_pixelPerfectRender(bool value) {
  if (exists && pixelPerfectRender != value) transformChildren(&Self::pixelPerfectTransform, value);
  return KtSprite::set_pixelPerfectRender(value);
}

// Returning the group itself lets chained calls carry on as they would with an ordinary sprite.
KtSprite& KtTypedSpriteGroupBase::loadGraphicFromSprite(const Ref<KtSprite>&) {
  return *this;
}

KtSprite& KtTypedSpriteGroupBase::loadGraphic(const kite::system::KtGraphicAsset&, bool, int32_t,
                                              int32_t, bool, const Key&) {
  return *this;
}

KtSprite& KtTypedSpriteGroupBase::loadRotatedGraphic(const kite::system::KtGraphicAsset&, int32_t,
                                                     int32_t, bool, bool, const Key&) {
  return *this;
}

KtSprite& KtTypedSpriteGroupBase::makeGraphic(int32_t, int32_t, uint32_t, bool, const Key&) {
  return *this;
}

void KtTypedSpriteGroupBase::resetHelpers() {}

void KtTypedSpriteGroupBase::calcFrame(bool) {}

void KtTypedSpriteGroupBase::stamp(const Ref<KtSprite>&, int32_t, int32_t) {}

void KtTypedSpriteGroupBase::updateColorTransform() {}

Ref<vellum::display::BitmapData> KtTypedSpriteGroupBase::get_pixels() const {
  return nullptr;
}

// Hands back the argument so that an assignment expression still has its value, but nothing is
// kept: get_pixels goes on returning null.
Ref<vellum::display::BitmapData> KtTypedSpriteGroupBase::set_pixels(
    const Ref<vellum::display::BitmapData>& pixels) {
  return pixels;
}

Ref<kite::graphics::frames::KtFrame> KtTypedSpriteGroupBase::set_frame(
    const Ref<kite::graphics::frames::KtFrame>& value) {
  return value;
}

Ref<kite::graphics::frames::KtFramesCollection> KtTypedSpriteGroupBase::set_frames(
    const Ref<kite::graphics::frames::KtFramesCollection>& value) {
  return value;
}

int32_t KtTypedSpriteGroupBase::set_facing(int32_t direction) {
  if (exists && facing != direction) transformChildren(&Self::facingTransform, direction);
  return facing = direction;
}

double KtTypedSpriteGroupBase::set_alpha(double value) {
  // NaN would poison every member's alpha; it counts as fully transparent.
  value = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
  if (exists && alpha != value) {
    // Scaling by the ratio keeps the members' alphas in proportion: from 0.8 to 0.4 the factor is
    // 0.5, and a member at 0.5 goes to 0.25. The test avoids dividing by zero; leaving 0 uses the
    // factor 0, so members do not regain an earlier alpha from the group.
    const double factor = alpha > 0 ? value / alpha : 0.0;
    transformChildren(&Self::alphaTransform, factor);
  }
  return alpha = value;
}

uint32_t KtTypedSpriteGroupBase::set_color(uint32_t value) {
  // The colour replaces each member's own; it is not blended with it.
  if (exists && color != value) transformChildren(&Self::gColorTransform, value);
  return color = value;
}

std::optional<vellum::display::BlendMode> KtTypedSpriteGroupBase::set_blend(
    std::optional<vellum::display::BlendMode> value) {
  // Two empty optionals compare equal and an empty one differs from any set mode, so clearing the
  // blend mode is passed on as well.
  if (exists && blend != value) transformChildren(&Self::blendTransform, value);
  return blend = value;
}

bool KtTypedSpriteGroupBase::set_flipX(bool value) {
  if (exists && flipX != value) transformChildren(&Self::flipXTransform, value);
  return flipX = value;
}

bool KtTypedSpriteGroupBase::set_flipY(bool value) {
  if (exists && flipY != value) transformChildren(&Self::flipYTransform, value);
  return flipY = value;
}

// The transforms are virtual and called through member pointers, which still dispatch to
// overrides: a subclass that overrides this one changes both set_x and setPosition.
void KtTypedSpriteGroupBase::xTransform(KtSprite& sprite, double dx) {
  sprite.set_x(sprite.x + dx);
}

void KtTypedSpriteGroupBase::yTransform(KtSprite& sprite, double dy) {
  sprite.set_y(sprite.y + dy);
}

void KtTypedSpriteGroupBase::angleTransform(KtSprite& sprite, double dAngle) {
  sprite.set_angle(sprite.angle + dAngle);
}

void KtTypedSpriteGroupBase::alphaTransform(KtSprite& sprite, double factor) {
  sprite.set_alpha(sprite.alpha * factor);
}

void KtTypedSpriteGroupBase::facingTransform(KtSprite& sprite, int32_t value) {
  sprite.set_facing(value);
}

void KtTypedSpriteGroupBase::flipXTransform(KtSprite& sprite, bool value) {
  sprite.set_flipX(value);
}

void KtTypedSpriteGroupBase::flipYTransform(KtSprite& sprite, bool value) {
  sprite.set_flipY(value);
}

void KtTypedSpriteGroupBase::movesTransform(KtSprite& sprite, bool value) {
  sprite.set_moves(value);
}

void KtTypedSpriteGroupBase::pixelPerfectTransform(KtSprite& sprite, bool value) {
  sprite.set_pixelPerfectRender(value);
}

void KtTypedSpriteGroupBase::gColorTransform(KtSprite& sprite, uint32_t value) {
  sprite.set_color(value);
}

void KtTypedSpriteGroupBase::blendTransform(KtSprite& sprite,
                                            std::optional<vellum::display::BlendMode> value) {
  sprite.set_blend(value);
}

void KtTypedSpriteGroupBase::immovableTransform(KtSprite& sprite, bool value) {
  sprite.set_immovable(value);
}

void KtTypedSpriteGroupBase::visibleTransform(KtSprite& sprite, bool value) {
  sprite.set_visible(value);
}

void KtTypedSpriteGroupBase::activeTransform(KtSprite& sprite, bool value) {
  sprite.set_active(value);
}

void KtTypedSpriteGroupBase::solidTransform(KtSprite& sprite, bool value) {
  sprite.set_solid(value);
}

void KtTypedSpriteGroupBase::aliveTransform(KtSprite& sprite, bool value) {
  sprite.set_alive(value);
}

void KtTypedSpriteGroupBase::existsTransform(KtSprite& sprite, bool value) {
  sprite.set_exists(value);
}

void KtTypedSpriteGroupBase::camerasTransform(KtSprite& sprite, const Ref<KtCameraList>& cameras) {
  sprite.set_cameras(cameras);
}

// Copies the coordinates into the member's own point rather than sharing the group's, so a later
// write to one member's offset leaves the group and the other members alone.
void KtTypedSpriteGroupBase::offsetTransform(KtSprite& sprite, KtPoint& value) {
  sprite.offset->set_x(value.x);
  sprite.offset->set_y(value.y);
}

void KtTypedSpriteGroupBase::originTransform(KtSprite& sprite, KtPoint& value) {
  sprite.origin->set_x(value.x);
  sprite.origin->set_y(value.y);
}

// Absolute, unlike alpha: a member with scale 2 in a group set to 1.5 ends at 1.5, not 3.
void KtTypedSpriteGroupBase::scaleTransform(KtSprite& sprite, KtPoint& value) {
  sprite.scale->set_x(value.x);
  sprite.scale->set_y(value.y);
}

void KtTypedSpriteGroupBase::scrollFactorTransform(KtSprite& sprite, KtPoint& value) {
  sprite.scrollFactor->set_x(value.x);
  sprite.scrollFactor->set_y(value.y);
}

// The template argument is a reference, so all members read the group's own point without a copy.
// No old value is compared here, so writing the same value again still overwrites what a member
// had set for itself.
void KtTypedSpriteGroupBase::offsetCallback(KtPoint& value) {
  transformChildren<KtPoint&>(&Self::offsetTransform, value);
}

void KtTypedSpriteGroupBase::originCallback(KtPoint& value) {
  transformChildren<KtPoint&>(&Self::originTransform, value);
}

void KtTypedSpriteGroupBase::scaleCallback(KtPoint& value) {
  transformChildren<KtPoint&>(&Self::scaleTransform, value);
}

void KtTypedSpriteGroupBase::scrollFactorCallback(KtPoint& value) {
  transformChildren<KtPoint&>(&Self::scrollFactorTransform, value);
}

// For calls that make no sense without an inner group. The reference is returned by value, so the
// caller keeps the group alive while using it.
Ref<KtTypedGroupBase> KtTypedSpriteGroupBase::liveGroup() const {
  Ref<KtTypedGroupBase> group = innerGroup();
  if (!group) throw vellum::core::Error("KtTypedSpriteGroup: the group is used after destroy");
  return group;
}

}  // namespace kite::group

// Every member type shares the one class name; made by name, a group of plain sprites.
VELLUM_DEFINE_CLASS(kite::group::KtTypedSpriteGroupBase, "kite.group.KtTypedSpriteGroup",
                    kite::KtSprite) {
  using kite::group::KtTypedSpriteGroupBase;
  // Registered with a getter only, so length cannot be written by name, while maxSize can.
  c.accessor("length", &KtTypedSpriteGroupBase::get_length)
      .accessor("maxSize", &KtTypedSpriteGroupBase::get_maxSize,
                &KtTypedSpriteGroupBase::set_maxSize)
      .method("setPosition", &KtTypedSpriteGroupBase::setPosition)
      .constructor(
          [](const vellum::core::DynamicArray& args) -> vellum::core::Ref<KtTypedSpriteGroupBase> {
            // Missing arguments fall back to 0 and those past the third are ignored: a single
            // argument 5 makes a group at (5, 0) with no cap.
            double x = args.size() > 0 ? args[0].as<double>() : 0.0;
            double y = args.size() > 1 ? args[1].as<double>() : 0.0;
            int32_t maxSize = args.size() > 2 ? args[2].as<int32_t>() : 0;
            // The base class is abstract, so a concrete group type has to be made here.
            return vellum::core::make<kite::group::KtSpriteGroup>(x, y, maxSize);
          });
}
