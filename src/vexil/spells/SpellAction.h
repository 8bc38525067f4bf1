#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/util/ArrayStringPair.h"
#include "vexil/util/DynamicHelper.h"
#include "vexil/spells/SpellVerb.h"

namespace com::corvanta::vexil {

class CreatureAttackFlavor;
class Spell;

// One action of a spell: a verb, the kind of target it aims at and the data's (key, text) pairs
// in the order the data gives them. A number value may name one of the spell's magnitudes
// ("x", "y", "z" or "level"), read from the spell being cast.
class SpellAction : public vellum::core::Object, public kite::util::IKtDestroyable {
 public:
  using Ref = vellum::core::Ref<SpellAction>;
  using List = std::shared_ptr<std::vector<Ref>>;
  using Flavors = std::shared_ptr<std::vector<vellum::core::Ref<CreatureAttackFlavor>>>;

  // Absent until a reader sets it (the empty text when the data has none).
  std::optional<std::string> targetType;
  SpellVerb verb = SpellVerb::Unknown;
  // No pair list (`elements` null) until a reader makes one, and again after destroy.
  ArrayStringPair values;
  bool exclusive = false;

  // Drops the value list.
  void destroy() override;
  // Shares no pair list with this one.
  virtual Ref copy();
  // The spell's flavours followed by this action's own; a "max_flavor_targets" of "name:N"
  // keeps the flavours of that name from the targets at position N and later.
  virtual Flavors getFlavorList(const Spell& spell, int32_t targetPosition = 0);
  // The flavour the action gives, grown with the spell's level; null with the verb check on
  // for a verb that neither gives nor removes a status.
  virtual vellum::core::Ref<CreatureAttackFlavor> getFlavor(const Spell& spell,
                                                            bool verbCheck = true);
  virtual double getValueF(const std::string& key, const Spell* spell, double defaultValue = 0);
  virtual int32_t getValueI(const std::string& key, const Spell* spell, int32_t defaultValue = 0);
  virtual std::string getValueStr(const std::string& key, const std::string& defaultValue = "");
  virtual bool getValueBool(const std::string& key, bool defaultValue = false);
  // Replaces the text of every pair of the key; adds none.
  virtual void setValue(const std::string& key, const std::string& text);
  // The empty text without a pair list, whatever the default.
  virtual std::string getValue(const std::string& key, const std::string& defaultValue = "");
  // The spell's magnitude that the key's text names; the default otherwise.
  virtual double getXYZ(const std::string& key, const Spell* spell, double defaultValue = 0);

  // One action per "action" child, in document order.
  static List arrayFromXML(const vellum::xml::XmlElement& spell);
  static Ref fromXML(const vellum::xml::XmlElement& element);
  static Ref fromJSON(const DynamicHelper::Json& object);
  // Any letter case; spaces, "-" and "_" ignored; Unknown for anything else.
  static SpellVerb strToVerb(const std::optional<std::string>& text);

  // The four texts that name a magnitude of the spell.
  static bool isMagnitudeName(const std::string& text);

 private:
  // Sets up the parts the two readers share, then the "targets" rule.
  static Ref read(const std::optional<std::string>& targetType,
                  const std::optional<std::string>& verb, bool exclusive,
                  const std::vector<std::pair<std::string, std::optional<std::string>>>& pairs,
                  const std::string& targets);
  const std::optional<std::string>* find(const std::string& key) const;
};

}  // namespace com::corvanta::vexil
