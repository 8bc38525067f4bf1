#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/SpecialAbility.h"

namespace com::corvanta::vexil {

class IFlavorTarget;

// Puts fixed flavours on every enemy ("enemy") or defender ("defender") it does not exempt.
// "ignore" lists exemption words separated by ",": "mcguffin" (the protected hero),
// "stationary" and "boss", compared in lower case, untrimmed.
class SpecialAllFlavor : public SpecialAbility {
 public:
  using Flavors = std::vector<vellum::core::Ref<CreatureAttackFlavor>>;

  void init();

  // Each absent when its key holds no array; ranges at their low end.
  std::shared_ptr<Flavors> enemy;
  std::shared_ptr<Flavors> defender;
  std::vector<std::string> ignore;

  // Empties the flavour lists; the flavours themselves are left alone.
  void destroy() override;
  // Every flavour of the creature's side, in order, with a damage of 0.
  virtual void apply(IFlavorTarget* creature);
  virtual bool checkIgnore(IFlavorTarget* creature);

  static vellum::core::Ref<SpecialAllFlavor> fromJSON(const Json& object);

  // The exemption test both flavour rules share.
  static bool ignores(const std::vector<std::string>& words, IFlavorTarget* creature);
  // The words of "ignore": none for an absent or empty text.
  static std::vector<std::string> readIgnore(const Json& object);
};

}  // namespace com::corvanta::vexil
