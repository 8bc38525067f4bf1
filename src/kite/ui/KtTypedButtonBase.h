#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "kite/KtSprite.h"
#include "kite/input/IKtInput.h"
#include "vellum/core/Callable.h"

namespace vellum::events {
class Event;
}
namespace kite::input {
class KtInput;
class KtPointer;
}  // namespace kite::input
namespace kite::graphics::atlas {
class KtAtlas;
}

namespace kite::ui {

class KtButtonEvent;

// Everything of the engine's button that does not depend on the label's type: the three
// statuses, the hit test of the mouse and the touches, the four events and the label seen as
// a plain sprite. KtTypedButton<T> adds the typed `label`; code that meets "some button" uses
// this class.
//
// A mouse click fires `onUp` from the stage's "mouseUp" between steps; a touch fires it
// inside the update. The stage listener is bound weakly, so a button dropped without destroy
// is still freed; it is registered as soon as the stage exists (at construction, else at the
// first update that finds it) and removed by destroy.
class KtTypedButtonBase : public KtSprite, public kite::input::IKtInput {
  VELLUM_CLASS(KtTypedButtonBase)
 public:
  // The statuses (KtButton names them for every button).
  static constexpr int32_t NORMAL = 0;
  static constexpr int32_t HIGHLIGHT = 1;
  static constexpr int32_t PRESSED = 2;

  void init(double x = 0, double y = 0, vellum::core::Callable<void()> onClick = nullptr);

  std::vector<vellum::core::Ref<kite::math::KtPoint>> labelOffsets;
  std::vector<double> labelAlphas{0.8, 1.0, 0.5};
  std::vector<std::string> statusAnimations{"normal", "highlight", "pressed"};
  bool allowSwiping = true;
  // -1 left, -2 middle, -3 right; other ids are skipped.
  std::vector<int32_t> mouseButtons{-1};
  // Screen pixels the pressing pointer may travel from its press; infinity: no limit.
  double maxInputMovement = std::numeric_limits<double>::infinity();
  int32_t status = NORMAL;
  vellum::core::Ref<KtButtonEvent> onUp;
  vellum::core::Ref<KtButtonEvent> onDown;
  vellum::core::Ref<KtButtonEvent> onOver;
  vellum::core::Ref<KtButtonEvent> onOut;
  vellum::core::Ref<KtSprite> _spriteLabel;
  vellum::core::Ref<kite::input::KtInput> input;
  // The mouse button or touch whose just-press pressed the button.
  vellum::core::Ref<kite::input::IKtInput> currentInput;
  int32_t lastStatus = -1;

  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  double set_x(double value) override;
  double set_y(double value) override;
  void graphicLoaded() override;
  double set_alpha(double value) override;

  virtual void loadDefaultGraphic();
  virtual void setupAnimation(const std::string& name, int32_t frameIndex);
  virtual void updateStatusAnimation();
  virtual bool stampOnAtlas(const vellum::core::Ref<kite::graphics::atlas::KtAtlas>& atlas);
  virtual void updateButton();
  virtual bool checkMouseOverlap();
  virtual bool checkTouchOverlap();
  virtual bool checkInput(const kite::input::KtPointer& pointer,
                          const vellum::core::Ref<kite::input::IKtInput>& input,
                          const vellum::core::Ref<kite::math::KtPoint>& justPressedPosition,
                          const vellum::core::Ref<KtCamera>& camera);
  virtual void updateStatus(const vellum::core::Ref<kite::input::IKtInput>& input);
  virtual void updateLabelPosition();
  virtual void updateLabelAlpha();
  virtual void onUpEventListener(vellum::events::Event& event);
  virtual void onUpHandler();
  virtual void onDownHandler();
  virtual void onOverHandler();
  virtual void onOutHandler();
  virtual int32_t set_status(int32_t value);
  bool get_justReleased() const override;
  bool get_released() const override;
  bool get_pressed() const override;
  bool get_justPressed() const override;

  // The label as a plain sprite (the typed label is the same object).
  const vellum::core::Ref<KtSprite>& get_spriteLabel() const { return _spriteLabel; }

 protected:
  // Shares the button's scroll factor with the new label and places it; the previous label
  // is left alone. The typed subclass keeps its own view through labelChanged.
  void setSpriteLabel(const vellum::core::Ref<KtSprite>& value);
  virtual void labelChanged() {}
  // Registers the stage's "mouseUp" listener once the stage exists.
  void listenToStage();

 private:
  void fire(const vellum::core::Ref<KtButtonEvent>& event);

  bool _listening = false;
  // Scratch point of the hit test, so a step allocates nothing.
  vellum::core::Ref<kite::math::KtPoint> _pointerPoint;
};

}  // namespace kite::ui
