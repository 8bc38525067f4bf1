#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace kite {
class KtSprite;
}

namespace kite::animation {

// The animation player of one sprite. This form keeps the frame index (every frame change of
// the sprite through it) and the pre-rotated mode of a sprite whose graphic holds baked
// rotations; named animations come with the full player.
class KtAnimationController : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtAnimationController)

 public:
  // Named animations; the sprite detaches and reattaches the table around a change of frames.
  using AnimationTable = std::map<std::string, std::shared_ptr<kite::util::IKtDestroyable>>;

  // The sprite owns the controller; the controller only points back at it.
  void init(KtSprite* sprite);

  // Without a current animation, hands the sprite's angle to the pre-rotated animation.
  virtual void update(double elapsed);
  virtual KtAnimationController& copyFrom(const vellum::core::Ref<KtAnimationController>& other);
  virtual void createPrerotated();
  virtual void destroyAnimations();
  void destroy() override;
  // With frames, reduces the index modulo the frame count and shows that frame; a sprite
  // without frames keeps the stored index (there is nothing to reduce by).
  virtual int32_t set_frameIndex(int32_t value);
  bool hasPrerotated() const { return _prerotated.has_value(); }

  int32_t frameIndex = -1;
  std::shared_ptr<AnimationTable> _animations;

 private:
  struct Prerotated {
    double baked = 0;
    int32_t rotations = 0;
    int32_t curIndex = 0;
    double angle = 0;
  };
  void setPrerotatedAngle(double value);

  KtSprite* _sprite = nullptr;
  std::optional<Prerotated> _prerotated;
};

}  // namespace kite::animation
