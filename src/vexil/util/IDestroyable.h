#pragma once

namespace com::corvanta::vexil {

// The game's objects that release what they hold. destroy() drops references and never
// frees the object itself.
class IDestroyable {
 public:
  virtual ~IDestroyable() = default;
  virtual void destroy() = 0;
};

}  // namespace com::corvanta::vexil
