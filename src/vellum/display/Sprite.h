#pragma once

#include "vellum/display/DisplayObjectContainer.h"
#include "vellum/display/Graphics.h"

namespace vellum::display {

// A container with its own vector drawing, drawn below its children.
class Sprite : public DisplayObjectContainer {
  VELLUM_CLASS(Sprite)
 public:
  void init();

  const core::Ref<Graphics>& get_graphics() const { return _graphics; }
  // Whether the pointer shows a hand over the sprite (with useHandCursor).
  bool get_buttonMode() const { return _buttonMode; }
  bool set_buttonMode(bool v) { return _buttonMode = v; }
  bool get_useHandCursor() const { return _useHandCursor; }
  bool set_useHandCursor(bool v) { return _useHandCursor = v; }

 protected:
  std::optional<geom::Rectangle> drawnBounds() const override { return _graphics->bounds(); }

 private:
  core::Ref<Graphics> _graphics;
  bool _buttonMode = false;
  bool _useHandCursor = true;
};

}  // namespace vellum::display
