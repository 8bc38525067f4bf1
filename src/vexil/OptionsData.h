#pragma once

#include <string>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// An option tree: nested maps reached by dotted keys ("video.graphics.sprites"). Reading and
// writing the option files comes with the options screens; a key that leads nowhere, and an
// empty tree, answer null, "", false and 0.
class OptionsData : public vellum::core::Object {
  VELLUM_CLASS(OptionsData)
 public:
  void init(vellum::core::Dynamic tree = vellum::core::Dynamic());

  virtual vellum::core::Dynamic get(const std::string& key);
  virtual std::string getString(const std::string& key);
  // True for true, a non-zero number, or the text "true" or "1" in any case.
  virtual bool getBool(const std::string& key);
  // A number, or a text read as a number; 0 for anything else.
  virtual double getFloat(const std::string& key);

  vellum::core::Dynamic tree;
};

}  // namespace com::corvanta::vexil
