#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kite/KtBasic.h"
#include "kite/util/KtAxes.h"

namespace kite::math {
class KtPoint;
class KtRect;
}  // namespace kite::math
namespace kite::util {
class KtPath;
}

namespace kite {

// A KtBasic with position, size, angle and scroll factor that moves itself every step by
// velocity, acceleration, drag and a speed limit (each with an angular counterpart), and
// carries what collision needs. Every write of position, size or angle made here goes
// through the virtual setters, and every read of the size through the getters, so derived
// classes can react or compute the value.
class KtObject : public KtBasic {
  VELLUM_CLASS(KtObject)

 public:
  // Side bits of touching, wasTouching and allowCollisions.
  static constexpr int32_t LEFT = 0x0001;
  static constexpr int32_t RIGHT = 0x0010;
  static constexpr int32_t UP = 0x0100;
  static constexpr int32_t DOWN = 0x1000;
  static constexpr int32_t NONE = 0;
  static constexpr int32_t CEILING = UP;
  static constexpr int32_t FLOOR = DOWN;
  static constexpr int32_t WALL = LEFT | RIGHT;
  static constexpr int32_t ANY = LEFT | RIGHT | UP | DOWN;

  // What new objects copy into pixelPerfectPosition; the hub sets it to the blit mode.
  static bool defaultPixelPerfectPosition;

  // Runs set_x, set_y, set_width and set_height before initVars, so an overriding setter
  // runs while the motion points do not exist yet.
  void init(double x = 0, double y = 0, double width = 0, double height = 0);

  // What every step and every draw reads comes first, on as few cache lines as may be: a
  // frame visits every object once, after drawing has flushed the caches.
  double x = 0;
  double y = 0;
  // Degrees.
  double angle = 0;
  // Unset: the camera decides.
  std::optional<bool> pixelPerfectRender;
  bool pixelPerfectPosition = true;
  bool moves = true;
  bool immovable = false;
  int32_t touching = NONE;
  int32_t wasTouching = NONE;
  vellum::core::Ref<kite::math::KtPoint> scrollFactor;
  // The position at the start of the latest update.
  vellum::core::Ref<kite::math::KtPoint> last;
  // Not owned: the path is the caller's and outlives destroy.
  vellum::core::Ref<kite::util::KtPath> path;
  double width = 0;
  double height = 0;
  vellum::core::Ref<kite::math::KtPoint> velocity;
  vellum::core::Ref<kite::math::KtPoint> acceleration;
  vellum::core::Ref<kite::math::KtPoint> drag;
  // 0 on an axis means no limit.
  vellum::core::Ref<kite::math::KtPoint> maxVelocity;
  double mass = 1;
  double elasticity = 0;
  double angularVelocity = 0;
  double angularAcceleration = 0;
  double angularDrag = 0;
  double maxAngular = 10000;
  double health = 1;
  int32_t allowCollisions = ANY;
  // Carried sideways by a moving platform it rests on (the name is spelt so).
  bool collisonXDrag = true;

  // Gives back the motion points and the scratch point and rectangle; the path stays.
  void destroy() override;
  void update(double elapsed) override;
  void draw() override;

  virtual void initVars();
  virtual void initMotionVars();
  // Half of each velocity change before the move and half after, so a step covers the mean
  // of the old and new speed.
  virtual void updateMotion(double elapsed);
  // The top-left corner on the camera's view (the main camera by default), in `point` or a
  // new pooled point.
  virtual vellum::core::Ref<kite::math::KtPoint> getScreenPosition(
      const vellum::core::Ref<kite::math::KtPoint>& point = nullptr,
      const vellum::core::Ref<KtCamera>& camera = nullptr);
  virtual vellum::core::Ref<kite::math::KtPoint> getPosition(
      vellum::core::Ref<kite::math::KtPoint> point = nullptr);
  virtual vellum::core::Ref<kite::math::KtPoint> getMidpoint(
      vellum::core::Ref<kite::math::KtPoint> point = nullptr);
  virtual vellum::core::Ref<kite::math::KtRect> getHitbox(
      vellum::core::Ref<kite::math::KtRect> rect = nullptr);
  // Revives at the position with zero velocity and no touching sides.
  virtual void reset(double x, double y);
  // Strict: an object whose right edge lies on the view's left edge is off screen.
  virtual bool isOnScreen(const vellum::core::Ref<KtCamera>& camera = nullptr);
  virtual bool isPixelPerfectRender(const vellum::core::Ref<KtCamera>& camera = nullptr);
  // Kills the object at 0 health or below; a negative amount heals.
  virtual void hurt(double damage);
  virtual KtObject& screenCenter(kite::util::KtAxes axes = kite::util::KtAxes::XY);
  virtual void setPosition(double x = 0, double y = 0);
  virtual void setSize(double width, double height);
  // The screen rectangle on the camera, in the object's own scratch rectangle: every call
  // returns the same object, so a caller that keeps the result copies it.
  virtual vellum::core::Ref<kite::math::KtRect> getBoundingBox(
      const vellum::core::Ref<KtCamera>& camera = nullptr);

  virtual double set_x(double value);
  virtual double set_y(double value);
  virtual double set_width(double value);
  virtual double set_height(double value);
  virtual double get_width();
  virtual double get_height();
  // True when allowCollisions has a side bit.
  virtual bool get_solid();
  virtual bool set_solid(bool value);
  virtual double set_angle(double value);
  virtual bool set_moves(bool value);
  virtual bool set_immovable(bool value);
  virtual bool set_pixelPerfectRender(bool value);
  virtual int32_t set_allowCollisions(int32_t value);
  virtual vellum::core::Ref<kite::util::KtPath> set_path(
      const vellum::core::Ref<kite::util::KtPath>& path);

  // "(x: 1.235 | y: 2 | w: 3 | h: 4 | visible: true | velocity: (x: 0 | y: 0))"
  std::string toString() override;

  // Overlap tests. The argument is an object, a group (searched member by member, nested
  // groups included, whatever the members' flags), a sprite group (its members) or a tile
  // map (which answers for itself). Boxes are compared strictly, so shared edges do not
  // overlap. Screen space compares positions on the camera (the main one by default).
  virtual bool overlaps(const vellum::core::Ref<KtBasic>& objectOrGroup, bool inScreenSpace = false,
                        const vellum::core::Ref<KtCamera>& camera = nullptr);
  // The member test of the group search of overlaps; x and y are not used.
  virtual bool overlapsCallback(const vellum::core::Ref<KtBasic>& objectOrGroup, double x, double y,
                                bool inScreenSpace, const vellum::core::Ref<KtCamera>& camera);
  // As overlaps with this object standing at (x, y). In screen space the object's own
  // position is used, as overlaps does.
  virtual bool overlapsAt(double x, double y, const vellum::core::Ref<KtBasic>& objectOrGroup,
                          bool inScreenSpace = false,
                          const vellum::core::Ref<KtCamera>& camera = nullptr);
  virtual bool overlapsAtCallback(const vellum::core::Ref<KtBasic>& objectOrGroup, double x,
                                  double y, bool inScreenSpace,
                                  const vellum::core::Ref<KtCamera>& camera);
  // Left and top edges inside, right and bottom edges outside. In screen space the point is a
  // world position seen through a scroll factor of 1. A weak point goes back to its pool.
  virtual bool overlapsPoint(const vellum::core::Ref<kite::math::KtPoint>& point,
                             bool inScreenSpace = false,
                             const vellum::core::Ref<KtCamera>& camera = nullptr);
  // Strictly overlaps KtG::worldBounds.
  virtual bool inWorldBounds();
  virtual bool isTouching(int32_t direction);
  // A touch on one of the sides began in the latest step.
  virtual bool justTouched(int32_t direction);

  // Separation of two objects that overlap after a step: each axis compares the movement
  // since `last` (stored at the start of update), pushes the objects apart, exchanges their
  // velocities by mass and elasticity and records the touching sides. Both axes always run.
  static bool separate(const vellum::core::Ref<KtObject>& object1,
                       const vellum::core::Ref<KtObject>& object2);
  static bool separateX(const vellum::core::Ref<KtObject>& object1,
                        const vellum::core::Ref<KtObject>& object2);
  // Also carries an object that came down onto a moving immovable platform along with it.
  static bool separateY(const vellum::core::Ref<KtObject>& object1,
                        const vellum::core::Ref<KtObject>& object2);
  // Records the touching sides without moving anything and without a depth limit.
  static bool updateTouchingFlags(const vellum::core::Ref<KtObject>& object1,
                                  const vellum::core::Ref<KtObject>& object2);
  static bool updateTouchingFlagsX(const vellum::core::Ref<KtObject>& object1,
                                   const vellum::core::Ref<KtObject>& object2);
  static bool updateTouchingFlagsY(const vellum::core::Ref<KtObject>& object1,
                                   const vellum::core::Ref<KtObject>& object2);
  // The overlap to resolve along the axis (0 for none), signed by the direction object 1
  // moved relative to object 2; records the touching sides. With the depth limit on, an
  // overlap deeper than both movements plus SEPARATE_BIAS is left alone.
  static double computeOverlapX(const vellum::core::Ref<KtObject>& object1,
                                const vellum::core::Ref<KtObject>& object2,
                                bool checkMaxOverlap = true);
  static double computeOverlapY(const vellum::core::Ref<KtObject>& object1,
                                const vellum::core::Ref<KtObject>& object2,
                                bool checkMaxOverlap = true);

  // Pixels added to the two movements of a step to give the deepest overlap separation
  // resolves.
  static double SEPARATE_BIAS;
  // Scratch hulls of computeOverlapX and computeOverlapY, shared by every object.
  static vellum::core::Ref<kite::math::KtRect> _firstSeparateKtRect;
  static vellum::core::Ref<kite::math::KtRect> _secondSeparateKtRect;

 protected:
  // Scratch point and rectangle of the screen-space helpers.
  vellum::core::Ref<kite::math::KtPoint> _point;
  vellum::core::Ref<kite::math::KtRect> _rect;
};

}  // namespace kite
