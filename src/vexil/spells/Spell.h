#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/data/OmniData.h"
#include "vexil/util/IDestroyable.h"

namespace kite::math {
class KtPoint;
}

namespace com::corvanta::vexil {

class CreatureAttackFlavor;
class SpellAction;
class StructStringNumPair;

// A spell the hero can cast: kind, psi cost, cooldown, the magnitudes x, y and z with the
// level, the description built from a localised template, the flavours it brings, its actions
// and its visual effect (a record of named fields, null for none). The cost and its text are
// kept in step: a cost text naming a magnitude becomes that magnitude's number once read.
class Spell : public vellum::core::Object, public IDestroyable {
 public:
  template <typename T>
  using List = std::shared_ptr<std::vector<vellum::core::Ref<T>>>;
  using Numbers = std::shared_ptr<std::vector<double>>;
  using PointRef = vellum::core::Ref<kite::math::KtPoint>;

  static constexpr std::string_view ILLEGAL = "illegal";
  static constexpr std::string_view LIGHTNING = "lightning";
  static constexpr std::string_view DOUBLE_LIGHTNING = "double_lightning";
  static constexpr std::string_view FRENZY = "frenzy";
  static constexpr std::string_view PUSHBACK = "pushback";
  static constexpr std::string_view HEALING = "healing";
  static constexpr std::string_view BLIZZARD = "blizzard";
  static constexpr std::string_view CRYSTAL = "crystal";
  static constexpr std::string_view CHAIN_LIGHTNING = "chain_lightning";
  static constexpr std::string_view DRAGON_FIRE = "dragon_fire";
  // A next magnitude of this value counts as not given.
  static constexpr double NOT_GIVEN = -9999;

  // The spell takes over the members of `actions`.
  void init(const std::string& type, const std::string& id, int32_t number,
            const std::string& costText, const std::string& text, double x, double y, double z,
            int32_t magnitude, const std::string& sound, const vellum::core::Dynamic& effect,
            const PointRef& offset, bool unique, const List<SpellAction>& actions,
            bool placeAnywhere = true);

  std::string type;
  int32_t magnitude = 0;
  double cost = 0;
  std::string text;
  std::string str_id;
  int32_t num_id = 0;
  std::string name;
  std::string _text_orig;
  std::string cost_str;
  double _x = 0;
  double _y = 0;
  double _z = 0;
  // Owned, like list_flavors and spellActions: destroyed with the spell.
  List<StructStringNumPair> effects;
  double COOLDOWN_TIME = 0;
  double level = 0;
  std::string sound;
  double max_level = 0;
  double radius = 1.25;
  int32_t W = 32;
  int32_t H = 32;
  bool isCopy = false;
  List<CreatureAttackFlavor> list_flavors;
  std::string _text_flag_raw;
  // Not destroyed with the spell.
  vellum::core::Dynamic spellEffect;
  List<SpellAction> spellActions;
  PointRef offset;
  bool unique = false;
  bool placeAnywhere = false;

  virtual void setCooldown(double value);
  // Replaces list_flavors with copies of the given flavours.
  virtual void setFlavors(const List<CreatureAttackFlavor>& flavors);
  void destroy() override;
  virtual void set_cooldown(double value);
  // The description for these magnitudes (compared with the next ones when all three are
  // given); `text` is left alone.
  virtual std::string getText(double x, double y, double z, double nextX = NOT_GIVEN,
                              double nextY = NOT_GIVEN, double nextZ = NOT_GIVEN);
  virtual Numbers get_vars();
  // Pads the list (in place) to three numbers, takes them as x, y and z and rebuilds `text`.
  virtual Numbers set_vars(Numbers vars);
  // A new spell of the same data, level, radius, cooldown, flavours, effects, visual effect
  // and actions, each copied; its offset is a new point.
  virtual vellum::core::Ref<Spell> copy();
  virtual vellum::core::Dynamic copySpellEffect(const vellum::core::Dynamic& effect);
  virtual double set_cost(double value);
  virtual std::string set_cost_str(const std::string& value);
  // Looks the template up in the locale (when there is one) and fills in the values. Needs the
  // hub (OmniData::OMNI).
  virtual std::string updateText(double x, double y, double z, double nextX = NOT_GIVEN,
                                 double nextY = NOT_GIVEN, double nextZ = NOT_GIVEN);

  // The visual effect of a spell element: a record for the types "zap" and "global" (as
  // written) with an "effect" child, null otherwise. A zap effect without "style", or a colour
  // that does not parse, raises an error naming the spell and the element.
  static vellum::core::Dynamic effectFromXML(const vellum::xml::XmlElement& spell);
};

}  // namespace com::corvanta::vexil
