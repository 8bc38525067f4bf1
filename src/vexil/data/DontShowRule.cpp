/*
 * Stores a hiding rule's item class, item type and two levels as given, without checking them.
 */
#include "vexil/data/DontShowRule.h"

namespace com::corvanta::vexil {

void DontShowRule::init(const std::string& itemClass_, const std::string& itemType_,
                        int32_t dontShow_, int32_t ifHave_) {
  itemClass = itemClass_;
  itemType = itemType_;
  dontShow = dontShow_;
  ifHave = ifHave_;
}

}  // namespace com::corvanta::vexil
