#pragma once

#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/util/IDestroyable.h"

namespace com::corvanta::vexil {

// One action of a tutorial: a name the screen that shows the bucket interprets, and its
// parameters (the readers always give five, "p1" to "p5").
class TutorialAction : public vellum::core::Object, public IDestroyable {
  VELLUM_CLASS(TutorialAction)
 public:
  void init(std::string id = std::string(), std::vector<std::string> params = {});

  std::string id;
  std::vector<std::string> params;

  void destroy() override;
  // A new action with the same id and its own copy of the parameters.
  virtual vellum::core::Ref<TutorialAction> copy();

  // Whether the action is a rule of the battle (psi given, an enemy sent, an ally summoned or
  // casting, a defender's value set) rather than a help to the pages: a rule runs on every
  // try, whether the pages are shown or not.
  static bool isRule(const std::string& id);
};

}  // namespace com::corvanta::vexil
