#pragma once

#include <cstdint>
#include <memory>

#include "kite/text/KtText.h"
#include "vellum/core/Callable.h"
#include "vexil/creatures/FieldInteractive.h"
#include "vexil/creatures/VEXILEntitySprite.h"

namespace kite::addons::ui {
class FontDef;
}

namespace com::corvanta::vexil {

class InteractiveData;
class InteractiveSprite;
class Spell;

// What an interactive sprite is built from.
struct InteractiveSpriteParams {
  vellum::core::Ref<InteractiveData> data;
  vellum::core::Callable<void(const vellum::core::Ref<InteractiveSprite>&)> triggerCallback;
  // Seconds on a bomb's clock.
  double time = 0;
  vellum::core::Ref<kite::addons::ui::FontDef> fontStyle;
  vellum::core::Ref<Spell> spell;
};

// An interactive object placed on a battlefield square, with its own copy of its record. A
// "bomb" counts its seconds down in a small text centred on it, shakes harder and glows red,
// then white, as its time runs out, and calls its trigger callback when the time is up.
class InteractiveSprite : public VEXILEntitySprite {
  VELLUM_CLASS(InteractiveSprite)
 public:
  using TriggerCallback = vellum::core::Callable<void(const vellum::core::Ref<InteractiveSprite>&)>;

  void init(const InteractiveSpriteParams& params = {});

  // The battlefield's record of the placed object; the battlefield holds it.
  std::weak_ptr<FieldInteractive> entry;
  vellum::core::Ref<InteractiveData> data;
  vellum::core::Ref<Spell> spell;
  double time = 0;
  TriggerCallback triggerCallback;
  int32_t remainingTriggers = 1;
  vellum::core::Ref<kite::text::KtText> text;
  int32_t timei = 0;
  double maxTime = 0;
  double shake = 0;
  double shakeX = 0;
  double shakeY = 0;
  double trueX = 0;
  double trueY = 0;
  double bombIntensity = 0;

  virtual void updateBomb(double elapsed);
  // Once per remaining trigger, when there is a callback.
  virtual void trigger();
  // Shows the rounded time when it changes; hides the text at 0.
  virtual double set_time(double value);
  // Arms the bomb: its countdown text and clock.
  virtual void somebodySetUsUpTheBomb(double time,
                                      const vellum::core::Ref<kite::addons::ui::FontDef>& fontStyle);
  // The shake and tint of the band the value falls in.
  virtual double set_bombIntensity(double value);
  virtual void setScale(double value);
  // The shake: two draws of KtG::random, x then y.
  virtual void updateSpecial(double elapsed);

  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  double set_x(double value) override;
  double set_y(double value) override;
};

}  // namespace com::corvanta::vexil
