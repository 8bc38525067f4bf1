#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace kite::animation {

class KtAnimationController;

// What every animation of a sprite shares: the controller it belongs to, its name and the
// index (in the sprite's frame collection) of the frame it shows. An animation never touches
// the sprite: a new index goes to the controller, which shows the frame and fires the
// per-frame callback.
class KtBaseAnimation : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtBaseAnimation)

 public:
  // The controller owns its animations; they only point back at it.
  void init(KtAnimationController* parent, const std::string& name);

  // Stores the index and, while this is the controller's current animation, shows it.
  virtual int32_t set_curIndex(int32_t value);
  // Clears the parent and the name.
  void destroy() override;
  virtual void update(double elapsed);
  // None here; the playable kinds give a fresh copy for another controller.
  virtual vellum::core::Ref<KtBaseAnimation> clone(KtAnimationController* newParent);

  // Not owned; none after destroy.
  KtAnimationController* parent = nullptr;
  std::optional<std::string> name;
  int32_t curIndex = 0;

 protected:
  // A frame change may run game code (the controller's callbacks), which may destroy the
  // sprite and with it this animation: callers then hold on to the object until they return.
  bool mayCallOut() const;
};

}  // namespace kite::animation
