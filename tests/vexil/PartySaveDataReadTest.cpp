// Reading a save's party section into a fresh party record, over the party fixture's classes
// (knight, mcguffin, berserker, ghost), and the record's own list operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "kite/addons/ui/U.h"
#include "vellum/core/Trace.h"
#include "vexil/PartyFixture.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/PartySaveData.h"
#include "vexil/party/SkillLevels.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;
using Texts = std::vector<std::string>;

// Builds small save documents as text, reads them through the party section's reader and checks
// the record, its characters and the trace lines that come out. The doc helper wraps a body as a
// whole document, read turns it into a fresh record and checks the outcome, and the tests then
// look into that record. While a test runs, trace output lands in one shared list, so a test that
// reads several documents and compares the lines has to clear the list between them. The last test
// needs no document: it works directly on a record and a character save.
class PartySaveDataReadTest : public testing::PartyFixture {
 protected:
  void SetUp() override {
    PartyFixture::SetUp();
    // The hook goes in after the base set-up, so lines traced while the fixture's classes are
    // built don't count. It holds a pointer to this fixture and appends to its list.
    vellum::core::Trace::set([this](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
      traced.push_back(v.as<std::string>());
    });
  }
  void TearDown() override {
    // Taken out before the base tear-down: the hook points at this fixture, and a line traced
    // after the fixture is gone would be written into a destroyed list.
    vellum::core::Trace::set(nullptr);
    PartyFixture::TearDown();
  }

  // Nearly each value here is written differently from how the record keeps it, so one character
  // checks many conversions: "Ann" is kept as "ann", "rED fOX" as "Red Fox", "Female" as "female",
  // "TRUE" as a set flag, 120.75 as 120. The two colours differ in their alpha byte, 00 and ff,
  // and both come out as ff.
  static constexpr const char* KNIGHT =
      "<character handle='Ann' name='rED fOX' sex='Female' hero='TRUE'>"
      "<info level='4' xp='120.75'/><skills points='2'><skill type='passive' id='keen' level='2'/>"
      "<skill type='attack' id='slash' level='3'/></skills>"
      "<colors><color value='0x00112233'/><color value='0xff445566'/></colors></character>";

  static XmlElement doc(const std::string& body, bool withVersion = true) {
    std::string text = "<data>" + std::string(withVersion ? "<version number='1.2.0b'/>" : "") +
                       body + "</data>";
    // The name given to the parser is what the reader's trace lines start with, so the texts
    // expected in the tests depend on it.
    return XmlElement::parse(text, "SAVE_SLOT_2.evg").element("data");
  }
  // Reads and expects the outcome; the record in any case.
  Ref<PartySaveData> read(const std::string& body, bool fails = false, bool withVersion = true) {
    auto record = make<PartySaveData>();
    // The reader returns true when it fails, hence the direct comparison with the flag. A mismatch
    // prints the body but does not stop the test, and the caller gets the record even after a
    // failed reading.
    EXPECT_EQ(record->fromXML(doc(body, withVersion), true), fails) << body;
    return record;
  }

  // Lines in the order they were traced. Tests that compare the whole list also fail on a line too
  // many, not just on a missing one.
  std::vector<std::string> traced;
};

TEST_F(PartySaveDataReadTest, SettingsAndPurseHaveTheirDefaultsWhenMissing) {
  struct Case {
    std::string body;
    double xp, gold, fail;
    bool hero;
    int32_t purse, spent;
  };
  // The last row sets each attribute to something other than its default, so a value that was not
  // read would show. Its hero_mode='1' counts as true, unlike a target's boss='1' further down.
  const Case cases[] = {
      // A fresh record holds -0.5; a settings element without "fail" reads 0.5.
      {"<party/>", 1, 1, -0.5, false, 0, 0},
      {"<party/><settings/>", 1, 1, 0.5, false, 0, 0},
      {"<party/><settings xp='2' gold='0.5' fail='-1' hero_mode='1'/><inventory gold='70' "
       "gold_spent='9'/>",
       2, 0.5, -1, true, 70, 9},
  };
  for (const Case& c : cases) {
    auto r = read(c.body);
    EXPECT_DOUBLE_EQ(r->xpMult, c.xp) << c.body;
    EXPECT_DOUBLE_EQ(r->goldMult, c.gold) << c.body;
    EXPECT_DOUBLE_EQ(r->failPenalty, c.fail) << c.body;
    EXPECT_EQ(r->heroMode, c.hero) << c.body;
    EXPECT_EQ(r->gold, c.purse) << c.body;
    EXPECT_EQ(r->gold_spent, c.spent) << c.body;
    EXPECT_TRUE(r->from_imported_file);
    EXPECT_EQ(r->imported_file_version, "1.2.0b");
    // With no plus_classes_hidden element the list is still there, only empty. The assertion stops
    // the test before the next line would dereference a null one.
    ASSERT_TRUE(r->plus_classes_hidden);
    EXPECT_TRUE(r->plus_classes_hidden->empty());
    // What the reader never sets keeps its fresh value.
    EXPECT_EQ(r->virgin_hit_hero, PartySaveData::ALL_TRUE);
  }
}

TEST_F(PartySaveDataReadTest, AMissingRequiredPartFailsTheReadingAndNamesTheDocument) {
  struct Case {
    std::string body;
    bool version;
    std::string trace;
  };
  // Each row lacks one thing and has whatever is checked before it, so the expected line names
  // exactly that part. The last row has info, skills and colors, which leaves the class itself as
  // the only reason to fail. A McGuffin entry must hold a character, while an entry for another
  // class may be empty, as the reading after the loop shows.
  const Case cases[] = {
      {"", true, "SAVE_SLOT_2.evg: data is missing element party"},
      {"<party/>", false, "SAVE_SLOT_2.evg: data is missing element version"},
      {"<party><class_entry value='McGuffin'/></party>", true,
       "SAVE_SLOT_2.evg: class_entry is missing element character"},
      {"<party><class_entry value='knight'><character><skills/><colors/></character>"
       "</class_entry></party>",
       true, "SAVE_SLOT_2.evg: character is missing element info"},
      {"<party><class_entry value='knight'><character><info/><colors/></character>"
       "</class_entry></party>",
       true, "SAVE_SLOT_2.evg: character is missing element skills"},
      {"<party><class_entry value='knight'><character><info/><skills/></character>"
       "</class_entry></party>",
       true, "SAVE_SLOT_2.evg: character is missing element colors"},
      {"<party><class_entry value='dragon'><character><info/><skills/><colors/></character>"
       "</class_entry></party>",
       true, "SAVE_SLOT_2.evg: unknown character class in character"},
  };
  for (const Case& c : cases) {
    traced.clear();
    read(c.body, true, c.version);
    // Exactly one line for each failed document; the assertion also guards the index below.
    ASSERT_EQ(traced.size(), 1u) << c.body;
    EXPECT_EQ(traced[0], c.trace);
  }
  // A class nobody knows only fails once one of its characters is read.
  auto r = read("<party><class_entry value='dragon'/></party>");
  EXPECT_EQ(*r->list_classes, (Texts{"dragon"}));
}

TEST_F(PartySaveDataReadTest, ClassEntriesGatherTheirCharactersAndTheHeroStaysApart) {
  // The second McGuffin character has no info, skills or colors, which would fail the reading if
  // it were read. As read expects success here, the case proves that only the first one is taken.
  // The two knight entries, one in capitals, must end up in one list.
  auto r = read("<party><class_entry value='KNIGHT'>" + std::string(KNIGHT) +
                "</class_entry><class_entry value='berserker'/>"
                "<class_entry value='mcGUFFIN'><character handle='me'><info level='2'/><skills/>"
                "<colors/></character><character handle='ignored'/></class_entry>"
                "<class_entry value='knight'><character handle='bob'><info/><skills/><colors/>"
                "</character></class_entry>"
                "<plus_classes_hidden><_class id='Ghost'/><_class/></plus_classes_hidden></party>");
  EXPECT_EQ(*r->list_classes, (Texts{"knight", "berserker"}));
  ASSERT_TRUE(r->mcguffin);
  EXPECT_EQ(r->mcguffin->_handle, "me");
  EXPECT_EQ(r->mcguffin->_charClass, "mcguffin");
  EXPECT_EQ(r->mcguffin->_level, 2);
  auto knights = r->getListFromString("knight");
  ASSERT_TRUE(knights);
  ASSERT_EQ(knights->size(), 2u);
  EXPECT_EQ((*knights)[1]->_handle, "bob");
  // An entry without characters still gets its list, so this dereference is valid. The hero has no
  // list at all, and asking for one gives null. Hidden class ids keep their case, and one without
  // an id is kept as an empty text.
  EXPECT_TRUE(r->getListFromString("berserker")->empty());
  EXPECT_FALSE(r->getListFromString("mcguffin"));
  EXPECT_EQ(*r->plus_classes_hidden, (Texts{"Ghost", ""}));

  const auto& ann = (*knights)[0];
  EXPECT_EQ(ann->_handle, "ann");
  EXPECT_EQ(ann->_name, "Red Fox");
  EXPECT_EQ(ann->_sex, "female");
  EXPECT_TRUE(ann->_isHero);
  EXPECT_EQ(ann->_level, 4);
  EXPECT_DOUBLE_EQ(ann->_xp, 120);
  EXPECT_EQ(ann->skill_points, 2);
  EXPECT_FALSE(ann->_onField);
  // Levels are stored by the skill's position in the class's tree, not in document order. "slash"
  // is the only attack, so its 3 stands alone; "keen" is the second of four passives, so its 2
  // lands at index 1 and the others stay 0.
  EXPECT_EQ(ann->skillLevels->attacks, (std::vector<int32_t>{3}));
  EXPECT_EQ(ann->skillLevels->passives, (std::vector<int32_t>{0, 2, 0, 0}));
  ASSERT_TRUE(ann->_colors);
  ASSERT_EQ(ann->_colors->size(), 2u);
  EXPECT_EQ(static_cast<uint32_t>((*ann->_colors)[0]), 0xff112233u);
  EXPECT_EQ(static_cast<uint32_t>((*ann->_colors)[1]), 0xff445566u);
  EXPECT_EQ(r->getHero("knight"), ann);
  // Null both for a class whose list is empty and for one the save never mentions.
  EXPECT_FALSE(r->getHero("berserker"));
  EXPECT_FALSE(r->getHero("ghost"));
}

// A level below 1 (or none) would field a hero without health: it is read as 1, with a line
// naming the file and the character; the others keep theirs.
TEST_F(PartySaveDataReadTest, ALevelBelowOneIsReadAsOneWithATraceLine) {
  auto r = read("<party><class_entry value='mcguffin'><character handle='me'><info level='0'/>"
                "<skills/><colors/></character></class_entry><class_entry value='knight'>"
                "<character handle='neg'><info level='-3'/><skills/><colors/></character>"
                "<character handle='none'><info/><skills/><colors/></character>"
                "<character handle='one'><info level='1'/><skills/><colors/></character>"
                "</class_entry></party>");
  ASSERT_TRUE(r->mcguffin);
  EXPECT_EQ(r->mcguffin->_level, 1);
  std::vector<int32_t> levels;
  // The loop walks a list that the record owns, so r has to stay in scope for as long as the list
  // is used.
  for (const auto& k : *r->getListFromString("knight")) levels.push_back(k->_level);
  EXPECT_EQ(levels, (std::vector<int32_t>{1, 1, 1}));
  // Four characters but three lines: level 1 itself is accepted silently. A missing level is
  // worded differently from a written 0, and the lines follow the order of the document.
  EXPECT_EQ(traced, (Texts{"SAVE_SLOT_2.evg: the mcguffin \"me\" has level 0; it is read as level 1",
                           "SAVE_SLOT_2.evg: the knight \"neg\" has level -3; it is read as level 1",
                           "SAVE_SLOT_2.evg: the knight \"none\" has no level; it is read as level 1"}));
}

// A level past the cap has no row in the level tables: it is read at the cap, told the same way
// by the level the file writes.
TEST_F(PartySaveDataReadTest, ALevelPastTheCapIsReadAtTheCapWithATraceLine) {
  const std::string cap = std::to_string(Character::MAX_LEVEL_CAP);
  // One past the cap is the smallest level that must be cut, and "top", exactly at the cap, must
  // pass without a line. Both come from the constant, so the test follows a change of the cap as
  // long as it stays below the 1000 and 99999 used as levels past it.
  const std::string past = std::to_string(Character::MAX_LEVEL_CAP + 1);
  auto r = read("<party><class_entry value='mcguffin'><character handle='me'><info level='" +
                past + "'/><skills/><colors/></character></class_entry><class_entry "
                "value='knight'><character handle='top'><info level='" + cap +
                "'/><skills/><colors/></character><character handle='far'><info "
                "level='99999'/><skills/><colors/></character><character handle='huge'><info "
                "level='999999999999'/><skills/><colors/></character></class_entry></party>");
  // The 999999999999 below would wrap to -727379969 in 32 bits, and the lower limit would then
  // make it level 1. Expecting the cap shows that the size is judged before any narrowing.
  ASSERT_TRUE(r->mcguffin);
  EXPECT_EQ(r->mcguffin->_level, Character::MAX_LEVEL_CAP);
  std::vector<int32_t> levels;
  for (const auto& k : *r->getListFromString("knight")) levels.push_back(k->_level);
  EXPECT_EQ(levels, (std::vector<int32_t>{Character::MAX_LEVEL_CAP, Character::MAX_LEVEL_CAP,
                                           Character::MAX_LEVEL_CAP}))
      << "a level too long for 32 bits is past the cap too, not what its digits wrap to";
  EXPECT_EQ(traced, (Texts{"SAVE_SLOT_2.evg: the mcguffin \"me\" has level " + past +
                               "; it is read as level " + cap,
                           "SAVE_SLOT_2.evg: the knight \"far\" has level 99999; it is read as "
                           "level " + cap,
                           "SAVE_SLOT_2.evg: the knight \"huge\" has level 999999999999; it is "
                           "read as level " + cap}));
}

// Experience past what the 32-bit reading takes is read at its cap, whatever its leading digits
// would make of it, with a trace line quoting the file; the stored-number hook is not told of
// it as well. Anything below is one stored number, its fraction dropped ("1e3" is 1000, where
// its leading digits made 1).
TEST_F(PartySaveDataReadTest, AnExperiencePastWhatTheReadingTakesIsReadAtTheCapWithATraceLine) {
  const std::string cap = std::to_string(std::numeric_limits<int32_t>::max());
  struct Case {
    const char* xp;
    int32_t read;
    bool traced;
  };
  // 2147483648 is the first value past the range and is told; 2147483647 gives the same number but
  // fits, so it is not. Negative experience is kept as written, unlike a level below 1.
  const Case cases[] = {
      {"1e308", std::numeric_limits<int32_t>::max(), true},
      {"99999999999", std::numeric_limits<int32_t>::max(), true},
      {"2147483648", std::numeric_limits<int32_t>::max(), true},
      {"inf", std::numeric_limits<int32_t>::max(), true},
      {"2147483647", std::numeric_limits<int32_t>::max(), false},
      {"120.75", 120, false},
      {"1e3", 1000, false},
      {"-40", -40, false},
  };
  std::vector<std::string> lenient;
  kite::addons::ui::U::onStoredNumber = vellum::core::Callable<void(const std::string&)>(
      [&](const std::string& line) { lenient.push_back(line); });
  // The hook is static and refers to a local list, so it must be removed however the test ends.
  // Declared after that list, this object is destroyed before it, and the hook never outlives what
  // it writes to.
  struct Unhook {
    ~Unhook() { kite::addons::ui::U::onStoredNumber = {}; }
  } unhook;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xp);
    traced.clear();
    lenient.clear();
    auto r = read(std::string("<party><class_entry value='knight'><character handle='far'><info "
                              "level='3' xp='") +
                  c.xp + "'/><skills/><colors/></character></class_entry></party>");
    const auto& knight = (*r->getListFromString("knight"))[0];
    EXPECT_DOUBLE_EQ(knight->_xp, c.read);
    EXPECT_EQ(knight->_level, 3);
    EXPECT_EQ(traced, c.traced ? Texts{"SAVE_SLOT_2.evg: the knight \"far\" has xp " +
                                       std::string(c.xp) + "; it is read as xp " + cap}
                               : Texts{});
    // The message is only evaluated when the expectation fails, which means the list has a first
    // element to show.
    EXPECT_TRUE(lenient.empty()) << lenient[0];
  }
  // A level past the cap the same: one line, not a lenient one besides.
  traced.clear();
  lenient.clear();
  auto r = read("<party><class_entry value='knight'><character handle='far'><info level='1e3' "
                "xp='0'/><skills/><colors/></character></class_entry></party>");
  EXPECT_EQ((*r->getListFromString("knight"))[0]->_level, Character::MAX_LEVEL_CAP);
  EXPECT_EQ(traced.size(), 1u);
  EXPECT_TRUE(lenient.empty()) << lenient[0];
}

TEST_F(PartySaveDataReadTest, SkillsOfAnUnknownIdOverwritePositionZeroAndOtherTypesAreIgnored) {
  // The attack with an unknown id puts its 7 at position 0. The "spell" entry uses the real id
  // "keen" on purpose: were its type not checked, a 9 would appear at index 1 of the passives.
  auto r = read("<party><class_entry value='knight'><character><info/><skills>"
                "<skill type='attack' id='nothing' level='7'/>"
                "<skill type='passive' id='Keen' level='5'/>"
                "<skill type='spell' id='keen' level='9'/></skills><colors/></character>"
                "</class_entry></party>");
  const auto& c = (*r->getListFromString("knight"))[0];
  EXPECT_EQ(c->skillLevels->attacks, (std::vector<int32_t>{7}));
  // Ids keep their case: "Keen" is no skill of the tree, so it lands at 0 too.
  EXPECT_EQ(c->skillLevels->passives, (std::vector<int32_t>{5, 0, 0, 0}));
}

TEST_F(PartySaveDataReadTest, TargetingFollowsItsElementAndBossCountsOnlyTrueOrNothing) {
  struct Case {
    std::string target;
    bool boss;
  };
  // The comparison is with the exact text "true", so "TRUE" and "1" both give false. A missing
  // element, a missing attribute and an empty one all leave it true.
  const Case cases[] = {{"<target/>", true},
                        {"<target boss=''/>", true},
                        {"<target boss='true'/>", true},
                        {"<target boss='TRUE'/>", false},
                        {"<target boss='1'/>", false},
                        {"<target boss='false'/>", false},
                        {"", true}};
  for (const Case& c : cases) {
    auto r = read("<party><class_entry value='knight'><character><info/><skills/><colors/>" +
                  c.target + "</character></class_entry></party>");
    EXPECT_EQ((*r->getListFromString("knight"))[0]->default_target_boss, c.boss) << c.target;
  }
  // Here chance='1' and cheap='TRUE' do count as true, so these flags are read more loosely than
  // boss. The priority keeps its capital letter.
  auto r = read("<party><class_entry value='knight'><character><info/><skills/><colors/>"
                "<target default='Weakest' chance='1' effect='true' cheap='TRUE' bulldog='true'/>"
                "</character></class_entry></party>");
  const auto& c = (*r->getListFromString("knight"))[0];
  EXPECT_EQ(c->default_target_priority, "Weakest");
  EXPECT_TRUE(c->default_target_chance);
  EXPECT_TRUE(c->default_target_effect);
  EXPECT_TRUE(c->default_target_cheap);
  EXPECT_FALSE(c->default_target_bulldog);
  // Called directly with no class and an empty element, it returns null instead of a half-filled
  // character.
  EXPECT_FALSE(make<PartySaveData>()->getCharFromXML(nullptr, XmlElement()));
}

TEST_F(PartySaveDataReadTest, AddClassKeepsTheFirstListAndDestroyEmptiesEverything) {
  auto r = make<PartySaveData>();
  r->addClass("knight");
  auto list = r->getListFromString("knight");
  // The added save marks the list: if the second addClass put a new list in place, the pointer
  // would differ and the size would be 0 instead of 1.
  list->push_back(make<CharacterSave>());
  r->addClass("knight");
  EXPECT_EQ(*r->list_classes, (Texts{"knight"}));
  EXPECT_EQ(r->getListFromString("knight"), list);
  EXPECT_EQ(list->size(), 1u);

  r->plus_classes_hidden = std::make_shared<Texts>(Texts{"ghost"});
  // These copies keep the lists alive past destroy, which drops the record's own pointers. Only
  // through them can the test see that the contents were emptied as well, for anyone still holding
  // a list.
  auto classes = r->list_classes;
  auto hidden = r->plus_classes_hidden;
  r->destroy();
  EXPECT_TRUE(classes->empty());
  EXPECT_TRUE(list->empty());
  EXPECT_TRUE(hidden->empty());
  EXPECT_FALSE(r->list_classes);
  EXPECT_FALSE(r->plus_classes_hidden);
  EXPECT_FALSE(r->inventory);
  EXPECT_TRUE(r->map_character_saves.empty());

  auto save = make<CharacterSave>();
  // Given a colour list first, so that the null checked after destroy is the work of destroy.
  save->_colors = std::make_shared<std::vector<kite::util::KtColor>>(1);
  save->destroy();
  EXPECT_FALSE(save->_colors);
  EXPECT_FALSE(save->skillLevels);
  EXPECT_FALSE(save->_item_handles);
  save->destroy();  // twice is safe
}

}  // namespace
}  // namespace com::corvanta::vexil
