/*
 * Checks that a projectile's graphics record reads its fields from XML and that copies are
 * separate objects with equal values. One test copies the record directly, the other copies a
 * whole enemy attack and inspects the record inside the result.
 */
#include "vexil/creatures/ProjectileGraphics.h"

#include <gtest/gtest.h>

#include "vellum/xml/XmlElement.h"
#include "vexil/creatures/EnemyAttack.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::xml::XmlElement;

TEST(ProjectileGraphics, FromXMLAndCopy) {
  auto g = ProjectileGraphics::fromXML(
      XmlElement::parse("<graphic name='' id='Arrow' rotations='8' width='12' height='6' "
                        "off_x='-1' off_y='2' frames='4' framerate='x'/>",
                        "g")
          .firstElement());
  // The empty name falls back to the id in lower case, so Arrow becomes arrow. Further down, the
  // framerate x is not a number and reads as 0.
  EXPECT_EQ(g->name, "arrow");
  EXPECT_EQ(g->rotations, 8);
  EXPECT_EQ(g->width, 12);
  EXPECT_EQ(g->height, 6);
  EXPECT_EQ(g->off_x, -1);
  EXPECT_EQ(g->off_y, 2);
  EXPECT_EQ(g->frames, 4);
  EXPECT_EQ(g->framerate, 0);
  EXPECT_FALSE(g->useEffect);
  // Set after parsing, since the XML leaves it false; only a real copy of the flag can make it
  // true in c.
  g->useEffect = true;
  auto c = g->copy();
  EXPECT_NE(c, g);
  EXPECT_EQ(c->name, "arrow");
  EXPECT_TRUE(c->useEffect);
  EXPECT_EQ(c->width, 12);
  EXPECT_EQ(c->frames, 4);
  auto none = ProjectileGraphics::fromXML(XmlElement::parse("<graphic/>", "g").firstElement());
  EXPECT_EQ(none->name, "");
  EXPECT_EQ(none->rotations + none->width + none->height + none->frames, 0);
}

TEST(ProjectileGraphics, AnEnemyAttackCopyHasItsOwn) {
  auto pj = make<ProjectileGraphics>();
  pj->name = "glob";
  pj->useEffect = true;
  auto a = make<EnemyAttack>("spit", "ranged", make<EnemyAttackStats>(3, 1, 1, 0, 0, 0), 0, 0,
                             "attack_spit", 0, false, "", pj);
  auto c = vellum::core::cast<EnemyAttack>(a->copy());
  auto cpj = vellum::core::cast<ProjectileGraphics>(c->pjGfx);
  ASSERT_NE(cpj, nullptr);
  // A different object, so changing one attack's graphics leaves the other's alone.
  EXPECT_NE(cpj, pj);
  EXPECT_EQ(cpj->name, "glob");
  EXPECT_TRUE(cpj->useEffect);
}

}  // namespace
}  // namespace com::corvanta::vexil
