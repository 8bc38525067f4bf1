#pragma once

#include <map>
#include <string>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class State_Cutscene;

// One command of a cutscene script: its element name and every attribute as text.
class Command : public vellum::core::Object {
  VELLUM_CLASS(Command)
 public:
  using Properties = std::map<std::string, std::string>;

  void init(const std::string& name, const Properties& properties = {});

  // One attribute under the type "string", "int", "float" or "bool"; null when it is absent
  // or empty, or for another type. The number and flag types first resolve the conditional
  // form "if_<condition>_<yes>_<no>"; every type then resolves the aspect form
  // "<16x9|4x3>?<yes>[:<no>]" by the cutscene's wide-screen flag (standard without one).
  vellum::core::Dynamic get(const std::string& name, const std::string& type = "string",
                            const State_Cutscene* cutscene = nullptr) const;
  // "Command[" then "name:value " for each property, then "]".
  std::string toString() override;

  std::string name;
  Properties properties;
};

}  // namespace com::corvanta::vexil
