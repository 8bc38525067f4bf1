#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kite/KtBasic.h"

namespace kite::addons::display {
class KtExtendedSprite;
}
namespace kite::math {
class KtPoint;
class KtRect;
}  // namespace kite::math

namespace kite::addons::plugin {

// The engine plugin that shares the mouse out among the extended sprites. The sprites pressed
// in a step stack themselves; in the next step the plugin sorts the stack, makes the last one
// the click target and presses it, starts a drag once the mouse moves, releases the target
// when the button comes up or the mouse leaves the zone, and measures the mouse speed that a
// throw uses. A press therefore takes three steps: stacked, assigned, dragged. The state is
// static: one stack and one target for the process, whatever the number of instances.
class KtMouseControl : public KtBasic {
  VELLUM_CLASS(KtMouseControl)
 public:
  using SpriteRef = vellum::core::Ref<kite::addons::display::KtExtendedSprite>;

  static constexpr int32_t ASCENDING = -1;
  static constexpr int32_t DESCENDING = 1;

  // The property, read by name, that orders the stack ("y", "x", "priorityID"...).
  static std::string sortIndex;
  static int32_t sortOrder;
  static bool isDragging;
  static SpriteRef dragTarget;
  static SpriteRef clickTarget;
  // Screen pixels the mouse moved between the two latest plugin updates.
  static int32_t speedX;
  static int32_t speedY;
  // World coordinates; empty counts as everywhere.
  static vellum::core::Ref<kite::math::KtRect> mouseZone;
  // The release test uses the main camera's dead zone (screen coordinates) instead.
  static bool linkToDeadZone;
  static std::vector<SpriteRef> _clickStack;
  // The mouse's world position when the click target was assigned; a drag starts once the
  // mouse leaves it.
  static vellum::core::Ref<kite::math::KtPoint> _clickCoords;
  static bool _hasClickTarget;
  static int32_t _oldX;
  static int32_t _oldY;

  void init();

  void update(double elapsed) override;
  // Clears the statics and nothing else.
  void destroy() override;
  virtual void releaseMouse();
  virtual void assignClickedSprite();
  virtual int32_t sortHandler(const SpriteRef& a, const SpriteRef& b);

  // Subject to the mouse zone; a sprite may stand on the stack more than once.
  static void addToStack(const SpriteRef& sprite);
  // Ends any press and drag and resets the zone settings; the stack stays.
  static void clear();
  // Drops every stack entry of the sprite, and the press and drag it holds, without calling
  // its handlers: a destroyed sprite calls it, as its motion points are gone.
  static void forget(const kite::addons::display::KtExtendedSprite* sprite);
};

}  // namespace kite::addons::plugin
