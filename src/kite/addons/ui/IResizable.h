#pragma once

namespace kite::addons::ui {

// A widget the layout engine can give any width and height.
class IResizable {
 public:
  virtual ~IResizable() = default;
  virtual double get_width() = 0;
  virtual double set_width(double value) = 0;
  virtual double get_height() = 0;
  virtual double set_height(double value) = 0;
  virtual void resize(double width, double height) = 0;
};

}  // namespace kite::addons::ui
