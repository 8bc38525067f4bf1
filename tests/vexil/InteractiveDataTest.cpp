/*
 * Parses short feature elements and checks the InteractiveData records that come out: the values
 * taken for absent attributes, the optional owner and bomb blocks, and copying. The tests get
 * their records through read() and then compare fields. The last one changes a copy and looks back
 * at the source, to show that the two share no nested object.
 */
#include <gtest/gtest.h>

#include "vellum/xml/XmlElement.h"
#include "vexil/data/InteractiveData.h"

namespace com::corvanta::vexil {
namespace {

using vellum::xml::XmlElement;

// The parsed document wraps the feature, so its first element is what fromXML receives.
vellum::core::Ref<InteractiveData> read(const char* xml) {
  return InteractiveData::fromXML(XmlElement::parse(xml, "test/index.xml").firstElement());
}

TEST(InteractiveData, AFeatureWithOnlyANameTakesEveryDefault) {
  auto d = read(R"(<feature name="Crate"/>)");
  EXPECT_EQ(d->id, "crate") << "the name is lower-cased";
  EXPECT_EQ(d->type, "");
  EXPECT_EQ(d->x, 0);
  EXPECT_EQ(d->y, 0);
  EXPECT_EQ(d->z, 0);
  EXPECT_DOUBLE_EQ(d->offset->x, 0);
  EXPECT_DOUBLE_EQ(d->offset->y, 0);
  EXPECT_EQ(d->terrain, "");
  EXPECT_FALSE(d->owner);
  EXPECT_FALSE(d->bomb);
  EXPECT_FALSE(d->center);
}

TEST(InteractiveData, OwnerAndBombBlocksWithTheirDefaults) {
  auto d = read(R"(<feature name="b" type="Bomb"><owner type="defender" class="Archer"
      handle="h1" skill="Fire"/><bomb sfx="boom" sfx_splash="splash"/></feature>)");
  EXPECT_EQ(d->type, "Bomb") << "the type is taken as written";
  ASSERT_TRUE(d->owner);
  EXPECT_EQ(d->owner->type, "defender");
  EXPECT_EQ(d->owner->classID, "Archer");
  EXPECT_EQ(d->owner->handle, "h1");
  EXPECT_EQ(d->owner->skill, "Fire");
  // -1 marks an absent skill_level; the second record below writes 3 and gets 3.
  EXPECT_EQ(d->owner->skillLevel, -1);
  ASSERT_TRUE(d->bomb);
  // A bare bomb block has size 1 but base damage 0, so the two numeric defaults differ.
  EXPECT_EQ(d->bomb->size, 1);
  EXPECT_EQ(d->bomb->baseDmg, 0);
  EXPECT_EQ(d->bomb->sfx, "boom");
  EXPECT_EQ(d->bomb->sfxSplash, "splash");
  auto full = read(R"(<feature name="b"><owner skill_level="3"/><bomb base_dmg="2.5" size="4"/></feature>)");
  EXPECT_EQ(full->owner->skillLevel, 3);
  EXPECT_EQ(full->owner->type, "");
  EXPECT_EQ(full->bomb->baseDmg, 2.5);
  EXPECT_EQ(full->bomb->size, 4);
}

TEST(InteractiveData, CopiesShareNothingAndResetTouchesOnlyTheMultipliers) {
  auto d = read(R"(<feature name="b" type="bomb" x="2" y="3" z="4" center="1">
      <offset x="0.5" y="1"/><terrain value="wall"/><owner skill_level="2"/>
      <bomb base_dmg="5"/></feature>)");
  auto c = d->copy();
  // The reset puts 1 into x, y, z and the bomb's base damage of the copy, and leaves its terrain
  // and center as they were. If the bomb block were shared, d would read 1 below instead of 5.
  c->resetBaseValues();
  EXPECT_EQ(c->x, 1);
  EXPECT_EQ(c->y, 1);
  EXPECT_EQ(c->z, 1);
  EXPECT_EQ(c->bomb->baseDmg, 1);
  c->offset->x = 9;
  c->owner->skillLevel = 7;
  EXPECT_EQ(d->x, 2) << "the record the copy was made from stays";
  EXPECT_EQ(d->bomb->baseDmg, 5);
  EXPECT_DOUBLE_EQ(d->offset->x, 0.5);
  EXPECT_EQ(d->owner->skillLevel, 2);
  EXPECT_TRUE(c->center);
  EXPECT_EQ(c->terrain, "wall");

  auto plain = read(R"(<feature name="p" x="2"/>)");
  // With no bomb block there is no damage to reset, and the reset must not create a block.
  plain->resetBaseValues();
  EXPECT_EQ(plain->x, 1);
  EXPECT_FALSE(plain->bomb);
  // A record made in code has no offset; its copy keeps none.
  auto bare = vellum::core::make<InteractiveData>();
  EXPECT_FALSE(bare->copy()->offset);
  EXPECT_EQ(bare->toString(), "InteractiveData(null) type=null xyz=(0,0,0) bomb=null owner=null");
}

}  // namespace
}  // namespace com::corvanta::vexil
