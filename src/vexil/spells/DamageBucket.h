#pragma once

#include <memory>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class CreatureAttackFlavor;
class CreatureSprite;

// An amount of damage with its flavours and where it came from.
class DamageBucket : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(DamageBucket)
 public:
  using Flavors = std::vector<vellum::core::Ref<CreatureAttackFlavor>>;

  // The flavours are copied.
  void init(double damage = 0, const std::shared_ptr<Flavors>& flavors = nullptr,
            bool showSmack = true, const vellum::core::Ref<CreatureSprite>& source = nullptr);

  double damage = 0;
  std::shared_ptr<Flavors> flavors;
  bool showSmack = true;
  double timestamp = 0;
  // Not owned.
  vellum::core::WeakRef<CreatureSprite> ptr_source;

  void destroy() override;
};

}  // namespace com::corvanta::vexil
