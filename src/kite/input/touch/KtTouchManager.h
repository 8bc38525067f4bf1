#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "kite/input/IKtInputManager.h"
#include "kite/input/touch/KtTouch.h"
#include "vellum/core/Object.h"

namespace vellum::display {
class Stage;
}
namespace vellum::events {
class Event;
class TouchEvent;
}  // namespace vellum::events

namespace kite::input::touch {

// The touch device: one KtTouch per finger on the surface, by touch-point id, from the stage's
// touch events. Ended touches go to a pool and serve later touches, last in first out.
class KtTouchManager : public vellum::core::Object, public kite::input::IKtInputManager {
  VELLUM_CLASS(KtTouchManager)
 public:
  // 0 until a manager is made; the platform reports two. Nothing is limited by it.
  static int32_t maxTouchPoints;

  void init();

  // The active touches, in the order they were added.
  std::vector<vellum::core::Ref<KtTouch>> list;
  std::vector<vellum::core::Ref<KtTouch>> _inactiveTouches;
  std::unordered_map<int32_t, vellum::core::Ref<KtTouch>> _touchesCache;

  virtual vellum::core::Ref<KtTouch> getByID(int32_t touchPointID) const;
  virtual vellum::core::Ref<KtTouch> getFirst() const;
  // Drops the touches and the stage listeners; later events are ignored.
  void destroy() override;
  // The given array, emptied first, or a new one, holding the touches just pressed (or just
  // released) now.
  virtual std::vector<vellum::core::Ref<KtTouch>>& justStarted(
      std::vector<vellum::core::Ref<KtTouch>>& touches) const;
  virtual std::vector<vellum::core::Ref<KtTouch>> justStarted() const;
  virtual std::vector<vellum::core::Ref<KtTouch>>& justReleased(
      std::vector<vellum::core::Ref<KtTouch>>& touches) const;
  virtual std::vector<vellum::core::Ref<KtTouch>> justReleased() const;
  // Every touch ends silently: no swipe, back to the pool.
  void reset() override;
  virtual void handleTouchBegin(vellum::events::TouchEvent& event);
  virtual void handleTouchEnd(vellum::events::TouchEvent& event);
  virtual void handleTouchMove(vellum::events::TouchEvent& event);
  virtual vellum::core::Ref<KtTouch> add(const vellum::core::Ref<KtTouch>& touch);
  virtual vellum::core::Ref<KtTouch> recycle(int32_t x, int32_t y, int32_t pointID);
  void update() override;
  void onFocus() override;
  void onFocusLost() override;

 private:
  void collect(std::vector<vellum::core::Ref<KtTouch>>& touches, KtInputState state) const;
  void listen(bool add);
  void onBegin(vellum::events::Event& event);
  void onEnd(vellum::events::Event& event);
  void onMove(vellum::events::Event& event);

  std::weak_ptr<vellum::display::Stage> _stage;
  bool _listening = false;
  bool _destroyed = false;
};

}  // namespace kite::input::touch
