#include "vexil/creatures/CreatureShadow.h"

#include "kite/animation/KtAnimationController.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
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
  // Both styles draw the shadow as the original art at the creature's whole step: the HD
  // frames, finer, are sized to the original frame's height there.
  const double step = SquareScale::originalSquareScale(squareHeight);
  double size = -1;
  if (auto graphics = hub->factory_effect->getEffectGraphics("shadow"))
    if (const auto* original = graphics->map_skins->find("original"); original && *original)
      size = step * (*original)->height;
  shadow = hub->factory_effect->get("shadow", step, size);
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
