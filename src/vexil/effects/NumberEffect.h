#pragma once

#include <cstdint>
#include <string>

#include "kite/math/KtPoint.h"
#include "kite/text/KtBitmapText.h"
#include "vellum/core/Callable.h"

namespace com::corvanta::vexil {

class NumberEffectParams;

// A floating battle number: a bitmap text in the monospace font of its kind's record, which
// jumps up from its start line, bounces lower and lower and ends at the landing that finds
// its speed at 2 or less, reporting the end through its callback. A delayed number waits
// hidden first.
class NumberEffect : public kite::text::KtBitmapText {
  VELLUM_CLASS(NumberEffect)
 public:
  using OnKill = vellum::core::Callable<void(const vellum::core::Ref<NumberEffect>&)>;

  // Launch speed for a 40-pixel square, pixels per second.
  static constexpr double INIT_VELOCITY = 40;
  static constexpr double DELAY_TIME = 0.2;
  static const std::string NUM_CHARS;
  // One glyph per cell of an "all" sheet, in reading order (147).
  static const std::string ALL_CHARS;
  // A text holding any of these is wide.
  static const std::string WIDE_CHARS;

  void init(const vellum::core::Ref<NumberEffectParams>& params = nullptr,
            const std::string& text = std::string(), double squareHeight = 0,
            const vellum::core::Ref<kite::math::KtPoint>& start = nullptr, bool center = false,
            bool delayed = false, double delay = DELAY_TIME, const OnKill& onKill = nullptr);

  double vel = 0;
  double squareHeight = 0;
  // The caller's point, held.
  vellum::core::Ref<kite::math::KtPoint> start;
  // Own copy of the base position; made once.
  vellum::core::Ref<kite::math::KtPoint> point;
  double delayTime = 0;
  double maxDelayTime = 0;
  double theScale = 1;
  bool delayed = false;
  int32_t type = 0;
  bool recycled = false;
  OnKill onKill;
  bool destroyed = false;

  virtual void create(const vellum::core::Ref<kite::graphics::frames::KtBitmapFont>& font);
  virtual void recycle(const vellum::core::Ref<NumberEffectParams>& params, const std::string& text,
                       double squareHeight, const vellum::core::Ref<kite::math::KtPoint>& start,
                       bool center, bool delayed = false, double delay = DELAY_TIME);
  // The font-building half of setup.
  virtual void _setup1(const vellum::core::Ref<NumberEffectParams>& params, const std::string& text,
                       const vellum::core::Ref<kite::math::KtPoint>& start, bool center,
                       bool delayed, double squareHeight, double delay = DELAY_TIME);
  // A null record raises the null-object error: the caller must have one.
  virtual void setup(const vellum::core::Ref<NumberEffectParams>& params, const std::string& text,
                     double squareHeight, const vellum::core::Ref<kite::math::KtPoint>& start,
                     bool center, bool delayed = false, double delay = DELAY_TIME);
  // Waits the requested delay from 0.
  virtual void doDelay();
  virtual void startBounce(const vellum::core::Ref<kite::math::KtPoint>& start,
                           const std::string& text);
  virtual void endEffect();

  void destroy() override;
  void update(double elapsed) override;
  // a-z upper-cased; every other character as it is.
  std::string set_text(const std::string& value) override;
  // Redraws the text bitmap, keeping the lines.
  int32_t set_letterSpacing(int32_t value) override;

  // The glyph set of a record's "chars": "num" (any case) gives NUM_CHARS, anything else
  // ALL_CHARS.
  static const std::string& glyphSet(const std::string& chars);
  // (letter, line) spacing of a high-resolution record at the final scale s.
  static std::pair<double, double> spacing(const std::string& chars, const std::string& text,
                                           int32_t chopWide, double s);
};

}  // namespace com::corvanta::vexil
