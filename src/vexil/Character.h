#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/util/KtColor.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class Item;

// One member of the party: a class, a level, stats, skills and worn items. Filled in by the
// party model; the data classes that reach it early see only the members they call.
class Character : public vellum::core::Object {
  VELLUM_CLASS(Character)
 public:
  // What names the character and its art: class id, handle and own colours (none: the class's).
  std::string charClass;
  std::string handle;
  std::shared_ptr<std::vector<kite::util::KtColor>> colors;
  // Level and story-hero flag, read by the game formulas.
  int32_t level = 0;
  bool isHero = false;
  virtual int32_t get_level() const { return level; }
  virtual bool get_isHero() const { return isHero; }
  // The display name and the worn items in slot order (null until the first is worn).
  std::string _name;
  std::shared_ptr<std::vector<vellum::core::Ref<Item>>> items;
  virtual std::string get_name() { return _name; }
  virtual std::string set_name(const std::string& name) { return _name = name; }
};

}  // namespace com::corvanta::vexil
