/*
 * Checks the lookup between gamepad input names and their numeric ids in both directions, one test
 * per direction and a last one that holds the two maps against each other.
 */
#include "kite/input/gamepad/KtGamepadInputID.h"

#include <gtest/gtest.h>

using kite::input::gamepad::KtGamepadInputID;

TEST(KtGamepadInputIDTest, NamesAreLookedUpWholeInAnyLetterCase) {
  EXPECT_EQ(KtGamepadInputID::fromString("A"), 0);
  EXPECT_EQ(KtGamepadInputID::fromString("a"), 0);
  EXPECT_EQ(KtGamepadInputID::fromString("aNy"), -2);
  // -1 is both the id of "none" and the answer for text that matches no name, so a caller can't
  // tell the two apart by the result.
  EXPECT_EQ(KtGamepadInputID::fromString("none"), -1);
  EXPECT_EQ(KtGamepadInputID::fromString(""), -1);
  EXPECT_EQ(KtGamepadInputID::fromString("DPAD"), 21);
  EXPECT_EQ(KtGamepadInputID::fromString("dpad_up"), 11);
  EXPECT_EQ(KtGamepadInputID::fromString("Left_Shoulder"), 4);
  // The underscore is part of the name. A space or hyphen in its place isn't normalised, so the
  // lookup fails.
  EXPECT_EQ(KtGamepadInputID::fromString("LEFT SHOULDER"), -1);
  EXPECT_EQ(KtGamepadInputID::fromString("LEFT-SHOULDER"), -1);
}

TEST(KtGamepadInputIDTest, IdsWithoutANameGiveNoString) {
  EXPECT_EQ(KtGamepadInputID::toString(0), "A");
  EXPECT_EQ(KtGamepadInputID::toString(21), "DPAD");
  // 22 and 25 are gaps inside the id range. -1 has no text either, although "none" reads as -1.
  for (int id : {-3, -1, 22, 25, 42}) EXPECT_FALSE(KtGamepadInputID::toString(id)) << id;
}

TEST(KtGamepadInputIDTest, BothMapsHoldTheSameThirtyNinePairs) {
  EXPECT_EQ(KtGamepadInputID::fromStringMap().size(), 39u);
  EXPECT_EQ(KtGamepadInputID::toStringMap().size(), 39u);
  for (const auto& [id, name] : KtGamepadInputID::toStringMap())
    EXPECT_EQ(KtGamepadInputID::fromString(name), id) << name;
}
