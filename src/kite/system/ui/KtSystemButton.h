#pragma once

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Callable.h"
#include "vellum/display/Sprite.h"

namespace vellum::display {
class Bitmap;
class BitmapData;
}  // namespace vellum::display
namespace vellum::events {
class Event;
}

namespace kite::system::ui {

// A clickable icon of the debugger's panels: it dims while the pointer is over it and calls
// its handler when a press on it is released on it. In toggle mode its alpha shows the state.
class KtSystemButton : public vellum::display::Sprite, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtSystemButton)
 public:
  void init(const vellum::core::Ref<vellum::display::BitmapData>& icon = nullptr,
            vellum::core::Callable<void()> upHandler = nullptr, bool toggleMode = false);

  vellum::core::Callable<void()> upHandler;
  // Releases are ignored while false; presses and hovering still count.
  bool enabled = true;
  bool toggleMode = false;
  // Flips on every accepted click, whatever the mode; write it through set_toggled.
  bool toggled = false;

  virtual void changeIcon(const vellum::core::Ref<vellum::display::BitmapData>& icon);
  void destroy() override;
  virtual void onMouseUp(vellum::events::Event& event);
  virtual void onMouseDown(vellum::events::Event& event);
  virtual void onMouseOver(vellum::events::Event& event);
  virtual void onMouseOut(vellum::events::Event& event);
  virtual bool set_toggled(bool value);

  const vellum::core::Ref<vellum::display::Bitmap>& icon() const { return _icon; }

 protected:
  vellum::core::Ref<vellum::display::Bitmap> _icon;
  // A press on the button not yet followed by a release on it.
  bool _mouseDown = false;
};

}  // namespace kite::system::ui
