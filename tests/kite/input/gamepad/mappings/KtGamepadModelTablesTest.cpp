/*
 * Holds the expected lookup table of each controller model, and of each Wii attachment, against
 * the mapping classes. Small builders turn compact lists of raw ids into a ModelTable, and
 * tables() collects one per layout. The parameterised tests then ask the mapping for ids well
 * beyond both ends of the tables, so unexpected extra entries fail as well as wrong ones. Three
 * separate tests cover the base mapping, switching attachments on a live mapping, and the stick
 * descriptions that mappings share.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/mappings/LogitechMapping.h"
#include "kite/input/gamepad/mappings/MFiMapping.h"
#include "kite/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "kite/input/gamepad/mappings/OUYAMapping.h"
#include "kite/input/gamepad/mappings/PS4Mapping.h"
#include "kite/input/gamepad/mappings/PSVitaMapping.h"
#include "kite/input/gamepad/mappings/WiiRemoteMapping.h"
#include "kite/input/gamepad/mappings/XInputMapping.h"

using namespace kite::input::gamepad;
using namespace kite::input::gamepad::mappings;
using vellum::core::make;
using vellum::core::Ref;
using ID = KtGamepadInputID;
using Att = KtGamepadAttachment;

namespace {

// One model (and attachment) with its whole table as the controller documentation gives it:
// every input id with a raw id, every raw id that maps back, the sticks' axes and the axis
// flags. Everything not listed must answer -1 or NONE.
struct ModelTable {
  // Also becomes the last part of the test's name, so it must be unique and made of letters,
  // digits or underscores.
  std::string name;
  // Builds a new mapping for each test, so one test's mapping object isn't reused by the next.
  std::function<Ref<KtGamepadMapping>()> make;
  // Includes the digital stick directions, which the reverse table below leaves out: a direction
  // has a raw id, but that raw id doesn't lead back to it.
  std::map<int32_t, int32_t> raw;  // input id -> raw id
  std::map<int32_t, int32_t> id;   // raw id -> input id
  std::vector<int32_t> leftStick;  // x, y, up, down, left, right; empty: none
  std::vector<int32_t> rightStick;
  bool motion = false;
  bool pointer = false;
  std::vector<int32_t> flipped;
  std::vector<int32_t> motionAxes;
};

// GoogleTest prints parameters through this, so a failing case shows its model's name instead of a
// dump of bytes.
std::ostream& operator<<(std::ostream& os, const ModelTable& t) {
  return os << t.name;
}

// The digital-direction rows of a stick, in the id order up, right, down, left.
void addDirections(std::map<int32_t, int32_t>& raw, int32_t firstID, int32_t up, int32_t down,
                   int32_t left, int32_t right) {
  // The arguments come as up, down, left, right, like the stick lists, but the ids run up, right,
  // down, left. For XInput's left stick, 21, 22, 23, 24 are stored as 21, 24, 22, 23.
  raw[firstID] = up;
  raw[firstID + 1] = right;
  raw[firstID + 2] = down;
  raw[firstID + 3] = left;
}

// Turns a table of input id to raw id around. Ids listed in oneWay are left out: they have a raw
// id, but the mapping answers NONE when asked for that raw id. If two ids share a raw id, the
// higher one stays.
std::map<int32_t, int32_t> reverse(const std::map<int32_t, int32_t>& raw,
                                   const std::vector<int32_t>& oneWay) {
  std::map<int32_t, int32_t> back;
  for (auto [id, r] : raw) {
    // Only -1 means no raw id. Another negative number, such as Logitech's -5, is kept as a real
    // entry. The range check relies on the eight direction ids being consecutive.
    bool skip = r == -1 || (id >= ID::LEFT_STICK_DIGITAL_UP && id <= ID::RIGHT_STICK_DIGITAL_LEFT);
    for (int32_t w : oneWay) skip = skip || w == id;
    if (!skip) back[r] = id;
  }
  return back;
}

// Builds the table of a model with two sticks. Both stick lists must hold all six values, since
// the directions are read from positions 2 to 5. With triggersMapBack false, the triggers keep
// their raw ids but are missing from the reverse table.
ModelTable standard(std::string name, std::function<Ref<KtGamepadMapping>()> make,
                    std::map<int32_t, int32_t> buttons, std::vector<int32_t> left,
                    std::vector<int32_t> right, bool triggersMapBack) {
  ModelTable t;
  t.name = std::move(name);
  t.make = std::move(make);
  t.raw = buttons;
  t.leftStick = left;
  t.rightStick = right;
  std::vector<int32_t> oneWay;
  if (!triggersMapBack) oneWay = {ID::LEFT_TRIGGER, ID::RIGHT_TRIGGER};
  // Reversed before the directions are added, so their raw ids are expected to give NONE.
  t.id = reverse(buttons, oneWay);
  addDirections(t.raw, ID::LEFT_STICK_DIGITAL_UP, left[2], left[3], left[4], left[5]);
  addDirections(t.raw, ID::RIGHT_STICK_DIGITAL_UP, right[2], right[3], right[4], right[5]);
  return t;
}

// Pairs raw ids with input ids by position, so the order in the comment below is binding and a
// list may have at most 17 entries. An entry of -1 is dropped, and the tests then expect -1 for
// that id.
std::map<int32_t, int32_t> faceTable(std::vector<int32_t> r) {
  // A, B, X, Y, LB, RB, BACK, START, LSC, RSC, GUIDE, UP, DOWN, LEFT, RIGHT, LT, RT
  const int32_t ids[] = {ID::A,
                         ID::B,
                         ID::X,
                         ID::Y,
                         ID::LEFT_SHOULDER,
                         ID::RIGHT_SHOULDER,
                         ID::BACK,
                         ID::START,
                         ID::LEFT_STICK_CLICK,
                         ID::RIGHT_STICK_CLICK,
                         ID::GUIDE,
                         ID::DPAD_UP,
                         ID::DPAD_DOWN,
                         ID::DPAD_LEFT,
                         ID::DPAD_RIGHT,
                         ID::LEFT_TRIGGER,
                         ID::RIGHT_TRIGGER};
  std::map<int32_t, int32_t> m;
  for (size_t i = 0; i < r.size(); ++i)
    if (r[i] != -1) m[ids[i]] = r[i];
  return m;
}

// Delays making the mapping until a test runs. No attachment and Att::NONE are different things:
// with no value set_attachment doesn't run, and a Wii remote mapping then has no sticks.
template <typename M>
std::function<Ref<KtGamepadMapping>()> maker(std::optional<Att> att = std::nullopt) {
  return [att] { return make<M>(att); };
}

// Like standard(), for layouts in which sticks, motion and pointer vary. The two direction flags
// are separate from the stick lists because a stick can exist without digital direction ids. A
// flag may be true only if its list has six values.
ModelTable wii(std::string name, std::function<Ref<KtGamepadMapping>()> mk,
               std::map<int32_t, int32_t> raw, std::vector<int32_t> oneWay,
               std::vector<int32_t> left, std::vector<int32_t> right, bool motion, bool pointer,
               std::vector<int32_t> flipped, std::vector<int32_t> motionAxes, bool leftDirections,
               bool rightDirections) {
  ModelTable t{std::move(name), std::move(mk), raw,       reverse(raw, oneWay), left, right, motion,
               pointer,         flipped,       motionAxes};
  if (leftDirections)
    addDirections(t.raw, ID::LEFT_STICK_DIGITAL_UP, left[2], left[3], left[4], left[5]);
  if (rightDirections)
    addDirections(t.raw, ID::RIGHT_STICK_DIGITAL_UP, right[2], right[3], right[4], right[5]);
  return t;
}

// Takes rows of input id and raw id and drops those with -1. If an id is listed twice, the later
// row wins.
std::map<int32_t, int32_t> wiiRows(std::vector<std::pair<int32_t, int32_t>> rows) {
  std::map<int32_t, int32_t> m;
  for (auto [id, r] : rows)
    if (r != -1) m[id] = r;
  return m;
}

std::vector<ModelTable> tables() {
  // Six values in the order x, y, up, down, left, right; the first two are axes and the rest raw
  // direction ids.
  const std::vector<int32_t> xLeft{0, 1, 21, 22, 23, 24}, xRight{2, 3, 25, 26, 27, 28};
  std::vector<ModelTable> t;
  t.push_back(standard("XInput", maker<XInputMapping>(),
                       faceTable({6, 7, 8, 9, 15, 16, 10, 12, 13, 14, 11, 17, 18, 19, 20, 4, 5}),
                       xLeft, xRight, true));
  // The same raw ids as XInput. The difference is the last argument: raw 4 gives LEFT_TRIGGER for
  // XInput but NONE here.
  t.push_back(standard("MFi", maker<MFiMapping>(),
                       faceTable({6, 7, 8, 9, 15, 16, 10, 12, 13, 14, 11, 17, 18, 19, 20, 4, 5}),
                       xLeft, xRight, false));
  // The buttons match XInput, but the directions start one higher, at 22.
  t.push_back(standard("PS4", maker<PS4Mapping>(),
                       faceTable({6, 7, 8, 9, 15, 16, 10, 12, 13, 14, 11, 17, 18, 19, 20, 4, 5}),
                       {0, 1, 22, 23, 24, 25}, {2, 3, 26, 27, 28, 29}, false));
  // Both sticks use the directions 21 to 24, so pushing up on either has the same raw id. The
  // stick clicks, guide button and triggers have none.
  auto vita = standard("PSVita", maker<PSVitaMapping>(),
                       faceTable({6, 7, 8, 9, 15, 16, 10, 12, -1, -1, -1, 17, 18, 19, 20, -1, -1}),
                       {0, 1, 21, 22, 23, 24}, {2, 3, 21, 22, 23, 24}, false);
  // The y axes of both sticks.
  vita.flipped = {1, 3};
  t.push_back(vita);
  // Numbers for axes and buttons overlap in this table: 0 and 1 are the left stick's axes as well
  // as A and B, and 11 and 14 are the right stick's axes as well as its click and D-pad right.
  t.push_back(standard("OUYA", maker<OUYAMapping>(),
                       faceTable({0, 1, 3, 4, 6, 7, -1, -1, 10, 11, 2, 16, 15, 13, 14, 8, 9}),
                       {0, 1, 23, 24, 25, 26}, {11, 14, 27, 28, 29, 30}, true));
  // The guide button's -5 is a real table entry and must be found in both directions, which is why
  // the raw id test starts at -6.
  t.push_back(standard("Logitech", maker<LogitechMapping>(),
                       faceTable({1, 2, 0, 3, 4, 5, 8, 9, 10, 11, -5, 16, 17, 18, 19, 6, 7}),
                       {0, 1, 24, 25, 26, 27}, {2, 3, 28, 29, 30, 31}, true));

  // The bare remote's D-pad presented as a stick: its directions are the D-pad's own raw ids, 22
  // to 25.
  const std::vector<int32_t> remoteDpad{0, 1, 22, 23, 24, 25}, none{};
  const std::vector<int32_t> wLeft{0, 1, 28, 29, 30, 31}, wRight{2, 3, 32, 33, 34, 35};
  // Passed as one-way ids: tilt has a raw axis, but asking for that axis gives NONE.
  const std::vector<int32_t> tilt{ID::TILT_PITCH, ID::TILT_ROLL};
  // Att::NONE is passed explicitly so that the D-pad stick is set up. Its direction flag is false,
  // so the left stick's digital ids answer -1 and 22 to 25 belong to the D-pad ids.
  t.push_back(wii("WiiRemote", maker<WiiRemoteMapping>(Att::NONE),
                  wiiRows({{ID::A, 11},
                           {ID::B, 12},
                           {ID::X, 9},
                           {ID::Y, 10},
                           {ID::BACK, 14},
                           {ID::START, 13},
                           {ID::GUIDE, 15},
                           {ID::DPAD_UP, 22},
                           {ID::DPAD_DOWN, 23},
                           {ID::DPAD_LEFT, 24},
                           {ID::DPAD_RIGHT, 25},
                           {ID::TILT_PITCH, 2},
                           {ID::TILT_ROLL, 3}}),
                  tilt, remoteDpad, none, true, false, {4}, {2, 3}, false, false));
  // Compared with the bare remote, pitch and roll swap axes: pitch is 3 and roll is 2. The D-pad
  // moves to 5 to 8, and the left stick gets directions of its own.
  t.push_back(wii("WiiRemoteNunchuk", maker<WiiRemoteMapping>(Att::WII_NUNCHUCK),
                  wiiRows({{ID::A, 9},
                           {ID::B, 10},
                           {ID::X, 13},
                           {ID::Y, 14},
                           {ID::LEFT_SHOULDER, 11},
                           {ID::BACK, 16},
                           {ID::START, 15},
                           {ID::GUIDE, 17},
                           {ID::DPAD_UP, 5},
                           {ID::DPAD_DOWN, 6},
                           {ID::DPAD_LEFT, 7},
                           {ID::DPAD_RIGHT, 8},
                           {ID::LEFT_TRIGGER, 12},
                           {ID::TILT_PITCH, 3},
                           {ID::TILT_ROLL, 2}}),
                  tilt, wLeft, none, true, false, {4}, {2, 3}, true, false));
  // Axes 2 and 3 now belong to the right stick, so no axis is marked for motion although the
  // mapping still reports motion support. A and B are 10 and 9, the reverse of the Nunchuk order.
  t.push_back(wii("WiiRemoteClassic", maker<WiiRemoteMapping>(Att::WII_CLASSIC_CONTROLLER),
                  wiiRows({{ID::A, 10},
                           {ID::B, 9},
                           {ID::X, 11},
                           {ID::Y, 12},
                           {ID::LEFT_SHOULDER, 15},
                           {ID::RIGHT_SHOULDER, 16},
                           {ID::BACK, 18},
                           {ID::START, 17},
                           {ID::GUIDE, 19},
                           {ID::DPAD_UP, 5},
                           {ID::DPAD_DOWN, 6},
                           {ID::DPAD_LEFT, 7},
                           {ID::DPAD_RIGHT, 8},
                           {ID::LEFT_TRIGGER, 13},
                           {ID::RIGHT_TRIGGER, 14},
                           {ID::EXTRA_0, 20},
                           {ID::EXTRA_1, 21}}),
                  {}, wLeft, wRight, true, false, {4}, {}, true, true));
  // Both sticks share the directions 26 to 29.
  const std::vector<int32_t> mLeft{0, 1, 26, 27, 28, 29}, mRight{2, 3, 26, 27, 28, 29};
  const std::vector<int32_t> ptr{ID::POINTER_X, ID::POINTER_Y};
  // The bare remote has no sticks at all on this adapter. It reports pointer support, but no
  // pointer id has a raw id here.
  t.push_back(wii("Mayflash", maker<MayflashWiiRemoteMapping>(),
                  wiiRows({{ID::A, 10},
                           {ID::B, 11},
                           {ID::X, 8},
                           {ID::Y, 9},
                           {ID::BACK, 12},
                           {ID::START, 13},
                           {ID::GUIDE, 19},
                           {ID::DPAD_UP, 22},
                           {ID::DPAD_DOWN, 23},
                           {ID::DPAD_LEFT, 24},
                           {ID::DPAD_RIGHT, 25}}),
                  {}, none, none, false, true, {}, {}, false, false));
  // The pointer ids read axes 2 and 3 and are one-way, as tilt is for the plain remote.
  t.push_back(wii("MayflashNunchuk", maker<MayflashWiiRemoteMapping>(Att::WII_NUNCHUCK),
                  wiiRows({{ID::A, 10},
                           {ID::B, 11},
                           {ID::X, 8},
                           {ID::Y, 9},
                           {ID::LEFT_SHOULDER, 15},
                           {ID::BACK, 12},
                           {ID::START, 13},
                           {ID::GUIDE, 19},
                           {ID::DPAD_UP, 4},
                           {ID::DPAD_DOWN, 5},
                           {ID::DPAD_LEFT, 6},
                           {ID::DPAD_RIGHT, 7},
                           {ID::LEFT_TRIGGER, 14},
                           {ID::POINTER_X, 2},
                           {ID::POINTER_Y, 3}}),
                  ptr, mLeft, none, false, true, {}, {}, true, false));
  // Axes 2 and 3 become the right stick, so the pointer ids lose their raw ids while the support
  // flag stays true. The triggers take 12 and 13, and back and start move to 16 and 17.
  t.push_back(wii("MayflashClassic", maker<MayflashWiiRemoteMapping>(Att::WII_CLASSIC_CONTROLLER),
                  wiiRows({{ID::A, 10},
                           {ID::B, 11},
                           {ID::X, 8},
                           {ID::Y, 9},
                           {ID::LEFT_SHOULDER, 14},
                           {ID::RIGHT_SHOULDER, 15},
                           {ID::BACK, 16},
                           {ID::START, 17},
                           {ID::GUIDE, 19},
                           {ID::DPAD_UP, 4},
                           {ID::DPAD_DOWN, 5},
                           {ID::DPAD_LEFT, 6},
                           {ID::DPAD_RIGHT, 7},
                           {ID::LEFT_TRIGGER, 12},
                           {ID::RIGHT_TRIGGER, 13}}),
                  {}, mLeft, mRight, false, true, {}, {}, true, true));
  return t;
}

// Compares all six values at once. An empty list means that the mapping must have no stick there.
void expectStick(const Ref<KtGamepadAnalogStick>& stick, const std::vector<int32_t>& want,
                 const char* which) {
  if (want.empty()) {
    EXPECT_FALSE(stick) << which;
    return;
  }
  // A failed ASSERT leaves this helper alone, which protects the reads below from a null stick.
  // The calling test goes on with its other checks.
  ASSERT_TRUE(stick) << which;
  EXPECT_EQ((std::vector<int32_t>{stick->x, stick->y, stick->rawUp, stick->rawDown, stick->rawLeft,
                                  stick->rawRight}),
            want)
      << which;
}

class KtGamepadModelTablesTest : public ::testing::TestWithParam<ModelTable> {};

TEST_P(KtGamepadModelTablesTest, EveryInputIdGivesTheTablesRawId) {
  const auto& t = GetParam();
  auto mapping = t.make();
  // Reaches past both ends of the table, so ids with no entry are checked for -1 too. That
  // includes ANY at -2 and NONE at -1.
  for (int32_t id = -3; id <= 45; ++id) {
    auto it = t.raw.find(id);
    EXPECT_EQ(mapping->getRawID(id), it == t.raw.end() ? -1 : it->second)
        << "id " << KtGamepadInputID::toString(id).value_or(std::to_string(id));
  }
}

TEST_P(KtGamepadModelTablesTest, EveryRawIdGivesTheTablesInputId) {
  const auto& t = GetParam();
  auto mapping = t.make();
  for (int32_t raw = -6; raw <= 40; ++raw) {
    auto it = t.id.find(raw);
    EXPECT_EQ(mapping->getID(raw), it == t.id.end() ? ID::NONE : it->second) << "raw " << raw;
  }
}

TEST_P(KtGamepadModelTablesTest, SticksAndAxisFlags) {
  const auto& t = GetParam();
  auto mapping = t.make();
  expectStick(mapping->leftStick, t.leftStick, "left");
  expectStick(mapping->rightStick, t.rightStick, "right");
  // Must be the same object as the field and not an equal copy. For a model without that stick
  // both sides are null.
  EXPECT_EQ(mapping->getAnalogStick(ID::LEFT_ANALOG_STICK), mapping->leftStick);
  EXPECT_EQ(mapping->getAnalogStick(ID::RIGHT_ANALOG_STICK), mapping->rightStick);
  EXPECT_FALSE(mapping->getAnalogStick(ID::ANY));
  EXPECT_EQ(mapping->supportsMotion, t.motion);
  EXPECT_EQ(mapping->supportsPointer, t.pointer);
  // Goes over unlisted axes as well, so a flag set on the wrong axis fails and not just a missing
  // one.
  for (int32_t axis = -1; axis <= 30; ++axis) {
    bool flipped = std::find(t.flipped.begin(), t.flipped.end(), axis) != t.flipped.end();
    bool motion = std::find(t.motionAxes.begin(), t.motionAxes.end(), axis) != t.motionAxes.end();
    EXPECT_EQ(mapping->isAxisFlipped(axis), flipped) << "axis " << axis;
    EXPECT_EQ(mapping->isAxisForMotion(axis), motion) << "axis " << axis;
  }
}

// A binding captured from a raw button and shown again must name the same button.
TEST_P(KtGamepadModelTablesTest, ButtonsRoundTripThroughTheirRawIds) {
  const auto& t = GetParam();
  auto mapping = t.make();
  // Starts from the reverse table, so one-way ids such as tilt don't take part. For Logitech, raw
  // 0 gives X, and X gives 0 again.
  for (auto [raw, id] : t.id) EXPECT_EQ(mapping->getRawID(mapping->getID(raw)), raw);
}

INSTANTIATE_TEST_SUITE_P(Models, KtGamepadModelTablesTest, ::testing::ValuesIn(tables()),
                         [](const auto& info) { return info.param.name; });

// A mapping class that overrides nothing gets these answers, so an unmapped control reads as none
// instead of as some button.
TEST(KtGamepadMappingTest, TheBaseMapsNothing) {
  auto m = make<KtGamepadMapping>();
  for (int32_t i = -3; i <= 45; ++i) {
    EXPECT_EQ(m->getID(i), ID::NONE);
    EXPECT_EQ(m->getRawID(i), -1);
    EXPECT_FALSE(m->isAxisFlipped(i));
    EXPECT_FALSE(m->isAxisForMotion(i));
  }
  EXPECT_EQ(m->attachment, Att::NONE);
  EXPECT_EQ(m->set_attachment(Att::WII_NUNCHUCK), Att::WII_NUNCHUCK);
}

TEST(KtGamepadMappingTest, AWiiMappingSwitchesLayoutsAndSticksWithItsAttachment) {
  auto m = make<WiiRemoteMapping>();
  EXPECT_FALSE(m->leftStick);  // no attachment given: set_attachment never ran
  EXPECT_EQ(m->getRawID(ID::DPAD_UP), 22);
  // D-pad up moves from 22 to 5 on the same object, so the lookups must consult the current
  // attachment on each call.
  m->set_attachment(Att::WII_NUNCHUCK);
  EXPECT_EQ(m->getRawID(ID::DPAD_UP), 5);
  EXPECT_EQ(m->getRawID(ID::TILT_PITCH), 3);
  EXPECT_FALSE(m->rightStick);
  m->set_attachment(Att::WII_CLASSIC_CONTROLLER);
  EXPECT_EQ(m->getRawID(ID::A), 10);
  // Axis 2 carried roll with the Nunchuk. With the classic controller it is the right stick's x
  // and must no longer count as motion.
  EXPECT_FALSE(m->isAxisForMotion(2));
  // Each layout's lookups answer whatever the attachment.
  EXPECT_EQ(m->getRawDefault(ID::A), 11);
  EXPECT_EQ(m->getIDNunchuk(13), ID::X);
}

// Two XInput mappings hold the same stick object, so a change made through one reaches the other.
// The direction lookup reads that object at the time of the call, which is why 99 comes back.
TEST(KtGamepadMappingTest, SingleLayoutStickDirectionsAreReadFromTheSharedDescription) {
  auto m = make<XInputMapping>();
  EXPECT_EQ(m->leftStick.get(), make<XInputMapping>()->leftStick.get());
  int32_t saved = m->leftStick->rawUp;
  m->leftStick->rawUp = 99;
  EXPECT_EQ(m->getRawID(ID::LEFT_STICK_DIGITAL_UP), 99);
  // Later tests would see 99 without this. The check above is an EXPECT, which carries on after a
  // failure, so the value is put back in that case too.
  m->leftStick->rawUp = saved;
}

}  // namespace
