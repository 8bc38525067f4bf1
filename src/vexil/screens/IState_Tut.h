#pragma once

namespace com::corvanta::vexil {

// What the tutorial popup tells the screen that opened it: that it has closed, and where it
// sent a click through to the screen below.
class IState_Tut {
 public:
  virtual ~IState_Tut() = default;
  virtual void onCloseTutorial() = 0;
  virtual void generateMouseClick(double x, double y) = 0;
};

}  // namespace com::corvanta::vexil
