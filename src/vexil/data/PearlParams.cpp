/*
 * Holds a pearl, a bonus and a difficulty as one record that typed code makes through init and
 * by-name callers make through the class table at the end. By-name values arrive as Dynamic;
 * fromArgs and the two setters pass the object ones through asRecord, so a value of the wrong kind
 * becomes null before it reaches a typed field.
 */
#include "vexil/data/PearlParams.h"

#include "vellum/core/Reflect.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/PearlData.h"

namespace com::corvanta::vexil {

void PearlParams::init(const vellum::core::Ref<PearlData>& pearl_,
                       const vellum::core::Ref<BonusData>& bonus_,
                       const std::string& difficulty_) {
  pearl = pearl_;
  bonus = bonus_;
  difficulty = difficulty_;
}

namespace {
// The kind is tested before asObject is called, so a number or a text gives null instead of being
// read as an object.
template <typename T>
vellum::core::Ref<T> asRecord(const vellum::core::Dynamic& value) {
  return value.kind() == vellum::core::Dynamic::Kind::Object ? vellum::core::cast<T>(value.asObject())
                                                            : nullptr;
}
}  // namespace

vellum::core::Ref<PearlParams> PearlParams::fromArgs(const vellum::core::DynamicArray& args) {
  // An index past the end reads as a default Dynamic, so a one-element list sets the pearl and
  // leaves the bonus null and the difficulty empty.
  auto at = [&](size_t i) { return i < args.size() ? args[i] : vellum::core::Dynamic(); };
  const vellum::core::Dynamic difficulty = at(2);
  return vellum::core::make<PearlParams>(asRecord<PearlData>(at(0)), asRecord<BonusData>(at(1)),
                                         difficulty.isString() ? difficulty.asString()
                                                               : std::string());
}

vellum::core::Dynamic PearlParams::get_pearl() { return vellum::core::Dynamic(pearl); }
vellum::core::Dynamic PearlParams::set_pearl(const vellum::core::Dynamic& value) {
  pearl = asRecord<PearlData>(value);
  // Hands back what was stored, not what was passed: after a refused value the caller sees null.
  return get_pearl();
}
vellum::core::Dynamic PearlParams::get_bonus() { return vellum::core::Dynamic(bonus); }
vellum::core::Dynamic PearlParams::set_bonus(const vellum::core::Dynamic& value) {
  bonus = asRecord<BonusData>(value);
  return get_bonus();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::PearlParams, "com.corvanta.vexil.PearlParams",
                    vellum::core::Object) {
  using P = com::corvanta::vexil::PearlParams;
  // The difficulty is bound straight to its member; the two references need accessors for the kind
  // check.
  c.field("difficulty", &P::difficulty)
      .accessor("pearl", &P::get_pearl, &P::set_pearl)
      .accessor("bonus", &P::get_bonus, &P::set_bonus)
      .constructor([](const vellum::core::DynamicArray& args) { return P::fromArgs(args); });
}
