#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace vellum::display {
class DisplayObject;
}  // namespace vellum::display

namespace kite {
class KtCamera;
class KtObject;
}  // namespace kite

namespace com::corvanta::vexil {

// Drives the game's pointer without a mouse: a direction set each step (by the hot keys, the
// pad's stick) moves it with a speed that grows while the direction is held, keeps the engine's
// mouse and the innermost screen's cursor at the same place, and presses and releases buttons
// on the road a real mouse's events take. The system's pointer never moves: it stays where the
// player left it, and a real move of the mouse takes the game's pointer back there.
class VirtualMouse : public vellum::core::Object {
 public:
  void init();

  double speed = 1.0;
  double acceleration = 1.1;
  int32_t moveX = 0;
  int32_t moveY = 0;
  double currSpeed = 1.0;
  double maxSpeed = 1.0;

  // Store the direction clamped to -1…1; it lasts one update.
  virtual int32_t set_moveX(int32_t value);
  virtual int32_t set_moveY(int32_t value);
  // Moves the pointer by the direction, inside the window: a pointer the keys steer never
  // leaves the game's window (outside it nothing of the game lies under it).
  virtual void update(double elapsed);
  // Whether the pointer stands on the window's pixel the keys last steered it to: a move of
  // the keys', not of a mouse.
  bool steeredTo(int32_t x, int32_t y) const { return _steered && x == _steeredX && y == _steeredY; }
  // Places the pointer at a point of the window.
  virtual void setWindowPosition(double x, double y);
  // Places the pointer on a point of the game (game pixels: where a widget stands), wherever
  // the window shows it.
  virtual void setGamePosition(double x, double y);
  // Places the pointer on a point of the world where the camera (none: the default one) shows
  // it: through the camera's place on the game screen, its zoom and its scroll, of which a
  // thing drawn with a scroll factor follows only that share. What the engine's mouse then
  // reads back through the same camera is the point.
  virtual void setWorldPosition(double x, double y,
                                const vellum::core::Ref<kite::KtCamera>& camera = nullptr,
                                double scrollFactorX = 1, double scrollFactorY = 1);
  // The pointer on the centre of a thing of that size standing at its (x, y), through the
  // camera that draws it.
  virtual void setOnObject(kite::KtObject& object, double width, double height);
  // Button 1 is the middle, 2 the right, any other the primary button. Without an application
  // window (a headless run) the button's event goes to the stage the pointer stands on.
  virtual void press(int32_t button = 0);
  virtual void release(int32_t button = 0);
  // Presses now and releases in a later step.
  virtual void click();
  virtual void refreshFromOptions(const vellum::core::Dynamic& speedText,
                                  const vellum::core::Dynamic& accelerationText);
  // "slowest", "slow", "normal", "fast", exactly; anything else is "normal".
  virtual void setSpeedFromStr(const vellum::core::Dynamic& value);
  // "none", "slow", "normal", "fast", exactly; anything else is "normal".
  virtual void setAccelFromStr(const vellum::core::Dynamic& value);
  virtual double set_speed(double value);

 private:
  void pressOnStage(int32_t button, bool down);
  // With the system's pointer as the pointer's picture (the options' "system"), the pointer the
  // keys or the stick steer shows the engine's own picture, which follows it, until the pointer
  // stands elsewhere (the mouse moved, or a press of the hand placed it): the system's would
  // stay where the player left it, where no press goes.
  void drawSteeredPointer();
  void handBackSystemPointer();
  bool _drawnForSystem = false;
  std::weak_ptr<vellum::display::DisplayObject> _picture;
  bool _steered = false;
  int32_t _steeredX = 0, _steeredY = 0;
};

}  // namespace com::corvanta::vexil
