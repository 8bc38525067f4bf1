#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/math/KtPoint.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"
#include "vexil/data/HintData.h"

namespace kite {
class KtState;
}  // namespace kite

namespace com::corvanta::vexil {

class Effect;
class IVEXILState;

// The map hints of one screen or dialog: a check picks the map index's hints for a situation
// and, when the party carries the SECRET rule, shows them one at a time, newest first, each as
// a one-shot "twinkle" effect with its sound. The bucket alone owns the effects it shows: it
// takes each off the display and hands it back to the effect pool once, when it finishes or
// when the bucket goes.
class HintBucket : public vellum::core::Object {
 public:
  using Hints = std::vector<vellum::core::Ref<HintData>>;
  using Effects = std::vector<vellum::core::Ref<Effect>>;
  using HintLoc = vellum::core::Callable<vellum::core::Ref<kite::math::KtPoint>(double, double)>;
  using Add = vellum::core::Callable<void(const vellum::core::Ref<Effect>&)>;

  // The owner is not held: it owns the bucket and destroys it first.
  void init(IVEXILState* owner);

  IVEXILState* state = nullptr;
  // Still to show, the last one first; none when idle.
  std::shared_ptr<Hints> hint_list;
  // Shown and not yet taken back; none when empty.
  std::shared_ptr<Effects> hint_effects;
  HintLoc getHintLoc;
  Add add;

  virtual void destroy();
  // A new check replaces the hints still pending; an effect already showing carries on.
  virtual void checkHint(const std::string& kind, const std::string& value,
                         const std::string& param = "*");
  // The map index's hints of the kind whose value and parameter patterns ("" and "*" match
  // anything) take these, in index order.
  virtual Hints getHints(const std::string& kind, const std::string& value,
                         const std::string& param = "*");
  // `finished` is the effect that ended; without one, the newest effect is taken back.
  virtual void killHint(const std::string& id, const vellum::core::Ref<Effect>& finished = nullptr);
  // A position given for a 600-pixel-high game, on this game's screen.
  virtual vellum::core::Ref<kite::math::KtPoint> _getHintLoc(double x, double y);
  // Shows the last pending hint; one whose effect cannot twinkle is skipped with a trace line.
  virtual void showHint();
  // Pinned to the screen, into the innermost open dialog when the owner is one, else into
  // the owner screen.
  virtual void _add(const vellum::core::Ref<Effect>& effect);

 private:
  // Where each shown effect was put, so that it is taken off that state alone, and the name
  // the pool knows it by (it shows under the hint's id).
  struct Placed {
    Effect* effect;
    std::weak_ptr<kite::KtState> holder;
    std::optional<std::string> poolName;
  };
  std::vector<Placed> _placed;
  // Off the display, its callback dropped, dead for the pool to hand out again.
  void giveBack(const vellum::core::Ref<Effect>& effect);
};

}  // namespace com::corvanta::vexil
