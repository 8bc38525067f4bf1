#pragma once

#include <cstdint>

#include "kite/input/KtInput.h"
#include "kite/util/IKtDestroyable.h"

namespace vellum::events {
class Event;
}
namespace kite::math {
class KtPoint;
}

namespace kite::input::mouse {

class KtMouse;

// One mouse button: an input record that remembers where and when its latest press was first
// seen and reports each release as a swipe.
class KtMouseButton : public KtInput, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtMouseButton)
 public:
  static constexpr int32_t LEFT = -1;
  static constexpr int32_t MIDDLE = -2;
  static constexpr int32_t RIGHT = -3;

  // The installed mouse's button of that id; null for any other id.
  static vellum::core::Ref<KtMouseButton> getByID(int32_t id);

  // The mouse is the owner, which outlives its buttons.
  void init(int32_t id = LEFT, KtMouse* mouse = nullptr);

  // Screen position of the mouse in the step in which the latest press was first seen.
  vellum::core::Ref<kite::math::KtPoint> justPressedPosition;
  double justPressedTimeInTicks = -1;

  void update() override;
  // What update notes at an edge of `current`: the press's position and tick, a release's
  // swipe. Playback sets `current` itself and then calls this, as update would have.
  void noteEdge();
  // The stage's button events; their content is not read.
  virtual void onDown(vellum::events::Event* event = nullptr);
  virtual void onUp(vellum::events::Event* event = nullptr);
  // Returns the press point to its pool; update must not run afterwards.
  void destroy() override;

  // Listener entry points for the stage.
  void handleDown(vellum::events::Event& event) { onDown(&event); }
  void handleUp(vellum::events::Event& event) { onUp(&event); }

 private:
  KtMouse* _mouse = nullptr;
};

}  // namespace kite::input::mouse
