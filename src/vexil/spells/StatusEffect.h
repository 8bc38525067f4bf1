#pragma once

#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// One status a creature carries: its flavour name, its length in seconds (-1 for ever), the
// time it has run and two amounts whose meaning depends on the status.
class StatusEffect : public vellum::core::Object {
  VELLUM_CLASS(StatusEffect)
 public:
  void init(double time = 0, double amount = 0, std::string type = std::string(),
            double curr_time = 0, double amount2 = 0);

  std::string type;
  double time = 0;
  double curr_time = 0;
  double amount = 0;
  double amount2 = 0;

  // The locale's "$FLAV_<TYPE>", or the type itself when the locale has no such text.
  virtual std::string get_name();
  virtual vellum::core::Ref<StatusEffect> copy();
  // "StatusEffect(chill,0.5,3,1.25)"; amount2 is not shown.
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
