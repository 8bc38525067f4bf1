#pragma once

#include <cstdint>

namespace com::corvanta::vexil {

// The screen that holds the save slots: each slot's buttons report to it with the slot number.
class ISaveSlotOwner {
 public:
  virtual ~ISaveSlotOwner() = default;

  virtual void onPress(int32_t slot) = 0;
  virtual void onExport(int32_t slot) = 0;
  virtual void onImport(int32_t slot) = 0;
  virtual void onPressDel(int32_t slot) = 0;
};

}  // namespace com::corvanta::vexil
