#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vellum/core/Boxed.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Sprite.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::display {
class Bitmap;
}
namespace vellum::events {
class Event;
}
namespace vellum::text {
class TextField;
}
namespace kite::system::ui {
class KtSystemButton;
}

namespace kite::system::debug {

// A floating debugger panel: a dark header with a title and an optional icon, a grey body,
// a shadow line, an optional resize handle and close button. Dragged by its header, resized
// by its handle, kept inside its bounds and between minSize and maxSize. A window that cannot
// be closed keeps its visibility in the engine save's "windowSettings" list, at its index.
class Window : public vellum::display::Sprite {
  VELLUM_CLASS(Window)
 public:
  static constexpr uint32_t BG_COLOR = 0xDD5F5F5F;
  static constexpr uint32_t HEADER_COLOR = 0xBB000000;
  static constexpr double HEADER_ALPHA = 0.8;
  static constexpr int32_t HEADER_HEIGHT = 15;
  // Windows given a visibility index so far; only grows (the hub reset puts it back).
  static int32_t WINDOW_AMOUNT;
  // The save's field, and the most entries read back from it.
  static constexpr const char* SETTINGS_FIELD = "windowSettings";
  static constexpr size_t MAX_SETTINGS = 64;
  static constexpr size_t DEFAULT_SETTINGS = 10;

  void init(const std::string& title,
            const vellum::core::Ref<vellum::display::BitmapData>& icon = nullptr, double width = 0,
            double height = 0, bool resizable = true,
            std::optional<vellum::geom::Rectangle> bounds = std::nullopt, bool closable = false);

  vellum::geom::Point minSize{50, 30};
  vellum::geom::Point maxSize;
  // Shows the window hidden while toggled; set by the window's owner.
  vellum::core::Ref<kite::system::ui::KtSystemButton> toggleButton;

  virtual void destroy();
  virtual void resize(double width, double height);
  virtual void reposition(double x, double y);
  // Takes effect at the next updateSize and bound.
  virtual void updateBounds(std::optional<vellum::geom::Rectangle> bounds);
  virtual void setVisible(bool value);
  virtual void toggleVisible();
  virtual void putOnTop();
  virtual void loadSaveData();
  virtual void initSaveData();
  // A per-frame hook for derived windows.
  virtual void update();
  // Until the window is on a stage, on every frame: then attaches the pointer listeners.
  virtual void init(vellum::events::Event& event);
  virtual void onMouseMove(vellum::events::Event& event);
  virtual void onMouseDown(vellum::events::Event& event);
  virtual void onMouseUp(vellum::events::Event& event);
  virtual void bound();
  virtual void updateSize();
  virtual void close();

  int32_t get_windowWidth() const { return _width; }
  int32_t get_windowHeight() const { return _height; }
  int32_t get_id() const { return _id; }
  bool get_overHeader() const { return _overHeader; }
  bool get_overHandle() const { return _overHandle; }
  bool get_dragging() const { return _dragging; }
  bool get_resizing() const { return _resizing; }
  const std::optional<vellum::geom::Rectangle>& get_bounds() const { return _bounds; }
  const vellum::core::Ref<vellum::display::Bitmap>& get_header() const { return _header; }
  const vellum::core::Ref<vellum::display::Bitmap>& get_background() const { return _background; }
  const vellum::core::Ref<vellum::display::Bitmap>& get_shadow() const { return _shadow; }
  const vellum::core::Ref<vellum::display::Bitmap>& get_handle() const { return _handle; }
  const vellum::core::Ref<vellum::text::TextField>& get_title() const { return _title; }
  const vellum::core::Ref<kite::system::ui::KtSystemButton>& get_closeButton() const {
    return _closeButton;
  }

  static void resetStatics();

  // Made by class name: entries 0 to 6 are the constructor's arguments, null or absent ones
  // their defaults.
  template <typename T>
  static vellum::core::Ref<T> fromArguments(const vellum::core::DynamicArray& args) {
    auto given = [&](size_t i) { return i < args.size() && !args[i].isNull(); };
    std::optional<vellum::geom::Rectangle> bounds;
    if (given(5)) bounds = vellum::core::unbox<vellum::geom::Rectangle>(args[5]);
    return vellum::core::make<T>(
        given(0) ? args[0].asString() : std::string(),
        given(1) ? args[1].as<vellum::core::Ref<vellum::display::BitmapData>>() : nullptr,
        given(2) ? args[2].asFloat() : 0.0, given(3) ? args[3].asFloat() : 0.0,
        given(4) ? args[4].asBool() : true, bounds, given(6) && args[6].asBool());
  }

 protected:
  int32_t _width = 0;
  int32_t _height = 0;
  std::optional<vellum::geom::Rectangle> _bounds;
  vellum::core::Ref<vellum::display::Bitmap> _background;
  vellum::core::Ref<vellum::display::Bitmap> _header;
  vellum::core::Ref<vellum::display::Bitmap> _shadow;
  vellum::core::Ref<vellum::text::TextField> _title;
  vellum::core::Ref<vellum::display::Bitmap> _handle;
  vellum::core::Ref<kite::system::ui::KtSystemButton> _closeButton;
  bool _overHeader = false;
  bool _overHandle = false;
  vellum::geom::Point _drag;
  bool _dragging = false;
  bool _resizing = false;
  bool _resizable = true;
  int32_t _id = 0;
  // Closable windows take no index and record no visibility.
  bool _closable = false;

 private:
  using Listener = vellum::core::Callable<void(vellum::events::Event&)>;
  Listener listener(void (Window::*method)(vellum::events::Event&));
};

}  // namespace kite::system::debug
