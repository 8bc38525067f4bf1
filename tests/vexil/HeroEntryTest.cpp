/*
 * Pins the exact text a hero entry prints, fresh and filled in, and what destroy() leaves of its
 * lists.
 */
#include "vexil/party/HeroEntry.h"

#include <gtest/gtest.h>

#include "vexil/party/SkillEntry.h"
#include "vexil/util/StructStringStringInt.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;

TEST(HeroEntryTest, TextForms) {
  auto fresh = make<HeroEntry>();
  EXPECT_EQ(fresh->points, 0);
  // Unset texts and lists print as null, while numbers print as 0.
  EXPECT_EQ(fresh->toString(),
            "HeroEntry{handle:null, name:null, class:null, lvl:0, xp:0, bio:null, skills: null, "
            "points: 0, equip:null}");
  auto h = make<HeroEntry>();
  h->handle = "ash";
  h->name = "ash";
  h->_class = "archer";
  h->level = 3;
  h->xp = 12.5;
  h->bio = "A Bio";
  h->points = -1;
  h->skills = std::make_shared<HeroEntry::Skills>(
      HeroEntry::Skills{make<SkillEntry>("attack", "volley", 1)});
  // The armor has an empty second text, which prints as nothing after "b:" and not as null.
  h->equipment = std::make_shared<HeroEntry::Equipment>(
      HeroEntry::Equipment{make<StructStringStringInt>("weapon", "bow", 2),
                           make<StructStringStringInt>("armor", "", 0)});
  EXPECT_EQ(
      h->toString(),
      "HeroEntry{handle:ash, name:ash, class:archer, lvl:3, xp:12.5, bio:A Bio, skills: "
      "[{type:attack, id:volley, level:1}], points: -1, equip:[{a:weapon, b:bow, x:2},{a:armor, "
      "b:, x:0}]}");
  // A second hold on the list, to see that destroy() empties the list itself besides letting go of
  // it.
  auto skills = h->skills;
  h->destroy();
  EXPECT_EQ(h->skills, nullptr);
  EXPECT_EQ(h->equipment, nullptr);
  EXPECT_TRUE(skills->empty());
  // A second destroy() finds both lists null already and must do no harm.
  h->destroy();
}

}  // namespace
}  // namespace com::corvanta::vexil
