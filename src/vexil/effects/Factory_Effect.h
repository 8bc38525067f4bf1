#pragma once

// Ownership: the factory owns its three groups (destroyed by cleanup and clean, made anew
// empty); it does not own the data hub. Pooling: an effect is handed out again when a member
// of its group is not alive and has the same name; a destroyed one found so is taken out of
// the group instead. Number effects are made anew every time.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySprite.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Callable.h"
#include "vexil/creatures/Factory_Basic.h"

namespace com::corvanta::vexil {

class Effect;
class EffectParams;
class NumberEffect;
class NumberEffectParams;
class OmniData;
class TargetEffect;
class TargetEffectParams;

// The battle factory of visual effects: one-shot effects and target effects by effect name,
// pooled by name and scaled for the art style; floating numbers, made anew every time; and
// the lookups of effect records, effect graphics and number records in the data hub.
class Factory_Effect : public Factory_Basic {
  VELLUM_CLASS(Factory_Effect)
 public:
  using Group = kite::group::KtTypedGroup<kite::editors::EntitySprite>;
  using Create = vellum::core::Callable<vellum::core::Ref<kite::editors::EntitySprite>(
      const vellum::core::Ref<EffectParams>&, const vellum::core::Ref<kite::editors::EntityGraphics>&)>;
  using NumberEnd = vellum::core::Callable<void(const vellum::core::Ref<NumberEffect>&)>;

  // The hub is not owned: it owns the factory.
  void init(OmniData* omni = nullptr);
  using Factory_Basic::init;

  OmniData* ptr_omni = nullptr;
  vellum::core::Ref<Group> _group;
  vellum::core::Ref<Group> _target_group;
  // Made and released with the other two; nothing goes into it.
  vellum::core::Ref<Group> _groupNumber;
  // The kinds and art styles already said to have no number record.
  std::set<std::pair<int32_t, bool>> _missingNumbersSaid;
  // The first-column palette of each skin's sheet as read at its first use in the battle (each
  // reading decodes the sheet), checked against the skin's image and folder at every use.
  struct KeptPalette {
    std::weak_ptr<kite::editors::EntitySkin> skin;
    std::string path, image, remote;
    std::vector<uint32_t> colors;
  };
  std::map<const kite::editors::EntitySkin*, KeptPalette> _palettes;
  // The palette of the definition's current skin, read once.
  const std::vector<uint32_t>& keptPalette(kite::editors::EntityGraphics& graphics,
                                           const vellum::core::Ref<kite::editors::EntitySkin>& skin);

  // How many times finer a skin draws its art than the original skin, each at its own scale, by
  // the rows their sheets' frames ink (else by their frames' heights): the HD frame drawn at the
  // original's factor over it shows its art at the twin's size. 1 when either is missing. Kept
  // by the two sheets' names until the pools are renewed.
  double finenessOf(const vellum::core::Ref<kite::editors::EntitySkin>& original,
                    const vellum::core::Ref<kite::editors::EntitySkin>& fine);
  std::map<std::pair<std::string, std::string>, double> _fineness;

  // How many times finer a floating number's HD glyph sheet draws its figures than its
  // original twin's, by the rows their digits' tiles ink (an HD sheet may hold its letters in a
  // roomier tile: 14 of 28 rows against 7 of 12), else by the tiles' heights. Kept as
  // finenessOf keeps its own.
  double numberFineness(const vellum::core::Ref<NumberEffectParams>& original,
                        const vellum::core::Ref<NumberEffectParams>& fine);

  // Destroys the pools; with recreate, makes them anew and empty.
  virtual void cleanup(bool recreate = true);
  void clean() override;
  void clearPointers() override;
  void destroy() override;

  // The effect at the battle's creature scale times `scale`.
  virtual vellum::core::Ref<Effect> getForBattle(const std::string& name, double squareHeight,
                                                 double scale = 1);
  // `size` of 1 or more asks for that height in pixels; `whole`, in the original art style,
  // for a whole scale.
  virtual vellum::core::Ref<Effect> get(const std::string& name, double scale, double size = -1,
                                        bool whole = true);
  // Scales the shared graphics for the art style, revives a dead sprite of the name (dropping
  // destroyed ones) or makes one, and starts "default" (else the animation named like it).
  virtual vellum::core::Ref<kite::editors::EntitySprite> getSub(
      const vellum::core::Ref<EffectParams>& params, double scale, const vellum::core::Ref<Group>& group,
      const Create& create, double size = -1, bool whole = true);
  virtual vellum::core::Ref<kite::editors::EntitySprite> getFirstDeadOfName(
      const std::string& name, const Group::Members& members);
  // None (the kind and art style logged once) when the data holds no record for them.
  virtual vellum::core::Ref<NumberEffect> getNumberEffect(int32_t type, const std::string& text,
                                                          double squareHeight,
                                                          const vellum::core::Ref<kite::math::KtPoint>& point,
                                                          bool flag, const NumberEnd& onKill);
  virtual vellum::core::Ref<TargetEffect> getTargetEffect(
      const std::string& name, double squareHeight, const vellum::core::Ref<kite::math::KtPoint>& target,
      const vellum::core::Ref<kite::math::KtPoint>& loc, double speed,
      std::optional<double> delay = std::nullopt, bool startVisible = true);
  virtual vellum::core::Ref<TargetEffectParams> getTargetParams(const std::string& name);
  // The hub's records themselves; none when no record has the name.
  virtual vellum::core::Ref<kite::editors::EntityGraphics> getEffectGraphics(const std::string& name);
  virtual vellum::core::Ref<EffectParams> getEffectParams(const std::string& name);
  virtual vellum::core::Ref<NumberEffectParams> getNumberEffectParams(int32_t type, bool hd);
};

}  // namespace com::corvanta::vexil
