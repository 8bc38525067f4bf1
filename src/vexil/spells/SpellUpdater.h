#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/KtSprite.h"
#include "kite/addons/transition/TransitionTiles.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// Drives one spell visual (a bolt for "zap", an overlay for "global") through a list of phase
// durations: shows and hides it and the battlefield's shared darkening, blends its opacity from
// one phase's alpha to the next, and sets `finished` the update after the last phase ended (or
// when a global overlay's tile transition has finished). A negative duration holds its phase
// until the visual is ended from outside. The visual is owned; the darkening is not.
class SpellUpdater : public vellum::core::Object, public kite::util::IKtDestroyable {
 public:
  using Times = std::vector<double>;

  // No times: one phase of no length. No alphas: 1 for every phase but the last, which gets 0
  // (a single phase gets [1]).
  void init(const std::string& name = "", const std::string& type = "",
            const vellum::core::Ref<kite::KtSprite>& obj = nullptr,
            const std::optional<Times>& times = std::nullopt,
            const std::optional<Times>& alphas = std::nullopt);

  std::string name;
  std::string type;
  vellum::core::Ref<kite::KtSprite> obj;
  vellum::core::Ref<kite::KtSprite> dark;
  Times times{0};
  Times alphas{1};
  vellum::core::Ref<kite::addons::transition::TransitionTiles> tiles;
  double timer = 0;
  int32_t phase = 0;
  bool finished = false;

  void destroy() override;
  virtual void update(double elapsed);
  virtual void updateZap(double elapsed);
  virtual void updateGlobal(double elapsed);

 protected:
  // How far the phase has run: 1 for a phase of no length.
  double fraction(size_t phaseIndex) const;
};

}  // namespace com::corvanta::vexil
