#pragma once

#include <string>
#include <vector>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// Which journal entries the player has unlocked and read. Its least form: an empty record; the
// entries and the save's journal section come with the journal.
class JournalProgress : public vellum::core::Object {
  VELLUM_CLASS(JournalProgress)
 public:
  void init() {}

  std::vector<std::string> list_unlocked;
  std::vector<std::string> list_read;
};

}  // namespace com::corvanta::vexil
