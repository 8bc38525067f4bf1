#pragma once

#include "vellum/display/DisplayObject.h"

namespace vellum::display {

// A display object that can take pointer events and the keyboard focus.
class InteractiveObject : public DisplayObject {
  VELLUM_CLASS(InteractiveObject)
 public:
  // False: pointer events pass through this object (its children still take them).
  bool get_mouseEnabled() const { return _mouseEnabled; }
  bool set_mouseEnabled(bool v) { return _mouseEnabled = v; }
  bool get_doubleClickEnabled() const { return _doubleClickEnabled; }
  bool set_doubleClickEnabled(bool v) { return _doubleClickEnabled = v; }
  bool get_tabEnabled() const { return _tabEnabled; }
  bool set_tabEnabled(bool v) { return _tabEnabled = v; }

 private:
  bool _mouseEnabled = true;
  bool _doubleClickEnabled = false;
  bool _tabEnabled = false;
};

}  // namespace vellum::display
