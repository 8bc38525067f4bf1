#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "loom/app/Application.h"
#include "vellum/core/Callable.h"

namespace vellum::display {

class BitmapData;
class InteractiveObject;
class Preloader;
class Stage;

// The application of the display list: each window shows a stage (the first window the
// root stage of vellum::Lib), and the loop's input reaches the stage as display-list events:
// "keyDown"/"keyUp" with the engine's key codes and the produced character, "textInput",
// mouse buttons, clicks, moves, the wheel and "mouseLeave", touch points, "focusIn"/
// "focusOut", "resize" and "fullScreen". Each frame sends "enterFrame", then composes every
// stage into its window's frame buffer.
class Application : public loom::app::Application {
  VELLUM_CLASS(Application)
 public:
  void init();

  // Opens the windows and their stages (size, colour and frame rate from the record) and
  // makes this the application of vellum::Lib.
  void create(const loom::app::Config& config) override;
  // The preloader completes when the loop starts; the program starts from its onComplete.
  void setPreloader(const core::Ref<Preloader>& preloader);
  const core::Ref<Preloader>& get_preloader() const { return _preloader; }

  // The first window's stage's frame rate.
  double frameRate() const override;

  // Paints a stage into its frame buffer each frame, after the buffer was filled with the
  // stage colour: by default the compositor draws the stage's display tree (and fills with
  // the stage colour itself, only where the first drawing does not cover the frame, so the
  // buffer is cleared once). None: the stage colour alone.
  core::Callable<void(Stage&, BitmapData&)> compositor;

  // Writes the first window's frame buffer, as last composed, as a PNG file. Raises the
  // system's error naming the file when it cannot be written.
  void saveScreenshot(const std::string& path);

  void onStart() override;
  void onFrame() override;
  void onRender(loom::ui::Window& window) override;
  void onWindowActivate(loom::ui::Window& window) override;
  void onWindowDeactivate(loom::ui::Window& window) override;
  void onWindowResize(loom::ui::Window& window, int32_t width, int32_t height) override;
  void onWindowFullscreen(loom::ui::Window& window, bool fullscreen) override;
  void onWindowLeave(loom::ui::Window& window) override;
  void onKeyDown(loom::ui::Window& window, int32_t keyCode, int32_t scanCode, uint16_t modifier,
                 bool repeat) override;
  void onKeyUp(loom::ui::Window& window, int32_t keyCode, int32_t scanCode,
               uint16_t modifier) override;
  void onTextInput(loom::ui::Window& window, const std::string& text) override;
  void onMouseDown(loom::ui::Window& window, double x, double y, int32_t button) override;
  void onMouseUp(loom::ui::Window& window, double x, double y, int32_t button) override;
  void onMouseMove(loom::ui::Window& window, double x, double y) override;
  void onMouseWheel(loom::ui::Window& window, double deltaX, double deltaY) override;
  void onTouchStart(loom::ui::Window& window, int32_t id, double x, double y) override;
  void onTouchMove(loom::ui::Window& window, int32_t id, double x, double y) override;
  void onTouchEnd(loom::ui::Window& window, int32_t id, double x, double y) override;

 private:
  void dispatchKey(loom::ui::Window& window, const char* type, int32_t keyCode, int32_t scanCode,
                   uint16_t modifier);
  void dispatchMouse(Stage& stage, const char* type, InteractiveObject* target, bool buttonDown,
                     int32_t delta = 0);
  void dispatchTouch(loom::ui::Window& window, const char* type, int32_t id, double x, double y);
  // Pointer targets by button (left, middle, right) at the last press, for clicks.
  core::Ref<InteractiveObject> _pressed[3];
  std::weak_ptr<InteractiveObject> _over;
  bool _buttonDown[3] = {false, false, false};
  int32_t _primaryTouch = -1;
  core::Ref<Preloader> _preloader;
  // The default compositor, to tell it from one set by the program.
  core::Callable<void(Stage&, BitmapData&)> _drawTree;
  // The frame buffer as the last frame without a compositor left it: its stage colour alone.
  struct Filled {
    std::weak_ptr<BitmapData> buffer;
    uint64_t version = 0;
    uint32_t colour = 0;
  } _filled;
};

}  // namespace vellum::display
