#pragma once

#include <array>
#include <cstdint>

#include "kite/KtState.h"

namespace vellum::core {
class ClassInfo;
}
namespace vellum::display {
class Graphics;
class Sprite;
}  // namespace vellum::display
namespace vellum::text {
class TextField;
}
namespace kite::util {
class KtTimer;
}
namespace kite::tweens {
class KtTween;
}

namespace kite::system {

// The engine's splash screen, shown once per run before the initial state unless skipped: on
// black, the five parts of the logo appear at fixed moments with the engine's name below in the
// colour of the latest part, then both fade out over three seconds and the splash switches to
// `nextState`. Logo and name are display objects on the stage, above the game. While it plays
// the engine runs variable steps, without auto-pause and with the keyboard off; leaving it in
// any way puts those settings back and takes its display objects off the stage.
class KtSplash : public KtState {
  VELLUM_CLASS(KtSplash)
 public:
  // The state made when the splash ends; set by the game object, which reads a set value as
  // "the splash has run".
  static const vellum::core::ClassInfo* nextState;
  // Plays no jingle when set.
  static bool mute;

  static constexpr std::array<double, 5> TIMES{0.041, 0.184, 0.334, 0.495, 0.636};
  static constexpr std::array<uint32_t, 5> COLORS{0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB};

  void init(int32_t maxSize = 0);

  void create() override;
  void destroy() override;
  void onResize(int32_t width, int32_t height) override;

  virtual void timerCallback(const vellum::core::Ref<kite::util::KtTimer>& timer);
  virtual void drawGreen();
  virtual void drawYellow();
  virtual void drawRed();
  virtual void drawBlue();
  virtual void drawLightBlue();
  virtual void onComplete(const vellum::core::Ref<kite::tweens::KtTween>& tween);

  const vellum::core::Ref<vellum::display::Sprite>& sprite() const { return _sprite; }
  const vellum::core::Ref<vellum::text::TextField>& text() const { return _text; }
  int32_t curPart() const { return _curPart; }

 protected:
  vellum::core::Ref<vellum::display::Sprite> _sprite;
  vellum::core::Ref<vellum::display::Graphics> _gfx;
  vellum::core::Ref<vellum::text::TextField> _text;
  int32_t _curPart = 0;
  uint32_t _cachedBgColor = 0;
  bool _cachedTimestep = true;
  bool _cachedAutoPause = true;

 private:
  // Puts back what create changed and takes the display objects off the stage.
  void restore();
  bool _settingsTaken = false;
};

}  // namespace kite::system
