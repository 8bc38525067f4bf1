#pragma once

#include "vellum/core/Object.h"

namespace kite {
class KtObject;
}

namespace kite::util {

// The path follower that steers a positioned object along its nodes.
class KtPath : public vellum::core::Object {
 public:
  // The path is running and is to be advanced.
  bool active = false;
  // The object the path steers; held weakly, since the object holds the path.
  vellum::core::WeakRef<kite::KtObject> object;

  // Advances the path by one step of `elapsed` seconds.
  virtual void update(double elapsed);
};

}  // namespace kite::util
