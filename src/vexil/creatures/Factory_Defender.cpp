/*
 * Builds the defenders' side of a battle from Character and CharacterSave data: figures,
 * projectiles, icons, heads, portraits and item pictures, with look-ups in OmniData's tables.
 * Figures and icons go through getGraphicDefenderSub into getGraphicSub, which rewrites a
 * definition shared by the session, so each result must be loaded into a sprite before the next is
 * requested. setGroups has to come before get, which puts its sprites in the defender group; get
 * and getProjectile reuse dead group members where they can. clean drops the battle links through
 * clearPointers.
 */
#include "vexil/creatures/Factory_Defender.h"

#include <algorithm>
#include <cmath>

#include "kite/KtSprite.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "kite/editors/KtUIEntitySprite.h"
#include "vellum/Assets.h"
#include "vexil/creatures/EntityGraphicsReader.h"
#include "vexil/data/SquareScale.h"
#include "vexil/party/CharacterSave.h"

#include "kite/graphics/KtGraphic.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Num.h"
#include "vellum/core/PathCheck.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderParams.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/VEXILEntitySprite.h"
#include "vexil/creatures/Zone.h"
#include "vexil/data/OmniData.h"
#include "vexil/effects/ProjectileSprite.h"
#include "vexil/enums/TargetType.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/HeroEntry.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/SkillEntry.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

namespace {

// The class and the skin family ("hero" for the party's hero) of a character, else of a save.
std::string classOf(const vellum::core::Ref<Character>& hero,
                    const vellum::core::Ref<CharacterSave>& save) {
  // One of the two must be given: without a hero the save is read directly. Callers in this file
  // test for that first.
  return hero ? hero->get_charClass() : save->_charClass;
}

std::string skinOf(const vellum::core::Ref<Character>& hero,
                   const vellum::core::Ref<CharacterSave>& save) {
  return (hero ? hero->get_isHero() : save->_isHero) ? "hero" : "generic";
}

}  // namespace

void Factory_Defender::clean() {
  Factory_Creature::clean();
  clearPointers();
}

void Factory_Defender::clearPointers() {
  Factory_Creature::clearPointers();
  ptr_battlefield = nullptr;
  // With this link gone, get raises an error until setGroups supplies the next battle's group.
  ptr_group_defenders = nullptr;
  ptr_group_projectiles = nullptr;
  ptr_group_overlay = nullptr;
}

void Factory_Defender::setPointers(const vellum::core::Ref<IBattleHost>& state,
                                   const vellum::core::Ref<BattleField>& battlefield) {
  // Assigned directly rather than through the virtual setStatePtr, so a subclass that overrides
  // setStatePtr does not see this call.
  ptr_state = state;
  ptr_battlefield = battlefield;
}

void Factory_Defender::setGroups(const vellum::core::Ref<Defenders>& defenders,
                                 const vellum::core::Ref<Projectiles>& projectiles,
                                 const vellum::core::Ref<Overlay>& overlay) {
  ptr_group_defenders = defenders;
  ptr_group_projectiles = projectiles;
  ptr_group_overlay = overlay;
}

vellum::core::Ref<DefenderSprite> Factory_Defender::get(
    const vellum::core::Ref<Character>& hero, const vellum::geom::Point& loc, double squareSize,
    const std::string& type, const vellum::core::Ref<ICreatureWorld>& model) {
  if (!hero) throw vellum::core::Error("a defender needs its hero");
  const double scale = getSquareScale(squareSize);
  // This is the session's shared definition. No other graphic of the same class may be requested
  // between here and recycle or the constructor below, or the sprite would load it with the other
  // request's skin, colours and scale.
  auto graphics = battleGraphic(hero, squareSize);
  auto cls = getClass(hero->get_charClass());
  if (!cls) throw vellum::core::Error("the hero \"" + hero->get_handle() + "\" has no class \"" +
                                      hero->get_charClass() + "\"");
  auto stats = hero->getStats(true, true, -1, true);
  auto attacks = getCharacterAttacks(hero);
  // The three flags at the end come from type: "ally" sets the first, "mcguffin" and
  // "alt_mcguffin" the second, "minion" the third. Another type leaves all three false.
  auto params = vellum::core::make<DefenderParams>(
      hero, cls, std::make_shared<vellum::geom::Point>(loc.x, loc.y), graphics, stats, attacks,
      type == "ally", type == "alt_mcguffin" || type == "mcguffin", type == "minion");
  // The record keeps the square's scale; only the art is drawn at the doubled one.
  params->squareScale = scale;
  vellum::core::Ref<DefenderSprite> defender;
  // Reuse comes before building: a dead member takes over the new record, unless its removal is
  // still pending. Otherwise a new sprite is made and added to the group, where a later call can
  // find it once it is dead.
  if (ptr_group_defenders)
    defender = ptr_group_defenders->getFirstDeadWhere(
        [](const DefenderSprite& d) { return !d.removalPending; });
  if (defender) {
    defender->recycle(params);
  } else {
    if (!ptr_group_defenders)
      throw vellum::core::Error("a defender is built only during a battle (no defender group)");
    defender = vellum::core::make<DefenderSprite>(params, model);
    ptr_group_defenders->add(defender);
  }
  // Done for both branches, so a reused sprite does not keep the targeting of the hero it stood
  // for before.
  applyTargeting(*defender, hero, cls);
  if (defender->graphic) defender->graphic->set_destroyOnNoUse(false);
  return defender;
}

std::shared_ptr<std::vector<vellum::core::Ref<CreatureAttack>>>
Factory_Defender::getCharacterAttacks(const vellum::core::Ref<Character>& hero) {
  auto cls = hero ? getClass(hero->get_charClass()) : nullptr;
  if (!cls)
    throw vellum::core::Error("no class \"" + (hero ? hero->get_charClass() : std::string()) +
                              "\" for the hero's attacks");
  // A class without attacks gives an empty list rather than null, so callers can walk the result
  // without a test.
  return cls->list_attacks ? cls->list_attacks
                           : std::make_shared<std::vector<vellum::core::Ref<CreatureAttack>>>();
}

void Factory_Defender::applyTargeting(DefenderSprite& defender,
                                      const vellum::core::Ref<Character>& hero,
                                      const vellum::core::Ref<CharacterClass>& cls) {
  defender.target_boss = hero->default_target_boss;
  defender.target_chance = hero->default_target_chance;
  defender.target_cheap = hero->default_target_cheap;
  defender.target_effect = hero->default_target_effect;
  // The priority is settled in three steps: the hero's own default, then the class's default if
  // fromString answers -1, then 0 if that gives -1 too. Both texts are lowercased first, so
  // capitals in the data make no difference.
  int32_t priority = enums::TargetType::fromString(
      vellum::core::Ascii::lower(hero->default_target_priority.value_or("")));
  if (priority == -1 && cls && !UU::emptyOrNull(cls->targetDefault))
    priority = enums::TargetType::fromString(vellum::core::Ascii::lower(cls->targetDefault));
  defender.target_priority = priority == -1 ? 0 : priority;
}

vellum::core::Ref<kite::editors::EntityGraphics> Factory_Defender::battleGraphic(
    const vellum::core::Ref<Character>& hero, double squareSize) {
  // Every figure stands at the original style's whole step; HD art is drawn finer at that size.
  const double step = SquareScale::originalSquareScale(squareSize);
  auto graphics = getDefenderGraphic(hero, false);
  double drawn = SquareScale::figureScale(step, EntityGraphicsReader::fineness(*graphics));
  // HD art drawn at half its size has a half-size picture of its own, drawn at twice that.
  if (OmniData::OMNI && OmniData::OMNI->isSpriteModeHD() && std::abs(0.5 - drawn) < 0.0001) {
    // This rewrites the same shared definition for the "_half" skin, so the fineness has to be
    // measured again: an "_hd" skin 64 high over an original of 32 gives 2, its "_half" of 32
    // gives 1. Without a "_half" skin the same art and scale come back.
    graphics = getDefenderGraphic(hero, true);
    drawn = SquareScale::figureScale(step, EntityGraphicsReader::fineness(*graphics));
  }
  // Set last, because the prepare step inside getDefenderGraphic resets the scale to 1 and the
  // smoothing to the art style's default. In HD, a drawn scale of 1.5 ends up smoothed and one of
  // 2 does not.
  graphics->scaleX = graphics->scaleY = drawn;
  // Smoothed only between whole factors: art drawn at a whole one keeps its pixels sharp.
  graphics->scaleSmooth =
      OmniData::OMNI && OmniData::OMNI->isSpriteModeHD() && drawn != std::floor(drawn);
  return graphics;
}

vellum::core::Ref<kite::editors::EntityGraphics> Factory_Defender::getDefenderGraphic(
    const vellum::core::Ref<Character>& hero, bool half) {
  return getGraphicDefenderSub(hero, nullptr, "", false, false, false, half);
}

vellum::core::Ref<kite::editors::EntityGraphics> Factory_Defender::getGraphicDefenderSub(
    const vellum::core::Ref<Character>& hero, const vellum::core::Ref<CharacterSave>& save,
    const std::string& suffix, bool big, bool ignored, bool crop, bool half) {
  if (!hero && !save)
    throw vellum::core::Error("must supply either a Character or CharacterSave object!");
  // Never passed on as null: a hero or save without colours hands over an empty list, and the
  // skin's own colours from its file fill the gaps.
  auto colors = std::make_shared<Colors>();
  // The hero takes precedence when both are given; a hero without colours does not fall back to
  // the save's.
  if (hero) {
    if (auto own = hero->get_colors())
      for (const auto& c : *own) colors->push_back(static_cast<uint32_t>(c));
  } else if (save->_colors) {
    for (const auto& c : *save->_colors) colors->push_back(static_cast<uint32_t>(c));
  }
  return getGraphicSub(classOf(hero, save), "defenders", colors, skinOf(hero, save), suffix, big,
                       ignored, crop, half);
}

vellum::core::Ref<kite::editors::KtUIEntitySprite> Factory_Defender::getIconSub(
    const std::string&, const vellum::core::Ref<kite::editors::EntityGraphics>& graphics,
    const vellum::core::Ref<Character>&, const vellum::core::Ref<CharacterSave>&, bool big,
    bool offset, bool, double height, double factor, const std::string& sizeId) {
  // The original style's factor for its own art, then the art in use drawn at that size.
  const double fine = EntityGraphicsReader::fineness(*graphics);
  // Dividing by the fineness brings the height back to the original art's: an HD skin 64 high with
  // fineness 2 counts as 32. calcScale therefore works in the original style's measure, and
  // figureScale converts its answer for the art in use. Without a skin the height counts as 1.
  auto skin = graphics->get_skin();
  const double scale = SquareScale::figureScale(
      SquareScale::calcScale(false, false, height, factor, sizeId, skin ? skin->height / fine : 1),
      fine);
  // Sampled, not blended, in both styles: the screens' and panels' figures stay as crisp as
  // the field's, HD art drawn smaller keeping the colours of its pixels.
  graphics->scaleSmooth = false;
  // The prepare step has left both factors at 1, so a scale of 1 needs no write.
  if (scale != 1) graphics->scaleX = graphics->scaleY = scale;
  // An icon or a head only ever plays its icon: its other frames are not scaled.
  auto sprite = vellum::core::make<kite::editors::KtUIEntitySprite>(0.0, 0.0);
  // Must be set before loadEntityGraphics, since it limits which frames the loading scales.
  sprite->onlyAnimation = big ? "icon_big" : "icon";
  if (graphics && graphics->get_skin()) sprite->loadEntityGraphics(graphics);
  (void)sprite->get_pixels();
  // The sprite is shifted by the art's "offset" sweet spot; art that defines none stays unshifted.
  if (offset)
    if (auto spot = sprite->getSweetSpot(std::nullopt, std::nullopt, std::string("offset")))
      sprite->offset->set(spot->x, spot->y);
  return sprite;
}

vellum::core::Ref<CharacterClass> Factory_Defender::getClass(const std::string& classId) {
  // Callers get a copy, not the table's own entry. Null means that no class data is loaded or that
  // no class has this id; get and getCharacterAttacks turn that into an error.
  if (!OmniData::OMNI || !OmniData::OMNI->list_classes) return nullptr;
  for (const auto& c : *OmniData::OMNI->list_classes)
    if (c && c->id == classId) return c->copy();
  return nullptr;
}

vellum::core::Ref<kite::editors::KtUIEntitySprite> Factory_Defender::getHead(
    const vellum::core::Ref<Character>& hero, const vellum::core::Ref<CharacterSave>& save,
    double height, double factor) {
  auto graphics = getGraphicDefenderSub(hero, save, "head");
  auto sprite = getIconSub("head", graphics, hero, save, false, false, false, height, factor);
  // getIconSub was called with big false, so "icon" is the animation it kept. Art without one is
  // returned with nothing started.
  if (sprite->animation && sprite->animation->getByName("icon"))
    sprite->animation->play(std::string("icon"), true);
  return sprite;
}

vellum::core::Ref<vellum::display::BitmapData> Factory_Defender::getHeadBitmap(
    const vellum::core::Ref<Character>& hero, const vellum::core::Ref<CharacterSave>& save,
    double height, double factor) {
  if (!hero && !save) return nullptr;
  // A class without entity art or head skins has no head: the menus show their stand-in.
  try {
    auto graphics = getGraphicDefenderSub(hero, save, "head");
    // Tested here because getHead would still return a sprite for a missing skin, only with no art
    // loaded. The definition is then requested a second time inside getHead, with the same
    // arguments.
    if (!graphics->get_skin()) return nullptr;
    auto head = getHead(hero, save, height, factor);
    return head->composedFrame();
  } catch (const vellum::core::Error&) {
    return nullptr;
  }
}

vellum::core::Ref<DefenderStats> Factory_Defender::getAdjustedCharacterStats(
    const vellum::core::Ref<Character>& c, bool includeItems) {
  // OmniData and its tables must be loaded before this call. adjustedStats below checks for
  // OmniData itself before it calls here.
  auto& omni = *vellum::core::Ref<OmniData>(OmniData::OMNI);
  auto stats = vellum::core::Ref<LevelUpTable>(omni.level_up_table)
                   ->getStats(c->get_charClass(), c->get_level());
  if (!stats || !includeItems || !c->items) return stats;
  for (const auto& item : *c->items) {
    if (!item) continue;
    auto bonus = vellum::core::Ref<ItemIndex>(omni.itemIndex)->getItemStats(item);
    if (!bonus) continue;
    // The item's bonus is added into stats in place and then destroyed, so getItemStats has to
    // hand out an object that nobody else is using.
    stats->add(bonus);
    bonus->destroy();
  }
  return stats;
}

vellum::core::Ref<kite::editors::EntityGraphics> Factory_Defender::getIconForBattleGraphic(
    const vellum::core::Ref<Character>& hero, const vellum::core::Ref<CharacterSave>&, bool, bool,
    double size) {
  // A negative size asks for the art at its own pixels.
  if (size < 0) {
    auto graphics = getDefenderGraphic(hero, false);
    // Only the scale is set here. Smoothing stays as the prepare step left it, on in HD and off
    // otherwise, whereas battleGraphic decides it from the scale.
    graphics->scaleX = graphics->scaleY = 1;
    return graphics;
  }
  return battleGraphic(hero, size);
}

vellum::core::Ref<VEXILEntitySprite> Factory_Defender::getIconForBattle(
    const vellum::core::Ref<Character>& hero, const vellum::core::Ref<CharacterSave>& save,
    bool flag1, bool flag2, double size, vellum::core::Ref<VEXILEntitySprite> sprite) {
  // The save plays no part in choosing the graphic: a call without a hero ends in the error from
  // getGraphicDefenderSub, even if a save is given.
  auto graphics = getIconForBattleGraphic(hero, save, flag1, flag2, size);
  // A sprite passed in is reloaded and returned, so a caller can keep one sprite and change its
  // figure; only without one is a new sprite made.
  if (sprite)
    sprite->loadEntityGraphics(graphics);
  else
    sprite = vellum::core::make<VEXILEntitySprite>(0.0, 0.0, graphics);
  if (sprite->graphic) sprite->graphic->set_destroyOnNoUse(false);
  if (sprite->animation && sprite->animation->getByName("icon"))
    sprite->animation->play(std::string("icon"), true);
  return sprite;
}

bool Factory_Defender::hasArt(const std::string& classId) {
  try {
    // The path must stay the one EntityGraphicsReader::read builds for the folder "defenders", or
    // art that exists would be reported as missing.
    return vellum::Assets::exists("assets/xml/entities/defenders/" + classId + ".xml");
  } catch (const vellum::core::Error&) {
    return false;  // a class id the library refuses as a path
  }
}

vellum::core::Ref<kite::editors::EntityGraphics> Factory_Defender::getIconGraphic(
    const vellum::core::Ref<Character>& character, const vellum::core::Ref<CharacterSave>& save,
    const std::string& suffix, bool big, bool ignored, bool crop) {
  // classOf cannot be used here, because both arguments may still be null at this point.
  const std::string cls = character ? character->get_charClass() : save ? save->_charClass : "";
  // The file is looked for first because getGraphicDefenderSub does not answer a missing one with
  // null. The null returned here is what makes getIcon draw its plain square.
  if ((!character && !save) || !hasArt(cls)) return nullptr;
  return getGraphicDefenderSub(character, save, suffix, big, ignored, crop, false);
}

std::vector<std::string> Factory_Defender::getIconPictures(
    const vellum::core::Ref<Character>& character, const vellum::core::Ref<CharacterSave>& save,
    const std::string& suffix, bool big, bool crop) {
  if (!character && !save) return {};
  const std::string cls = classOf(character, save);
  if (!hasArt(cls)) return {};
  // These arguments must match the ones getIconGraphic passes on, half false included, or the
  // pictures named would not be those the icon loads.
  return getGraphicPictures(cls, "defenders", skinOf(character, save), suffix, big, crop, false);
}

vellum::core::Ref<kite::editors::KtUIEntitySprite> Factory_Defender::getIcon(
    const vellum::core::Ref<Character>& character, const vellum::core::Ref<CharacterSave>& save,
    bool big, bool offset, bool crop, double height, double factor, const std::string& sizeId) {
  auto graphics = getIconGraphic(character, save, "icon", big, offset, crop);
  // A class whose file lacks the icon skin asked for draws nothing: the stand-in shows instead.
  if (graphics && graphics->get_skin()) {
    auto icon =
        getIconSub("icon", graphics, character, save, big, offset, crop, height, factor, sizeId);
    // Must be the same name getIconSub puts in onlyAnimation, since the other animations' frames
    // are not scaled.
    const std::string anim = big ? "icon_big" : "icon";
    if (icon->animation && icon->animation->getByName(anim)) icon->animation->play(anim, true);
    return icon;
  }
  uint32_t colour = 0xFF8090A0;
  Character::Colors colours = character ? character->get_colors() : nullptr;
  if (!character && save) colours = save->_colors;
  // The first of the character's colours replaces the default. The OR forces full opacity:
  // 0x00336699 becomes 0xFF336699.
  if (colours && !colours->empty()) colour = static_cast<uint32_t>(colours->front()) | 0xFF000000u;
  auto icon = vellum::core::make<kite::editors::KtUIEntitySprite>(0.0, 0.0);
  // A height above 0 is the side itself; otherwise it is 24 times the factor, so height 0 with
  // factor 2 gives 48 and with factor 0 gives 24. The max below keeps a height such as 0.4 from
  // giving a picture with no pixels.
  const double side = height > 0 ? height : 24 * (factor > 0 ? factor : 1);
  const int32_t whole = std::max(1, vellum::core::Num::toInt(side));
  icon->makeGraphic(whole, whole, colour, true);
  return icon;
}

// --- projectiles ---

namespace {
// The first dead member of the group whose type is one of the given.
vellum::core::Ref<ProjectileSprite> firstDead(const Factory_Defender::Projectiles* group,
                                              std::initializer_list<const char*> types) {
  // No group simply means nothing to reuse, so getProjectile goes on to build a new projectile.
  if (!group) return nullptr;
  const auto& members = *group->members;
  for (size_t i = 0; i < members.size(); ++i) {
    const vellum::core::Ref<ProjectileSprite>& p = members[i];
    if (!p || p->alive) continue;
    // The first dead member in group order wins, whichever of the given types it has; the order of
    // the types does not matter.
    for (const char* t : types)
      if (p->type == t) return p;
  }
  return nullptr;
}
}  // namespace

vellum::core::Ref<ProjectileSprite> Factory_Defender::getFirstDeadProjectile() {
  // Accepts a dead projectile of any of the three flying kinds, whereas getProjectile reuses only
  // one of exactly the attack's type.
  return firstDead(ptr_group_projectiles.get(),
                   {CreatureAttack::GUIDED_PROJECTILE, CreatureAttack::UNGUIDED_PROJECTILE,
                    CreatureAttack::SPREAD_PROJECTILE});
}

vellum::core::Ref<ProjectileSprite> Factory_Defender::getFirstDeadSplash() {
  return firstDead(ptr_group_projectiles.get(), {CreatureAttack::SPLASH});
}

vellum::core::Ref<ProjectileSprite> Factory_Defender::getProjectile(
    const vellum::core::Ref<ICreatureWorld>& model, const vellum::core::Ref<CreatureAttack>& attack,
    const vellum::core::Ref<CreatureSprite>& owner, const vellum::core::Ref<CreatureSprite>& target,
    const vellum::core::Ref<kite::math::KtVector>& vector, const std::string& facing,
    const vellum::core::Ref<kite::math::KtPoint>& point) {
  vellum::geom::Point start(0, 0);
  if (owner) start = vellum::geom::Point(owner->get_locX(), owner->get_locY());
  // A shot going up starts one unit above its owner, as y grows downwards: an owner at (3, 5)
  // gives a start of (3, 4). Without an owner the start is worked out from (0, 0).
  if ((vector && vector->x == 0 && vector->y == -1) || facing == "up") start.y -= 1;
  const std::string type = attack->type.value_or("");
  vellum::core::Ref<ProjectileSprite> p;
  // Only these kinds and splashes are looked up for reuse. With another type, or none, p stays
  // null and a new projectile is built.
  if (type == CreatureAttack::GUIDED_PROJECTILE || type == CreatureAttack::UNGUIDED_PROJECTILE ||
      type == CreatureAttack::SPREAD_PROJECTILE)
    p = firstDead(ptr_group_projectiles.get(), {type.c_str()});
  else if (type == CreatureAttack::SPLASH)
    p = getFirstDeadSplash();
  // Written into the attack before the projectile receives it, so that refurbish and the
  // constructor see the owner's present range. An owner without stats, or no owner, gives 1.
  attack->range = owner && owner->cStats ? owner->cStats->range : 1;
  if (p) {
    p->refurbish(model, attack, start, target, vector, facing, point);
  } else {
    p = vellum::core::make<ProjectileSprite>(model, attack, start, target, vector, facing, point);
    // The flag marks a projectile made just now. It is not added to the group here, while get does
    // add the defenders it makes.
    p->recycled = false;
  }
  p->setOwner(owner);
  // The path is worked out last, once the owner is set, for new and reused projectiles alike.
  p->doCalcPath();
  return p;
}

// --- portraits (for the hero panel) ---

std::string Factory_Defender::portraitPath(const vellum::core::Ref<Character>& character,
                                           const std::string& expression) {
  if (!character) return {};
  // Without OmniData the HD art is chosen here, whereas Factory_Creature's look-ups fall back to
  // the original style.
  const bool hd = !OmniData::OMNI || OmniData::OMNI->isSpriteModeHD();
  // For a hero of class "knight" and expression "happy" in HD, the name given to U::gfx is
  // "_hd/defenders/knight/h/portraits/happy"; a character who is not the hero has "g/" in place of
  // "h/".
  return kite::addons::ui::U::gfx(std::string(hd ? "_hd/" : "_orig/") + "defenders/" +
                                  character->_charClass + "/" +
                                  (character->get_isHero() ? "h/" : "g/") + "portraits/" +
                                  expression);
}

vellum::core::Ref<kite::addons::ui::KtUISprite> Factory_Defender::getPortrait(
    const vellum::core::Ref<Character>& character,
                                                               const std::string& expression,
                                                               double height, double factor,
                                                               const std::string& sizeId) {
  using kite::addons::ui::U;
  // Every early return below hands back this sprite with nothing loaded, so the caller gets an
  // object, not null, when there is no portrait.
  auto sprite = vellum::core::make<kite::addons::ui::KtUISprite>(0.0, 0.0);
  if (!character) return sprite;
  const bool hd = !OmniData::OMNI || OmniData::OMNI->isSpriteModeHD();
  const std::string path = portraitPath(character, expression);
  if (!vellum::Assets::exists(path)) return sprite;
  // The picture is opened here for its height, from which calcScale works out the scale.
  auto bitmap = vellum::Assets::getBitmapData(path, true);
  if (!bitmap) return sprite;
  const double scale = SquareScale::calcScale(true, true, height, factor, sizeId, bitmap->height());
  if (scale != 1) {
    // The scaled picture is loaded by the key it is stored under. If no key comes back, the sprite
    // stays without a picture.
    if (auto key = U::loadMonoScaledImage(path, scale, {.smooth = hd})) sprite->loadGraphic(*key);
  } else {
    sprite->loadGraphic(path);
  }
  return sprite;
}

// --- items ---

// An item type names a file: one that is no plain file name names none.
std::optional<std::string> Factory_Defender::getItemImgByType(const std::string& itemType) {
  // These words mean that nothing is worn or held, so they give no path even though they could
  // pass as file names.
  if (itemType.empty() || itemType == "null" || itemType == "none" || itemType == "no weapon" ||
      itemType == "no armor" || !vellum::core::PathCheck::isPlainName(itemType, true))
    return std::nullopt;
  return kite::addons::ui::U::gfx(itemType, "items");
}

std::string Factory_Defender::getItemImg(const vellum::core::Ref<Item>& item, bool big) {
  if (!item || !vellum::core::PathCheck::isPlainName(item->itemType, true)) return std::string();
  return kite::addons::ui::U::gfx(item->itemType + (big ? "_big" : ""), "items");
}

vellum::core::Ref<kite::addons::ui::KtUISprite> Factory_Defender::getItemIcon(
    const vellum::core::Ref<Item>& item, bool big) {
  const std::string path = getItemImg(item, big);
  // The test for the file also covers words such as "none", which getItemImg, unlike
  // getItemImgByType, turns into a path.
  if (path.empty() || !vellum::Assets::exists(path)) return nullptr;
  auto sprite = vellum::core::make<kite::addons::ui::KtUISprite>(0.0, 0.0);
  const int32_t side = big ? 32 : 16;
  sprite->loadGraphic(path, true, side, side);
  return sprite;
}

// --- heroes from the data tables ---

vellum::core::Ref<HeroEntry> Factory_Defender::getHeroEntry(const std::string& classId) {
  // Returns the table's own entry rather than a copy, unlike getClass, so a change made through it
  // changes the table.
  if (!OmniData::OMNI || !OmniData::OMNI->list_heroes) return nullptr;
  for (const auto& h : *OmniData::OMNI->list_heroes)
    if (h && h->_class == classId) return h;
  return nullptr;
}

vellum::core::Ref<Character> Factory_Defender::getHero(const vellum::core::Ref<HeroEntry>& entry) {
  // getHeroEntry's null for an unknown class becomes an error here if it is passed straight on.
  if (!entry) throw vellum::core::Error("no hero entry");
  return entry->makeCharacter();
}

// --- classes, attacks, stats ---

vellum::core::Ref<CreatureAttack> Factory_Defender::getAttack(const std::string& name) {
  return CreatureAttack::findAttack(OmniData::OMNI.get(), name);
}

std::vector<vellum::core::Ref<CreatureAttack>> Factory_Defender::getAllAttacks(
    const std::vector<std::string>& names) {
  return CreatureAttack::findAllAttacks(OmniData::OMNI.get(), names);
}

vellum::core::Ref<DefenderStats> Factory_Defender::getCharacterStats(
    const vellum::core::Ref<Character>& hero) {
  // Gives the level table's stats alone, without items, and null while the data is not loaded.
  // getAdjustedCharacterStats is the one that adds the items' bonuses.
  if (!hero || !OmniData::OMNI || !OmniData::OMNI->level_up_table) return nullptr;
  return OmniData::OMNI->level_up_table->getStats(hero->get_charClass(), hero->get_level());
}

vellum::core::Ref<DefenderStats> Factory_Defender::getDefenderStats(const std::string&) {
  return nullptr;
}

int32_t Factory_Defender::sortXY(const vellum::core::Ref<vellum::core::Object>& a,
                                 const vellum::core::Ref<vellum::core::Object>& b) {
  // Null entries pass; any other object that is not a DefenderSprite raises the error.
  for (const auto* o : {&a, &b})
    if (*o && !std::dynamic_pointer_cast<DefenderSprite>(*o))
      throw vellum::core::Error("sortXY compares defenders only");
  return 0;
}

namespace {
vellum::core::Ref<DefenderStats> adjustedStats(const vellum::core::Ref<Character>& c) {
  // PartyData may call this before the data is loaded; it then gets null instead of reaching
  // tables that are not there.
  if (!OmniData::OMNI || !OmniData::OMNI->factory_defender) return nullptr;
  return OmniData::OMNI->factory_defender->getAdjustedCharacterStats(c, true);
}
// The comma expression stores the function in PartyData's hook while the program's statics are set
// up. The constant itself is just true and gives the assignment a place to run.
const bool adjustedStatsInstalled = (PartyData::ADJUSTED_STATS = &adjustedStats, true);
}  // namespace

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Factory_Defender, "com.corvanta.vexil.Factory_Defender",
                    com::corvanta::vexil::Factory_Creature) {
  c.constructor();
}
