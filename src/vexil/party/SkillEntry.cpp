/*
 * Stores one skill's type, id and level, moving the two texts in, and formats all three through
 * Conventions::print for a readable one-line text.
 */
#include "vexil/party/SkillEntry.h"

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

void SkillEntry::init(std::optional<std::string> type_, std::optional<std::string> id_,
                      int32_t level_) {
  type = std::move(type_);
  id = std::move(id_);
  level = level_;
}

std::string SkillEntry::toString() {
  return "{type:" + Conventions::print(type) + ", id:" + Conventions::print(id) +
         ", level:" + Conventions::print(level) + "}";
}

}  // namespace com::corvanta::vexil
