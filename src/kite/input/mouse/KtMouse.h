#pragma once

#include <cstdint>
#include <memory>

#include "kite/input/IKtInputManager.h"
#include "kite/input/KtPointer.h"
#include "kite/input/mouse/KtMouseButton.h"
#include "kite/system/replay/MouseRecord.h"
#include "vellum/core/Dynamic.h"

namespace vellum::core {
class ClassInfo;
}
namespace vellum::display {
class Bitmap;
class DisplayObjectContainer;
class Stage;
}  // namespace vellum::display
namespace vellum::events {
class Event;
class MouseEvent;
}  // namespace vellum::events

namespace kite::input::mouse {

// The engine's mouse: a pointer that follows the platform's mouse every step, three buttons
// pressed and released by the stage's button events, the wheel, and a cursor drawn in the
// cursor container (or the system's cursor instead).
class KtMouse : public KtPointer, public kite::input::IKtInputManager {
  VELLUM_CLASS(KtMouse)
 public:
  // The container is not owned: the hub passes the game object's input container.
  void init(vellum::display::DisplayObjectContainer* cursorContainer = nullptr);

  // While false, wheel events are ignored and the buttons ignore the stage.
  bool enabled = true;
  // The latest wheel delta, kept for one step.
  int32_t wheel = 0;
  // Whether a cursor is wanted at all; write through set_visible.
  bool visible = true;
  // Whether the system cursor stands in for the drawn one; write through set_useSystemCursor.
  bool useSystemCursor = false;

  vellum::core::Ref<KtMouseButton> _leftButton;
  vellum::core::Ref<KtMouseButton> _middleButton;
  vellum::core::Ref<KtMouseButton> _rightButton;
  // A child of the cursor container while loaded.
  vellum::core::Ref<vellum::display::Bitmap> _cursor;
  bool _wheelUsed = false;
  bool _visibleWhenFocusLost = true;
  // The system cursor shown for the drawn one while the pointer is off the game's own rows.
  bool _systemOffTheGame = false;
  int32_t _lastX = 0;
  int32_t _lastY = 0;
  int32_t _lastWheel = 0;

  // A new cursor picture: a bitmap data, an asset id (string) or none for the default one;
  // placed by the offsets relative to the mouse point and scaled.
  virtual void load(const vellum::core::Dynamic& graphic = nullptr, double scale = 1,
                    int32_t xOffset = 0, int32_t yOffset = 0);
  // The same with an image class, made with no arguments; it must make a bitmap data (or a
  // bitmap), else the default picture stands in.
  virtual void loadClass(const vellum::core::ClassInfo& graphicClass, double scale = 1,
                         int32_t xOffset = 0, int32_t yOffset = 0);
  virtual void unload();
  void destroy() override;
  void reset() override;
  void update() override;
  void onFocus() override;
  void onFocusLost() override;
  virtual void onGameStart();
  virtual void onMouseWheel(vellum::events::MouseEvent& event);
  virtual void onMouseLeave(vellum::events::Event* event = nullptr);

  virtual bool get_pressed() const;
  virtual bool get_justPressed() const;
  virtual bool get_justReleased() const;
  virtual bool get_pressedRight() const;
  virtual bool get_justPressedRight() const;
  virtual bool get_justReleasedRight() const;
  virtual bool get_pressedMiddle() const;
  virtual bool get_justPressedMiddle() const;
  virtual bool get_justReleasedMiddle() const;

  virtual void showSystemCursor();
  virtual void hideSystemCursor();
  // Shows the system cursor while the drawn one, at x, y in the game's pixels, is off the
  // rectangle the game is cut to, and hides it again back on.
  void showSystemCursorOffTheGame(double x, double y);
  virtual bool set_useSystemCursor(bool value);
  virtual void showCursor();
  virtual void hideCursor();
  virtual bool set_visible(bool value);

  // This step's record for a replay, or none when nothing changed and the left button is up.
  virtual vellum::core::Ref<kite::system::replay::MouseRecord> record();
  virtual void playback(const kite::system::replay::MouseRecord& record);

  // The container the cursor is drawn in; null once destroyed or gone.
  vellum::display::DisplayObjectContainer* cursorContainer() const;

 private:
  void placeCursor(const vellum::core::Ref<vellum::display::Bitmap>& bitmap, double scale,
                   int32_t xOffset, int32_t yOffset);
  void setContainerVisible(bool value);
  void handleMouseLeave(vellum::events::Event& event);
  void handleMouseWheel(vellum::events::Event& event);
  void listen(bool add);

  std::weak_ptr<vellum::display::DisplayObjectContainer> _cursorContainer;
  std::weak_ptr<vellum::display::Stage> _stage;
  bool _listening = false;
};

}  // namespace kite::input::mouse
