// The enemy factory's stand-in for unknown enemies, its pre-scaled skins, icons and lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "kite/animation/KtAnimationController.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "kite/editors/EntitySprite.h"
#include "kite/graphics/KtGraphic.h"
#include "vellum/Assets.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Reflect.h"
#include "vellum/geom/Point.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/BattleModelFixture.h"
#include "vexil/SpriteModeOptions.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/creatures/PosPoints.h"
#include "vexil/creatures/ProjectileGraphics.h"
#include "vexil/creatures/SwimControl.h"
#include "vexil/data/OptionsData.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/util/StructStringPoint.h"
#include "vexil/util/StructStringStringString.h"

namespace com::corvanta::vexil {
namespace {

using kite::editors::EntityGraphics;
using vellum::core::make;
using vellum::core::Ref;

class Factory_EnemyTest : public test::BattleModelFixture {
 protected:
  void SetUp() override {
    BattleModelFixture::SetUp();
    writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
    m = battle("test_map", "easy");
    factory = hub->factory_enemy;
  }
  void setHD(bool hd) { hub->options = test::spriteModeOptions(hd); }
  // Art of the skins named (one sheet), the first current.
  static Ref<EntityGraphics> art(const std::vector<std::string>& skins) {
    std::string xml = "<data><graphic name=\"t\">";
    for (const auto& s : skins)
      xml += "<skin name=\"" + s + "\" path=\"_orig/enemies\" asset_src=\"mire_rat\" width=\"32\" "
             "height=\"24\"/>";
    xml += "</graphic></data>";
    auto g = make<EntityGraphics>();
    g->fromXML(vellum::xml::XmlElement::parse(xml, "t.xml").firstElement());
    g->skinName = skins.front();
    return g;
  }
  Ref<BattleModel> m;
  Ref<Factory_Enemy> factory;
};

TEST_F(Factory_EnemyTest, AnUnknownEnemyIsTheErrorEnemyAtLevelOne) {
  auto e = factory->get("no_such_rat", 7, "a", m, m->getSquareHeight());
  EXPECT_EQ(e->name, "error");
  EXPECT_EQ(e->level, 1);
  // Without an "error" enemy the failure names the enemy asked for.
  auto& list = *hub->list_enemies;
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<EnemyParams>& p) {
               return p->name == "error";
             }),
             list.end());
  try {
    factory->get("no_such_rat", 7, "a", m, m->getSquareHeight());
    FAIL() << "no error";
  } catch (const vellum::core::Error& error) {
    EXPECT_NE(std::string(error.what()).find("\"no_such_rat\""), std::string::npos) << error.what();
  }
}

// The stand-in is for an enemy that is not there; art that is there but cut in half is an
// error naming the enemy and the file, never a silent stand-in.
TEST_F(Factory_EnemyTest, ABrokenDefinitionIsAnErrorAndOnlyAMissingOneTheStandIn) {
  Ref<EnemyParams> real;
  for (const auto& p : *hub->list_enemies)
    if (p->name && *p->name != "error" && p->graphicName) real = p;
  ASSERT_TRUE(real);
  const std::string file = "assets/xml/entities/enemies/" + *real->graphicName + ".xml";
  const std::string text = *vellum::Assets::getText(file);
  library->entries[file] = {"TEXT", std::vector<uint8_t>(text.begin(), text.begin() + text.size() / 2), ""};
  auto fresh = make<Factory_Enemy>();
  // The fixture cleans only the hub's factory; this one's pool holds its sprites until cleaned.
  struct Clean {
    Ref<Factory_Enemy> f;
    ~Clean() { f->clean(); }
  } cleanAfter{fresh};
  try {
    fresh->get(*real->name, 1, "a", m, m->getSquareHeight());
    FAIL() << "a definition cut in half was built";
  } catch (const vellum::core::Error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("enemy \"" + *real->name + "\""), std::string::npos) << what;
    EXPECT_NE(what.find(file), std::string::npos) << what;
  }
  // Asked again, it is still refused: the half read is not kept.
  EXPECT_THROW(fresh->get(*real->name, 1, "a", m, m->getSquareHeight()), vellum::core::Error);
  // Art that is not there at all is the stand-in.
  library->entries.erase(file);
  real->graphicName = std::string("no_such_art");
  EXPECT_EQ(fresh->get(*real->name, 3, "a", m, m->getSquareHeight())->name, "error");
}

TEST_F(Factory_EnemyTest, ARecycledEnemyStartsWithoutItsLastLifesDodgeAndStatus) {
  auto troll = factory->get("mire_rat", 1, "a", m, m->getSquareHeight());
  troll->applyStatus("troll", 0.3, 10);
  troll->applyStatus("anonymous", 0.4, 10);
  ASSERT_NEAR(troll->other_dodge, 0.7, 1e-9);
  ASSERT_EQ(troll->fbStatus, "troll");
  troll->kill();
  auto next = factory->get("bog_hulk", 1, "a", m, m->getSquareHeight());
  ASSERT_EQ(next.get(), troll.get()) << "the pool's dead rat";
  EXPECT_EQ(next->name, "bog_hulk");
  EXPECT_EQ(next->other_dodge, 0) << "no dodge of the last life";
  EXPECT_EQ(next->fbStatus, "");
  EXPECT_TRUE(next->getStatuses().empty());
}

// What a spawn looks like to the rest of the game: every reflected field of the enemy (its
// objects as present or absent) and its sprite's drawing state.
std::map<std::string, std::string> spawnedState(EnemySprite& e) {
  std::map<std::string, std::string> state;
  for (const std::string& name : vellum::core::Reflect::fields(e)) {
    const vellum::core::Dynamic v = vellum::core::Reflect::getField(e, name);
    using Kind = vellum::core::Dynamic::Kind;
    const bool plain = v.kind() == Kind::Null || v.kind() == Kind::Bool || v.isNumber() || v.isString();
    state[name] = plain ? v.toString() : "(present)";
  }
  state["alpha"] = std::to_string(e.alpha);
  state["blend"] = e.blend ? std::to_string(static_cast<int>(*e.blend)) : "none";
  state["visible"] = std::to_string(e.visible);
  state["tweenTime"] = std::to_string(e.tweenTime);
  state["statuses"] = std::to_string(e.getStatuses().size());
  state["animation"] = e.animation ? e.animation->get_name().value_or("") : "";
  return state;
}

// A pooled enemy handed out again is the enemy a fresh one of its kind would be, whatever its
// last life was (another kind, hurt, slowed, under way, killed): spawned side by side, the
// recycled one and a new one differ only in what tells two spawns apart.
TEST_F(Factory_EnemyTest, ARecycledEnemyIsIndistinguishableFromAFreshOne) {
  m->wavesActive = false;
  auto last = m->spawnEnemyManually("mire_rat", 1, "a");
  for (int i = 0; i < 90; ++i) {
    m->update(1.0 / 60);
    last->update(1.0 / 60);
  }
  ASSERT_FALSE(last->spawning);
  last->applyStatus("troll", 0.3, 10);
  last->setHP(last->health / 2);
  last->set_alpha(0.4);
  // Its stats past what a spawn writes: a cached end-of-road hit, a changed cap, own lists.
  ASSERT_TRUE(last->stats);
  last->stats->get_final_hit();
  last->stats->defense_cap = 0.25;
  last->stats->immune = std::make_shared<CreatureStats::Names>(CreatureStats::Names{"fire"});
  last->stats->types = std::make_shared<CreatureStats::Names>(CreatureStats::Names{"max_end_hit"});
  const EnemyStats* lastStats = last->stats.get();
  // Its points and lists past what a spawn writes.
  last->shadowOffset->set(99, -99);
  (*last->effectOffsets)["last_life"] = make<kite::math::KtPoint>(1.0, 2.0);
  last->teleportConditions->push_back(make<StructStringStringString>("a", "b", "c"));
  last->swim->wavePoint->set(-5, -5);
  last->_types->push_back("boss");
  last->_facings->push_back(7);
  last->kill();
  auto recycled = m->spawnEnemyManually("bog_hulk", 2, "a");
  ASSERT_EQ(recycled.get(), last.get()) << "the pool's dead rat";
  EXPECT_TRUE(recycled->recycled);
  EXPECT_EQ(recycled->stats.get(), lastStats) << "its stats written over in place";
  auto fresh = m->spawnEnemyManually("bog_hulk", 2, "a");
  ASSERT_NE(fresh.get(), recycled.get());
  EXPECT_FALSE(fresh->recycled);
  {
    const EnemyStats &r = *recycled->stats, &f = *fresh->stats;
    EXPECT_EQ(recycled->stats->toString(), fresh->stats->toString());
    for (const std::string& stat : EnemyStats::getList())
      EXPECT_EQ(r.get(stat), f.get(stat)) << stat;
    EXPECT_EQ(r._endHitDmg, f._endHitDmg);
    EXPECT_EQ(recycled->stats->get_final_hit(), fresh->stats->get_final_hit());
    const auto same = [](const auto& a, const auto& b) { return a ? b && *a == *b : !b; };
    EXPECT_TRUE(same(r.immune, f.immune));
    EXPECT_TRUE(same(r.types, f.types));
    EXPECT_TRUE(same(r.walk_types, f.walk_types));
    const auto text = [](const auto& list) {
      std::string out = list ? "[" : "none";
      if (list)
        for (const auto& i : *list)
          out += i.flavor.value_or("-") + ":" + i.effect + ":" + std::to_string(i.amount) + ",";
      return out;
    };
    EXPECT_EQ(text(r.weaks), text(f.weaks));
    EXPECT_EQ(text(r.strongs), text(f.strongs));
  }
  {
    const auto point = [](const Ref<kite::math::KtPoint>& p) {
      return p ? std::to_string(p->x) + "," + std::to_string(p->y) : std::string("none");
    };
    EXPECT_EQ(point(recycled->shadowOffset), point(fresh->shadowOffset));
    EXPECT_EQ(point(recycled->swim->wavePoint), point(fresh->swim->wavePoint));
    std::string r, f;
    for (const auto& [key, p] : *recycled->effectOffsets) r += key + ":" + point(p) + ";";
    for (const auto& [key, p] : *fresh->effectOffsets) f += key + ":" + point(p) + ";";
    EXPECT_EQ(r, f);
    EXPECT_EQ(recycled->teleportConditions->size(), fresh->teleportConditions->size());
    EXPECT_EQ(*recycled->_types, *fresh->_types);
    EXPECT_EQ(*recycled->_facings, *fresh->_facings);
    EXPECT_TRUE(recycled->onSweetSpotCallback ==
                kite::editors::EntitySprite::SweetSpotCallback::bind(recycled.get(),
                                                                     &CreatureSprite::onSweetFrame))
        << "its own sweet-spot handler";
  }
  auto a = spawnedState(*recycled), b = spawnedState(*fresh);
  // Told apart by design: the spawn's own id, the flag itself, the walk offset each spawn
  // draws from the battle's random source (and the place it gives on the square), and the
  // pixel buffer a drawn sprite keeps for its next frame; and the regeneration clock, which
  // runs on from the last life as the battles' digests have it.
  for (const char* apart : {"unique_id", "recycled", "walkOffsetX", "walkOffsetY", "x", "y",
                            "apparentLocX", "apparentLocY", "framePixels", "regen_time"})
    a.erase(apart), b.erase(apart);
  for (const auto& [name, value] : b) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(a.count(name));
    EXPECT_EQ(a[name], value);
  }
  EXPECT_EQ(a.size(), b.size());
}

// An attack record as a spawn leaves it: every reflected field (objects as present or absent)
// and the records and lists it holds, by value.
std::map<std::string, std::string> attackState(EnemyAttack& a) {
  std::map<std::string, std::string> state;
  for (const std::string& name : vellum::core::Reflect::fields(a)) {
    const vellum::core::Dynamic v = vellum::core::Reflect::getField(a, name);
    using Kind = vellum::core::Dynamic::Kind;
    const bool plain = v.kind() == Kind::Null || v.kind() == Kind::Bool || v.isNumber() || v.isString();
    state[name] = plain ? v.toString() : "(present)";
  }
  const auto list = [](const auto& records, const auto& text) {
    if (!records) return std::string("none");
    std::string out = "[";
    for (const auto& r : *records) out += (r ? text(*r) : std::string("null")) + ";";
    return out;
  };
  if (const auto& st = a.stats)
    for (double v : {st->range, st->damage, st->cooldown, st->_x, st->_y, st->_z, st->x_up, st->y_up,
                     st->z_up, st->range_up, st->damage_up, st->cooldown_up})
      state["stats"] += std::to_string(v) + ",";
  state["flavors"] = list(a.list_flavors, [](CreatureAttackFlavor& f) {
    return f.toString() + std::to_string(f.amount2) + f.if_target;
  });
  state["offsets"] = list(a.list_offsets, [](StructStringPoint& o) { return o.toString(); });
  state["pos_points"] = a.pos_points ? a.pos_points->toString() : "none";
  if (auto pj = vellum::core::cast<ProjectileGraphics>(a.pjGfx))
    state["pjGfx"] = pj->name.value_or("-") + std::to_string(pj->rotations) + std::to_string(pj->width) +
                     std::to_string(pj->height) + std::to_string(pj->off_x) + std::to_string(pj->off_y) +
                     std::to_string(pj->frames) + std::to_string(pj->framerate) +
                     std::to_string(pj->useEffect);
  state["list_effects"] = std::to_string(reinterpret_cast<uintptr_t>(a.list_effects.get()));
  state["no_target"] = a.no_target ? std::to_string(a.no_target->size()) : "none";
  state["tables"] = std::to_string(a.list_attack_mult.size()) + std::to_string(a.list_cooldown.size()) +
                    std::to_string(a.list_num_attacks.size()) + std::to_string(a.list_radii.size()) +
                    (a._stat_grid ? "grid" : "");
  state["owner"] = a.ptr_owner.expired() ? "none" : "(present)";
  return state;
}

// Every field of a last life's attack record away from what a spawn writes: the reflected
// ones, the stats, the lists grown and their records changed, a facing point dropped.
void spoil(EnemyAttack& a, const Ref<EnemySprite>& owner) {
  using vellum::core::Dynamic;
  for (const std::string& name : vellum::core::Reflect::fields(a)) {
    const Dynamic v = vellum::core::Reflect::getField(a, name);
    Dynamic junk;
    if (v.kind() == Dynamic::Kind::Bool)
      junk = Dynamic(!v.asBool());
    else if (v.isNumber())
      junk = Dynamic(v.asFloat() + 7);
    else if (v.isNull() || v.isString())
      junk = Dynamic("a text past the short-string length");
    else
      continue;
    try {
      vellum::core::Reflect::setField(a, name, junk);
    } catch (const vellum::core::Error&) {
    }  // read-only
  }
  a.stats->damage += 40;
  a.stats->_z = 3;
  const auto point = [](double x, double y) { return std::make_shared<vellum::geom::Point>(x, y); };
  if (!a.list_flavors) a.list_flavors = std::make_shared<CreatureAttack::Flavors>();
  for (auto& f : *a.list_flavors) f->amount = 9, f->if_target = "big";
  a.list_flavors->push_back(make<CreatureAttackFlavor>("type_big"));
  if (!a.list_offsets) a.list_offsets = std::make_shared<EnemyAttack::Offsets>();
  for (auto& o : *a.list_offsets) o->pt->x += 5;
  a.list_offsets->push_back(make<StructStringPoint>("x", point(1, 1)));
  a.no_target->push_back("keeper");
  a._stat_grid = std::make_shared<std::vector<ArrayStringPair>>();
  a.list_attack_mult.push_back(2);
  a.list_cooldown.push_back(2);
  a.list_num_attacks.push_back(2);
  a.list_radii.push_back(2);
  a.list_effects = nullptr;
  if (a.pos_points) a.pos_points->init(point(9, 9), nullptr, point(9, 9), point(9, 9));
  if (auto pj = vellum::core::cast<ProjectileGraphics>(a.pjGfx)) pj->rotations += 3, pj->useEffect = true;
  a.splashDamageAttack = make<CreatureAttack>();
  a.ptr_owner = owner;
}

// A pooled enemy's attack records are written over in place, each as the copy a new enemy of
// its kind takes, whatever its last life left in them; a record someone else still holds (a
// projectile in flight) is left as it was and the enemy takes a new copy.
TEST_F(Factory_EnemyTest, ARecycledEnemysAttackRecordsAreWrittenOverAsFreshCopies) {
  m->wavesActive = false;
  // A third attack, a projectile's, so its graphics record is written over too.
  auto spit = factory->getEnemyAttack("spit");
  ASSERT_TRUE(spit && vellum::core::cast<ProjectileGraphics>(spit->pjGfx));
  factory->getEnemyParams("mire_rat")->list_attacks->push_back(spit);
  auto last = m->spawnEnemyManually("mire_rat", 1, "a");
  ASSERT_TRUE(last->list_attacks);
  ASSERT_EQ(last->list_attacks->size(), 3u);
  std::vector<const CreatureAttack*> before;
  for (const auto& a : *last->list_attacks) {
    spoil(*vellum::core::cast<EnemyAttack>(a), last);
    before.push_back(a.get());
  }
  const Ref<CreatureAttack> inFlight = (*last->list_attacks)[2];
  const auto held = attackState(*vellum::core::cast<EnemyAttack>(inFlight));
  last->kill();

  auto recycled = m->spawnEnemyManually("mire_rat", 2, "a");
  ASSERT_EQ(recycled.get(), last.get()) << "the pool's dead rat";
  auto fresh = m->spawnEnemyManually("mire_rat", 2, "a");
  ASSERT_NE(fresh.get(), recycled.get());
  ASSERT_TRUE(recycled->list_attacks && fresh->list_attacks);
  ASSERT_EQ(recycled->list_attacks->size(), fresh->list_attacks->size());
  EXPECT_EQ((*recycled->list_attacks)[0].get(), before[0]) << "written over in place";
  EXPECT_EQ((*recycled->list_attacks)[1].get(), before[1]);
  EXPECT_NE((*recycled->list_attacks)[2].get(), before[2]) << "a held record is not taken";
  EXPECT_EQ(attackState(*vellum::core::cast<EnemyAttack>(inFlight)), held) << "nor changed";
  for (size_t i = 0; i < fresh->list_attacks->size(); ++i) {
    SCOPED_TRACE(i);
    auto r = attackState(*vellum::core::cast<EnemyAttack>((*recycled->list_attacks)[i]));
    auto f = attackState(*vellum::core::cast<EnemyAttack>((*fresh->list_attacks)[i]));
    for (const auto& [name, value] : f) EXPECT_EQ(r[name], value) << name;
    EXPECT_EQ(r.size(), f.size());
  }
  // A kind with fewer attacks: the list is cut to its own.
  recycled->kill();
  auto hulk = m->spawnEnemyManually("bog_hulk", 1, "a");
  ASSERT_EQ(hulk.get(), recycled.get());
  auto freshHulk = m->spawnEnemyManually("bog_hulk", 1, "a");
  ASSERT_EQ(hulk->list_attacks->size(), freshHulk->list_attacks->size());
  for (size_t i = 0; i < hulk->list_attacks->size(); ++i)
    EXPECT_EQ(attackState(*vellum::core::cast<EnemyAttack>((*hulk->list_attacks)[i])),
              attackState(*vellum::core::cast<EnemyAttack>((*freshHulk->list_attacks)[i])));
}

TEST_F(Factory_EnemyTest, HighDefinitionPicksTheFirstPrescaledSkinAtOrBelowTheScale) {
  struct Case {
    bool hd;
    double scaleY;
    std::vector<std::string> skins;
    std::string skin;
    double scale;
  } const cases[] = {
      {true, 0.6, {"fur", "fur_50"}, "fur_50", 1.2},
      {true, 0.6, {"fur", "fur_66", "fur_33"}, "fur", 0.6},  // only "_50" is tried
      {true, 1.0, {"fur", "fur_100"}, "fur_100", 1.0},
      {true, 0.7, {"fur", "fur_66"}, "fur_66", 1.05},
      {true, 0.2, {"fur", "fur_25"}, "fur", 0.2},  // below every factor
      {false, 0.5, {"fur", "fur_50"}, "fur", 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hd << " " << c.scaleY << " " << c.skin);
    setHD(c.hd);
    auto g = art(c.skins);
    g->scaleX = g->scaleY = c.scaleY;
    factory->processScale(g, c.scaleY);
    EXPECT_EQ(g->skinName, c.skin);
    EXPECT_NEAR(g->scaleY, c.scale, 1e-12);
  }
}

TEST_F(Factory_EnemyTest, IconScalesAreWholeInTheOriginalStyle) {
  struct Case {
    double scale, size;
    double got;
  } const cases[] = {{2.5, -1, 2}, {0.5, -1, 1}, {-1, 48, 2}, {-1, -1, 1}};
  for (const auto& c : cases) {
    auto g = art({"fur"});
    factory->_processIconStuff(g, c.scale, c.size, false);
    EXPECT_EQ(g->scaleX, c.got) << c.scale << " " << c.size;
    EXPECT_EQ(g->scaleY, c.got);
  }
  // The HD style takes the original's factor for its own art and draws art that many times
  // finer smaller by as much: the same size, never one of its own.
  setHD(true);
  struct Fine {
    double scale, size, fineness, got;
  } const fine[] = {{0.5, -1, 1, 1}, {0.5, -1, 2, 0.5}, {2.5, -1, 4, 0.5}, {-1, 48, 2, 2},
                    {-1, 48, 1, 2}};
  for (const auto& c : fine) {
    auto g = art({"fur"});
    factory->_processIconStuff(g, c.scale, c.size, false, c.fineness);
    EXPECT_EQ(g->scaleY, c.got) << c.scale << " " << c.size << " " << c.fineness;
  }
}

TEST_F(Factory_EnemyTest, IconsPlayTheArmourAndShortAnimations) {
  auto playing = [&](const std::string& id, bool isShort, int32_t level) {
    auto icon = factory->getIcon(id, -1, -1, false, isShort, level);
    return icon->animation->get_name().value_or("");
  };
  EXPECT_EQ(playing("mire_rat", true, 1), "icon_naked_short");
  EXPECT_EQ(playing("mire_rat", false, 1), "icon_naked");
  // The per-level armour counts from level 2.
  auto rat = factory->getEnemyParams("mire_rat");
  rat->stats_up->armor_abs = 0.5;
  EXPECT_EQ(playing("mire_rat", true, 1), "icon_naked_short");
  EXPECT_EQ(playing("mire_rat", true, 2), "icon_armor_short");
}

TEST_F(Factory_EnemyTest, AnUnknownEnemyShowsTheErrorIconLaidOutAsAsked) {
  setHD(false);
  auto art = factory->getEnemyGraphic(factory->getEnemyParams("error"));
  art->skinName += "_icon";
  const double skinHeight = art->get_skin()->height;
  struct Case {
    double scale, size;
    bool isShort;
    int32_t level;
    double got;
    const char* anim;
  } const cases[] = {
      {-1, 3 * skinHeight, true, 1, 3, "icon_naked_short"},  // a height, not a scale of 72
      {2, -1, false, 1, 2, "icon_naked"},
      {-1, -1, true, 5, 1, "icon_naked_short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.anim + std::to_string(c.got));
    auto stand = factory->getIcon("no_such_rat", c.scale, c.size, false, c.isShort, c.level);
    EXPECT_EQ(stand->animation->get_name().value_or(""), c.anim);
    EXPECT_EQ(stand->frameHeight, c.got * skinHeight);
  }
}

// HD art is optional: in the HD style an icon is drawn from the "_hd" skins where the art has
// them (the brown rat) and from its own skins where it has none (the hulk, the stand-in's grey
// rat, so an unknown enemy too); the battle art likewise.
TEST_F(Factory_EnemyTest, InTheHDStyleArtWithoutHDSkinsIsTheOriginalOne) {
  // The icons drawn at factor 1 (the rat's HD icon of 96 rows stands at its own icon's 24, drawn
  // from its finer pixels) and the battle skins.
  struct Case {
    const char* id;
    double hd, original;
    const char *hdSkin, *skin;
  } const cases[] = {{"mire_rat", 24, 24, "brown_hd", "brown"},
                     {"bog_hulk", 32, 32, "moss", "moss"},
                     {"error", 24, 24, "grey", "grey"},
                     {"no_such_rat", 24, 24, nullptr, nullptr}};
  for (const auto& c : cases) {
    for (bool hd : {true, false}) {
      SCOPED_TRACE(std::string(c.id) + (hd ? " hd" : " original"));
      setHD(hd);
      auto icon = factory->getIcon(c.id, 1, -1, false, true, 1);
      ASSERT_TRUE(icon);
      EXPECT_EQ(icon->frameHeight, hd ? c.hd : c.original);
      if (c.skin) {
        EXPECT_EQ(factory->getEnemyGraphic(factory->getEnemyParams(c.id))->skinName,
                  hd ? c.hdSkin : c.skin);
      }
    }
  }
  // In battle the rat's HD art at half its size is the pre-scaled "_50" skin.
  setHD(true);
  auto art = factory->getEnemyGraphic(factory->getEnemyParams("mire_rat"));
  art->scaleX = art->scaleY = 0.5;
  factory->processScale(art, 0.5);
  EXPECT_EQ(art->skinName, "brown_hd_50");
}

// Art that lacks a skin its record names is the content's fault: one line on stderr names the
// file and the skin, the menu shows the stand-in's icon, and when the stand-in's art lacks its
// skin too there is no icon rather than an error ending the screen.
TEST_F(Factory_EnemyTest, AnIconWhoseSkinIsMissingIsToldOnceAndNeverAnError) {
  setHD(true);
  factory->getEnemyParams("bog_hulk")->skinName = std::string("tar");
  ::testing::internal::CaptureStderr();
  auto first = factory->getIcon("bog_hulk", -1, 48, false, true, 1);
  auto again = factory->getIcon("bog_hulk", -1, 48, false, true, 1);
  std::string told = ::testing::internal::GetCapturedStderr();
  const std::string line = "assets/xml/entities/enemies/bog_hulk.xml: enemy \"bog_hulk\" has no "
                           "skin \"tar\"; the \"error\" enemy's icon is shown\n";
  EXPECT_EQ(told, line) << "told once";
  ASSERT_TRUE(first && again);
  EXPECT_NE(first->graphic->key.value_or("").find("mire_rat"), std::string::npos);
  factory->getEnemyParams("error")->skinName = std::string("tar");
  ::testing::internal::CaptureStderr();
  Ref<kite::editors::EntitySprite> none;
  EXPECT_NO_THROW(none = factory->getIcon("bog_hulk", -1, 48, false, true, 1));
  told = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(none);
  EXPECT_EQ(told, "assets/xml/entities/enemies/mire_rat.xml: enemy \"error\" has no skin "
                  "\"tar\"; no icon is shown\n");
}

TEST_F(Factory_EnemyTest, LookupsFallBackToTheErrorRecords) {
  EXPECT_EQ(factory->getEnemyAttack("gnaw"), factory->getEnemyAttack("gnaw"));
  EXPECT_EQ(factory->getEnemyAttack("nothing")->name, "error");
  auto types = factory->getTypes("bog_hulk");
  EXPECT_NE(types, factory->getTypes("bog_hulk"));
  EXPECT_EQ(*types, std::vector<std::string>{"big"});
  EXPECT_EQ(factory->getEnemyAttacks("nothing")->at(0)->name, "error");
  auto stats = factory->getStats("mire_rat");
  EXPECT_NE(stats, factory->getEnemyParams("mire_rat")->stats);
  EXPECT_EQ(stats->hp, factory->getEnemyParams("mire_rat")->stats->hp);
  EXPECT_EQ(factory->getCreatureStats("nothing")->hp, factory->getEnemyParams("error")->stats->hp);
  // With no "error" records an unknown id finds nothing.
  hub->list_enemies->clear();
  hub->list_enemy_attacks->clear();
  EXPECT_FALSE(factory->getStats("nothing"));
  EXPECT_FALSE(factory->getEnemyAttack("nothing"));
}

TEST_F(Factory_EnemyTest, GraphicsNeedANameOrARecord) {
  auto message = [&](const std::optional<std::string>& name) {
    try {
      factory->getEnemyGraphic(name, nullptr);
    } catch (const vellum::core::Error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message(std::nullopt), "must supply either name or params!");
  EXPECT_EQ(message("no_such_rat"), "can't find params. (name = no_such_rat, params = null)");
  EXPECT_EQ(factory->getEnemyGraphic(std::string("mire_rat"), nullptr)->skinName, "brown");
}

}  // namespace
}  // namespace com::corvanta::vexil
