#pragma once

#include "kite/KtObject.h"
#include "vellum/core/Callable.h"

namespace vellum::events {
class Event;
}

namespace kite::addons::ui {

// An invisible rectangle that calls `onUp` when a press that began on it is released: its
// status follows the mouse's left button and every touch each update, and the click comes from
// the stage's "mouseUp" or "touchEnd" between steps. The listeners are bound weakly and
// registered by the first update that finds the stage; destroy removes them.
class KtClickArea : public KtObject {
  VELLUM_CLASS(KtClickArea)
 public:
  void init(double x = 0, double y = 0, double width = 80, double height = 20,
            vellum::core::Callable<void()> onUp = nullptr);

  int32_t status = 0;
  vellum::core::Callable<void()> onUp;
  bool _initialized = false;

  void destroy() override;
  void update(double elapsed) override;

  virtual void updateButton();
  // False when the point overlaps the area (the status moved), true when it does not.
  virtual bool updateButtonStatus(const vellum::core::Ref<kite::math::KtPoint>& point,
                                  const vellum::core::Ref<KtCamera>& camera, bool justPressed);
  virtual void onMouseUp(vellum::events::Event& event);
};

}  // namespace kite::addons::ui
