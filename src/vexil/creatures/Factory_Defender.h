#pragma once

// Ownership: the battle owns the defender, projectile and overlay groups; the factory holds
// them (and the battlefield) from setPointers/setGroups until clearPointers. Pooling: get hands
// out again the first member of the defender group that is not alive and whose removal is not
// pending (one that fell in the running step waits for the step's end), and recycles it with the new record; projectiles likewise reuse the first dead member of the
// projectile group of the asked type, which the battle model adds to its groups when new.

#include "kite/addons/ui/KtUISprite.h"
#include "kite/editors/KtUIEntitySprite.h"

#include "vexil/creatures/Factory_Creature.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kite/KtBasic.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtVector.h"
#include "vellum/geom/Point.h"

namespace vellum::display {
class BitmapData;
}
namespace kite {
class KtSprite;
}
namespace kite::editors {
class EntityGraphics;
}

namespace com::corvanta::vexil {

class VEXILEntitySprite;
class Character;
class CharacterClass;
class CharacterSave;
class DefenderStats;
class DefenderSprite;
class ProjectileSprite;
class BattleField;
class ICreatureWorld;
class CreatureAttack;
class CreatureSprite;
class HeroEntry;
class Item;
}  // namespace com::corvanta::vexil

namespace com::corvanta::vexil {

class Character;

// A battle factory. Its parameters, graphics and bake protocol come with the battle; so far it
// only has its clean-up between battles.
class Factory_Defender : public Factory_Creature {
  VELLUM_CLASS(Factory_Defender)
 public:
  using Defenders = kite::group::KtTypedGroup<DefenderSprite>;
  using Projectiles = kite::group::KtTypedGroup<ProjectileSprite>;
  using Overlay = kite::group::KtTypedGroup<kite::KtBasic>;

  void init() {}

  // The running battle's links, between setPointers/setGroups and clearPointers.
  vellum::core::Ref<BattleField> ptr_battlefield;
  vellum::core::Ref<Defenders> ptr_group_defenders;
  vellum::core::Ref<Projectiles> ptr_group_projectiles;
  vellum::core::Ref<Overlay> ptr_group_overlay;

  // Releases what the factory holds for the last battle, the base's part first, then its
  // battle links.
  void clean() override;
  void clearPointers() override;
  virtual void setPointers(const vellum::core::Ref<IBattleHost>& state,
                           const vellum::core::Ref<BattleField>& battlefield);
  virtual void setGroups(const vellum::core::Ref<Defenders>& defenders,
                         const vellum::core::Ref<Projectiles>& projectiles,
                         const vellum::core::Ref<Overlay>& overlay);
  // The defender standing for the hero at the map location `loc` (squares) on squares of
  // `squareSize` pixels: its battle art at the square's draw scale, the hero's stats with skill,
  // equipment and item-special bonuses, the class's attacks; the type "ally", "mcguffin" /
  // "alt_mcguffin" or "minion" marks the record. A dead defender of the battle's group is
  // revived; otherwise a new one joins the group. Raises without a hero or outside a battle.
  virtual vellum::core::Ref<DefenderSprite> get(
      const vellum::core::Ref<Character>& hero, const vellum::geom::Point& loc, double squareSize,
      const std::string& type = std::string(),
      const vellum::core::Ref<ICreatureWorld>& model = nullptr);
  // The attacks of the hero's class (of the class's copy); raises for an unknown class.
  virtual std::shared_ptr<std::vector<vellum::core::Ref<CreatureAttack>>> getCharacterAttacks(
      const vellum::core::Ref<Character>& hero);
  // The hero's battle art: the class's "hero" or "generic" skin, "_half" when asked and there.
  virtual vellum::core::Ref<kite::editors::EntityGraphics> getDefenderGraphic(
      const vellum::core::Ref<Character>& hero, bool half = false);
  // The defender's targeting from the hero: boss, chance, cheap and effect as they are, the
  // priority lower-cased, else the class's default, else "first" (0).
  virtual void applyTargeting(DefenderSprite& defender, const vellum::core::Ref<Character>& hero,
                              const vellum::core::Ref<CharacterClass>& cls);
  // The hero's battle art for a square of `squareSize` pixels: at the original style's whole
  // step in either style, HD art drawn finer at that size, its "_half" picture at twice the
  // scale where the HD art would be drawn at half.
  virtual vellum::core::Ref<kite::editors::EntityGraphics> battleGraphic(
      const vellum::core::Ref<Character>& hero, double squareSize);
  // A copy of the class of that id; none for an unknown one.
  virtual vellum::core::Ref<CharacterClass> getClass(const std::string& classId);
  // The head ("<skin>_head") of the hero, or else of the saved hero, playing "icon", scaled to
  // `height` pixels and/or by `factor` (each only when above 0), without the sweet-spot offset.
  virtual vellum::core::Ref<kite::editors::KtUIEntitySprite> getHead(
      const vellum::core::Ref<Character>& hero, const vellum::core::Ref<CharacterSave>& save = nullptr,
      double height = -1, double factor = -1);
  // The head's current frame as a flat picture (top left at the sprite's place), for menus that
  // stamp it; none when the class has no head art.
  virtual vellum::core::Ref<vellum::display::BitmapData> getHeadBitmap(
      const vellum::core::Ref<Character>& hero, const vellum::core::Ref<CharacterSave>& save = nullptr,
      double height = -1, double factor = -1);
  // The session's graphics of the hero's class (the hero wins over the save) in the skin "hero"
  // for the party's hero, "generic" otherwise, with the suffix and variants of getGraphicSub.
  // Raises "must supply either a Character or CharacterSave object!" without either.
  virtual vellum::core::Ref<kite::editors::EntityGraphics> getGraphicDefenderSub(
      const vellum::core::Ref<Character>& hero, const vellum::core::Ref<CharacterSave>& save,
      const std::string& suffix = "icon", bool big = false, bool ignored = true, bool crop = false,
      bool half = false);
  // A new widget sprite of the graphics, scaled to `height` and/or by `factor` or the art
  // style's size `sizeId` (SquareScale::calcScale of the current skin's height), its "offset" sweet
  // spot applied when `offset`. It only ever plays "icon" (`big`: "icon_big"), so only that
  // animation's frames of a scaled sheet are drawn.
  virtual vellum::core::Ref<kite::editors::KtUIEntitySprite> getIconSub(
      const std::string& suffix, const vellum::core::Ref<kite::editors::EntityGraphics>& graphics,
      const vellum::core::Ref<Character>& hero, const vellum::core::Ref<CharacterSave>& save,
      bool big = false, bool offset = true, bool crop = false, double height = -1,
      double factor = -1, const std::string& sizeId = std::string());
  // The level-up table's stats of the character's class at its level, plus with items the
  // stats of every worn item. A new block; none when the table has no stats for the class.
  virtual vellum::core::Ref<DefenderStats> getAdjustedCharacterStats(
      const vellum::core::Ref<Character>& c, bool includeItems = true);
  // The hero's battle art drawn for a battle square of `size` pixels (scale 1 for a negative
  // size; "_half" art at twice the scale; whole in the original style). Only the hero is read;
  // the save and both flags are accepted for the callers' sake.
  virtual vellum::core::Ref<kite::editors::EntityGraphics> getIconForBattleGraphic(
      const vellum::core::Ref<Character>& hero, const vellum::core::Ref<CharacterSave>& save = nullptr,
      bool flag1 = true, bool flag2 = false, double size = -1);
  // The hero's placement preview on a battle square of `size` pixels, playing "icon": the given
  // sprite reloaded with the art, or a new one. Its graphic outlives its users.
  virtual vellum::core::Ref<VEXILEntitySprite> getIconForBattle(
      const vellum::core::Ref<Character>& hero, const vellum::core::Ref<CharacterSave>& save = nullptr,
      bool flag1 = true, bool flag2 = false, double size = -1,
      vellum::core::Ref<VEXILEntitySprite> sprite = nullptr);

  // ---- party icons
  // The session's graphics of the hero's class in its icon skin ("<hero|generic>_<suffix>",
  // "_big"/"_crop" and "_hd" as getGraphicSub adds them). None when the class has no
  // graphics file, so menus of a hero without art show their stand-in.
  virtual vellum::core::Ref<kite::editors::EntityGraphics> getIconGraphic(
      const vellum::core::Ref<Character>& character,
      const vellum::core::Ref<CharacterSave>& save = nullptr, const std::string& suffix = "icon",
      bool big = false, bool ignored = true, bool crop = false);
  // The pictures the graphics of getIconGraphic's arguments are drawn from, the session's
  // definition left as it is (getGraphicPictures); none when the class has no graphics file.
  virtual std::vector<std::string> getIconPictures(
      const vellum::core::Ref<Character>& character,
      const vellum::core::Ref<CharacterSave>& save = nullptr, const std::string& suffix = "icon",
      bool big = false, bool crop = false);
  // The hero's icon playing "icon" (or "icon_big"), scaled to `height` and/or by `factor` or
  // the size `sizeId` (getIconSub), its "offset" sweet spot applied when `offset`. Without art a
  // plain square in the hero's first colour stands in for it.
  virtual vellum::core::Ref<kite::editors::KtUIEntitySprite> getIcon(
      const vellum::core::Ref<Character>& character,
      const vellum::core::Ref<CharacterSave>& save = nullptr, bool big = false, bool offset = true,
      bool crop = false, double height = -1, double factor = -1,
      const std::string& sizeId = std::string());

  // --- projectiles ---
  // A projectile of the attack from the shooter's location (a square higher when the aim is
  // straight up, the vector (0, -1) or the word "up"), aimed at the target, the point or along
  // the vector, with the shooter's range, owner and first course. A dead projectile of the
  // same type (of type "splash" for a splash) is revived with `recycled` set; otherwise a new
  // one, which the battle model adds to its groups.
  virtual vellum::core::Ref<ProjectileSprite> getProjectile(
      const vellum::core::Ref<ICreatureWorld>& model,
      const vellum::core::Ref<CreatureAttack>& attack,
      const vellum::core::Ref<CreatureSprite>& owner,
      const vellum::core::Ref<CreatureSprite>& target = nullptr,
      const vellum::core::Ref<kite::math::KtVector>& vector = nullptr,
      const std::string& facing = "",
      const vellum::core::Ref<kite::math::KtPoint>& point = nullptr);
  // The first dead member of the projectile group of a guided, unguided or spread type.
  virtual vellum::core::Ref<ProjectileSprite> getFirstDeadProjectile();
  virtual vellum::core::Ref<ProjectileSprite> getFirstDeadSplash();

  // --- portraits (for the hero panel) ---
  // The picture getPortrait shows for the hero and expression; empty without a hero.
  static std::string portraitPath(const vellum::core::Ref<Character>& character,
                                  const std::string& expression);
  // A new sprite at (0, 0) of the character's portrait of that expression
  // ("defenders/<class>/<h or g>/portraits/<expression>" of the art style), scaled to the
  // height (or by the factor) as high-resolution art; the image's own size when neither is
  // above 0. An empty sprite when the image is missing.
  virtual vellum::core::Ref<kite::addons::ui::KtUISprite> getPortrait(
      const vellum::core::Ref<Character>& character, const std::string& expression,
      double height = -1, double factor = -1, const std::string& sizeId = std::string());

  // --- items ---
  // The image path of an item type in "items"; none for "null", "none", "no weapon",
  // "no armor", the empty type and a type that would leave the folder.
  virtual std::optional<std::string> getItemImgByType(const std::string& itemType);
  // The image path of the item's type ("_big" appended when big); empty for a type that would
  // leave the folder.
  virtual std::string getItemImg(const vellum::core::Ref<Item>& item, bool big = false);
  // A new sprite of the item's image as a sheet of square frames (32 pixels big, else 16);
  // none without a path or an image.
  virtual vellum::core::Ref<kite::addons::ui::KtUISprite> getItemIcon(
      const vellum::core::Ref<Item>& item, bool big = false);

  // --- heroes from the data tables ---
  // The first story hero of that class; none for an unknown one.
  virtual vellum::core::Ref<HeroEntry> getHeroEntry(const std::string& classId);
  // A new party hero of the entry: its class, handle, name, experience, level and skills, the
  // class's sex, its points (computed for -1). Raises for an unknown class.
  virtual vellum::core::Ref<Character> getHero(const vellum::core::Ref<HeroEntry>& entry);

  // --- classes, attacks, stats ---
  // The shared attack of that name; none for an unknown one.
  virtual vellum::core::Ref<CreatureAttack> getAttack(const std::string& name);
  // getAttack of each name in order (none in the place of an unknown one).
  virtual std::vector<vellum::core::Ref<CreatureAttack>> getAllAttacks(
      const std::vector<std::string>& names);
  // The level-up table's stats of the hero's class at its level, without any bonus.
  virtual vellum::core::Ref<DefenderStats> getCharacterStats(const vellum::core::Ref<Character>& hero);
  // Defenders have no stats by id: always none.
  virtual vellum::core::Ref<DefenderStats> getDefenderStats(const std::string& id);
  // Defenders keep their order: 0 for every pair. Anything but a defender (or none) raises.
  virtual int32_t sortXY(const vellum::core::Ref<vellum::core::Object>& a,
                         const vellum::core::Ref<vellum::core::Object>& b);

 private:
  // Whether the class has an entity file the session can read.
  bool hasArt(const std::string& classId);
};

}  // namespace com::corvanta::vexil
