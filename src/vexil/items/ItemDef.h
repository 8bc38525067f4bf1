#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/enums/ItemClass.h"

namespace com::corvanta::vexil {

// The definition of one item kind: its class, its type and the stats every item of the kind
// raises by its power.
class ItemDef : public vellum::core::Object {
 public:
  using Stats = std::vector<std::string>;

  // The list is kept, not copied.
  void init(enums::ItemClass itemClass = enums::ItemClass::Empty, const std::string& type = "",
            const std::shared_ptr<Stats>& stats = nullptr);

  enums::ItemClass itemClass = enums::ItemClass::Empty;
  // As written in the data; the name lower-cases it.
  std::string type;
  std::shared_ptr<Stats> stats;

  // The kind key with the type lower-cased: "weapon_sword".
  virtual std::string get_name();
  // The stat that stands for the kind; "unknown" without stats.
  virtual std::string getPrimaryStat();
  // Each stat followed by ",": "attack,range,".
  virtual std::string statString();
  // "ItemDef{name:weapon_sword,stats:attack,range,}"
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
