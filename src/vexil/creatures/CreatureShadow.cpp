#include "vexil/creatures/CreatureShadow.h"

#include "kite/animation/KtAnimationController.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

void CreatureShadow::init(double squareHeight) {
  biggestFrame = 6;
  setup(squareHeight);
}

void CreatureShadow::setup(double squareHeight) {
  if (shadow) kill();
  const auto& hub = OmniData::OMNI;
  const bool hd = hub && hub->isSpriteModeHD();
  const double art = hub && hub->GRAPHICS ? hub->GRAPHICS->getHeight("square_hd") : 0;
  // The original style's shadow takes its creature's whole step.
  double scale = !hd ? SquareScale::getSquareScale(squareHeight) : art > 0 ? squareHeight / art : 1;
  if (hd && hub->GRAPHICS) scale *= hub->GRAPHICS->getValue("hd_effect_scale");
  shadow = hub->factory_effect->get("shadow", scale);
  // The frame is picked by size, never played.
  if (shadow->animation) shadow->animation->stop();
  shadow->set_visible(true);
}

void CreatureShadow::kill() {
  if (shadow) shadow->kill();
  shadow = nullptr;
}

void CreatureShadow::destroy() {
  if (shadow) shadow->destroy();
  shadow = nullptr;
}

double CreatureShadow::set_creatureSize(double size) {
  creatureSize = size;
  for (size_t i = 0; i < frameSizes.size(); ++i)
    if (frameSizes[i] >= size) {
      biggestFrame = static_cast<int32_t>(i);
      break;
    }
  return creatureSize;
}

void CreatureShadow::updateShadow(double height) {
  int32_t frame = 0;
  if (height <= 2.5) {
    const double lift = height / 2.5;
    frame = Conventions::toInt(biggestFrame - lift * lift * biggestFrame);
  }
  if (shadow->animation) shadow->animation->set_frameIndex(frame);
  shadow->set_visible(true);
}

}  // namespace com::corvanta::vexil
