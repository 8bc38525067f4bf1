// A number read from a stored user file (the achievements, the settings, a save slot) is used as
// read, blanks around it taken off, or told by file and element; and what the game writes back
// reads again without a word and is written as the same text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vellum/FileTestUtil.h"
#include "vellum/core/Num.h"
#include "vellum/core/Trace.h"
#include "vexil/SaveGameFixture.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/progress/AchievementData.h"
#include "vexil/progress/SaveLoad.h"
#include "vexil/util/ArrayStringPair.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::xml::XmlElement;

// What reading one text as a file's number gave: the value held, whether anything was told,
// and the file the game then writes.
struct Reading {
  std::optional<double> held;
  bool told = false;
  std::string written;
};

class StoredNumbersTest : public testing::SaveGameFixture {
 protected:
  void SetUp() override {
    SaveGameFixture::SetUp();
    holdTheSavedStory();
    AchievementChecker::resetDefinitions();
    vellum::core::Trace::set(
        [this](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
          traced.push_back(v.as<std::string>());
        });
  }
  void TearDown() override {
    vellum::core::Trace::set(nullptr);
    AchievementChecker::resetDefinitions();
    SaveGameFixture::TearDown();
  }

  // Whether the reading told a line naming the file (on stderr or through the trace).
  template <typename Read>
  bool tells(const std::string& file, Read read) {
    traced.clear();
    ::testing::internal::CaptureStderr();
    read();
    const std::string err = ::testing::internal::GetCapturedStderr();
    bool told = err.find(file) != std::string::npos;
    for (const auto& line : traced) told = told || line.find(file) != std::string::npos;
    if (told) {
      lastTold = err;
      for (const auto& line : traced) lastTold += line + "\n";
    }
    return told;
  }

  // The stored achievements: one achievement's value, its progress held before at the lowest
  // number, so that any value read shows.
  static constexpr double LOWEST = -1e308;
  Reading achievementsFile(const std::string& text) {
    auto checker = make<AchievementChecker>(XmlElement::parse(
        "<achievements><achievement id='a' range='0-100'/></achievements>", "defs.xml")
                                                .firstElement());
    checker->getAchievement("a")->value = LOWEST;
    Reading r;
    r.told = tells("achievements.xml", [&] {
      checker->synchAchievementsFromXML(XmlElement::parse(text, "achievements.xml").firstElement());
    });
    if (checker->getAchievement("a")->value != LOWEST) r.held = checker->getAchievement("a")->value;
    r.written = checker->saveAchievementsToXMLStr();
    return r;
  }
  Reading achievements(const std::string& value) {
    return achievementsFile("<data><achievement id='a' achieved='false' value='" + value +
                            "'/></data>");
  }

  // options.xml: a number setting of no range (a range refuses what is outside it as well).
  static Ref<OptionsData> optionsTree() {
    return make<OptionsData>(
        XmlElement::parse(
            "<options><access><exp_mult f='1' step='0.25'/><count i='0'/></access></options>",
            "pc.xml"),
        true);
  }
  Reading options(const std::string& key, const std::string& value) {
    auto tree = optionsTree();
    const std::string leaf = key.substr(key.find('.') + 1);
    Reading r;
    r.told = tells("options.xml", [&] {
      tree->loadUserText("<options><access><" + leaf + " value='" + value + "'/></access></options>",
                         "options.xml");
    });
    if (std::find(tree->refusedOnLoad.begin(), tree->refusedOnLoad.end(), "options." + key) ==
        tree->refusedOnLoad.end())
      r.held = tree->getFloat(key);
    r.written = tree->userValuesToXMLString();
    return r;
  }

  // A save slot: the committed slot with one number of it replaced.
  static std::string slotWith(const std::string& attribute, const std::string& value) {
    std::string text = vellum::testing::readText(std::filesystem::path(EV_SOURCE_DIR) /
                                                 "tests/data/saves/current.evg");
    const size_t at = text.find(attribute);
    EXPECT_NE(at, std::string::npos) << attribute;
    const size_t end = text.find('"', at + attribute.size());
    return text.replace(at + attribute.size(), end - at - attribute.size(), value);
  }
  Reading slot(const std::string& attribute, const std::string& value,
               const std::function<double(const Game&)>& field) {
    Reading r;
    Game game;
    r.told = tells("SAVE_SLOT_1.evg", [&] { game = read(slotWith(attribute, value)); });
    if (!game.party) return r;
    r.held = field(game);
    r.written = SaveDocument::printSaveXML(write(game));
    return r;
  }
  static Game read(const std::string& text) { return readSlot(text, "SAVE_SLOT_1.evg"); }

  std::vector<std::string> traced;
  std::string lastTold;  // what the last reading told, for a failure's message
};

// Each stored file's text written after a reading, read again: nothing told, and written the
// same.
void expectWrittenAsRead(const Reading& r, const std::function<Reading(const std::string&)>& again) {
  for (const char* never : {"NaN", "Infinity", "inf\"", "nan\""})
    EXPECT_EQ(r.written.find(never), std::string::npos) << never << " written:\n" << r.written;
  const Reading second = again(r.written);
  EXPECT_FALSE(second.told) << "what the game wrote is told at the next start:\n" << r.written;
  EXPECT_EQ(second.written, r.written) << "written again, another text";
}

struct Row {
  const char* text;
  std::optional<double> used;  // none: told
};

// Floating-point numbers: with blanks around, at the ends of the range, past them, not finite,
// and no number at all.
const Row FLOATS[] = {
    {" 1.5 ", 1.5},
    {"  2.25\t", 2.25},
    {"-0.5", -0.5},
    {"1e300", 1e300},
    {"-1e300", -1e300},
    {"1.79769313486231e+308", 1.79769313486231e+308},
    {"1e999", std::nullopt},
    {"-1e999", std::nullopt},
    {"1.79769313486232e+308", std::nullopt},
    {"inf", std::nullopt},
    {"-inf", std::nullopt},
    {"Infinity", std::nullopt},
    {"nan", std::nullopt},
    {"NaN", std::nullopt},
    {"12abc", std::nullopt},
    {"1,5", std::nullopt},
    {"0x10", std::nullopt},
    {"", std::nullopt},
};

// Whole numbers, where the file holds one: within 32 bits or past them.
const Row INTS[] = {
    {" 7 ", 7},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483648.0},
    {"2147483648", std::nullopt},
    {"99999999999", std::nullopt},
    {"-2147483649", std::nullopt},
    {"1.5", std::nullopt},
    {"1e3", std::nullopt},
    {"inf", std::nullopt},
};

TEST_F(StoredNumbersTest, AStoredNumberIsUsedAsReadOrToldAndWrittenBackAsTheGameReadsIt) {
  struct File {
    const char* name;
    std::function<Reading(const std::string&)> readFloat;
    std::function<Reading(const std::string&)> readWritten;
    std::function<Reading(const std::string&)> readInt;  // none: the file holds no integer
    std::optional<double> standIn;  // what a told value is replaced by, where it is
  };
  const auto percent = [](const Game& g) { return g.progress->progressPercent; };
  const auto position = [](const Game& g) { return static_cast<double>(g.progress->currPos); };
  const File files[] = {
      {"achievements", [&](const std::string& v) { return achievements(v); },
       [&](const std::string& text) { return achievementsFile(text); }, nullptr, std::nullopt},
      {"options", [&](const std::string& v) { return options("access.exp_mult", v); },
       [&](const std::string& text) {
         auto tree = optionsTree();
         Reading r;
         r.told = tells("options.xml", [&] { tree->loadUserText(text, "options.xml"); });
         r.written = tree->userValuesToXMLString();
         return r;
       },
       [&](const std::string& v) { return options("access.count", v); }, std::nullopt},
      {"slot", [&](const std::string& v) { return slot("percent=\"", v, percent); },
       [&](const std::string& text) {
         Reading r;
         Game game;
         r.told = tells("SAVE_SLOT_1.evg", [&] { game = read(text); });
         if (game.party) r.written = SaveDocument::printSaveXML(write(game));
         return r;
       },
       [&](const std::string& v) { return slot("currPos=\"", v, position); }, 0.0},
  };
  for (const File& file : files) {
    for (const bool whole : {false, true}) {
      if (whole && !file.readInt) continue;
      for (const Row& row : whole ? std::vector<Row>(std::begin(INTS), std::end(INTS))
                                  : std::vector<Row>(std::begin(FLOATS), std::end(FLOATS))) {
        SCOPED_TRACE(std::string(file.name) + (whole ? " integer" : " number") + " \"" +
                     row.text + "\"");
        const Reading r = whole ? file.readInt(row.text) : file.readFloat(row.text);
        EXPECT_EQ(r.told, !row.used) << (row.used ? "told, though the game holds it: " + lastTold
                                                  : "neither told nor refused");
        if (row.used) {
          ASSERT_TRUE(r.held) << "not used";
          EXPECT_EQ(*r.held, *row.used);
        } else if (file.standIn) {
          ASSERT_TRUE(r.held) << "not read";
          EXPECT_EQ(*r.held, *file.standIn) << "told, and not replaced by the default";
        }
        expectWrittenAsRead(r, file.readWritten);
      }
    }
  }
}

// A slot's number the stored rule refuses is told naming the slot and element and replaced by
// its reader's default, the rest of the slot played: the purse of ten thousand ones was played
// and saved as -954437177, "12abc" as 12, "1,5" as 1, "1e999" as 1 and " 0.5 " as 0.
TEST_F(StoredNumbersTest, ASlotsNumberTheRuleRefusesIsToldAndReplacedByItsDefault) {
  const std::string texts[] = {std::string(10000, '1'), "12abc", "1,5", "1e999", " 0.5 ",
                               "2147483648", "1e12"};
  const struct {
    const char* attribute;
    const char* element;
    std::function<double(const Game&)> field;
  } numbers[] = {
      {"<inventory gold=\"", "inventory gold", [](const Game& g) { return g.party->gold; }},
      {"gold_spent=\"", "inventory gold_spent", [](const Game& g) { return g.party->gold_spent; }},
      {"currPos=\"", "info currPos", [](const Game& g) { return g.progress->currPos; }},
      {"<skills points=\"", "skills points",
       [](const Game& g) { return g.party->mcguffin->skill_points; }},
      {"handle=\"bran\" x=\"", "entry x", [](const Game& g) {
         return g.layout->map.at(BattleLayout::entryId("knight", "bran"))->x;
       }},
  };
  for (const auto& n : numbers) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(std::string(n.attribute) + text.substr(0, 24));
      const std::string slotText = slotWith(n.attribute, text);
      Game game;
      traced.clear();
      ::testing::internal::CaptureStderr();
      game = read(slotText);
      ::testing::internal::GetCapturedStderr();
      ASSERT_TRUE(game.party) << "the slot is played";
      EXPECT_EQ(n.field(game), 0) << "replaced by the default";
      EXPECT_EQ(game.party->getListFromString("knight")->size(), 2u) << "nothing else lost";
      bool told = false;
      for (const auto& line : traced)
        told = told || (line.rfind("SAVE_SLOT_1.evg: " + std::string(n.element) + "=", 0) == 0 &&
                        line.find("is not a number; 0 is used in its place") != std::string::npos);
      EXPECT_TRUE(told) << ::testing::PrintToString(traced);
    }
  }
}

// A pair of numbers in options.xml is two such numbers: each used as read or the pair told.
TEST_F(StoredNumbersTest, APairOfTheSettingsIsTwoStoredNumbers) {
  const struct {
    const char* text;
    bool used;
  } rows[] = {{" 640 , 480 ", true},  {"640x480", true},        {"1e300,2", true},
              {"640abc,480", false}, {"640,1e999", false},     {"inf,480", false},
              {"nan,nan", false},    {"640", false},           {"640,480,1", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    auto tree = make<OptionsData>(
        XmlElement::parse("<options><mode><size pt='1280,720'/></mode></options>", "pc.xml"),
        true);
    const bool told = tells("options.xml", [&] {
      tree->loadUserText(std::string("<options><mode><size value='") + row.text +
                             "'/></mode></options>",
                         "options.xml");
    });
    EXPECT_EQ(told, !row.used);
    const auto size = tree->getPoint("mode.size");
    ASSERT_TRUE(size);
    if (!row.used) {
      EXPECT_EQ(size->x, 1280) << "the default";
    }
    const std::string written = tree->userValuesToXMLString();
    auto again = make<OptionsData>(
        XmlElement::parse("<options><mode><size pt='1280,720'/></mode></options>", "pc.xml"),
        true);
    EXPECT_FALSE(tells("options.xml", [&] { again->loadUserText(written, "options.xml"); }))
        << written;
    EXPECT_EQ(again->userValuesToXMLString(), written);
  }
}

// The writers' one text for a number: what the stored rule reads back, and nothing a file
// could not hold.
TEST(StoredNumberText, IsWhatTheStoredRuleReadsBackAndTheSameTextOnceRead) {
  const double cases[] = {0,      -0.0,   1.5,          -2.25,        1e300, 1e-300,
                          5e-324, 0.1,    1.0 / 3,      123456789012345678.0,
                          1.7976931348623157e308,       -1.7976931348623157e308,
                          INFINITY, -INFINITY, NAN};
  for (const double v : cases) {
    SCOPED_TRACE(Num::toText(v));
    const std::string text = Num::storedText(v);
    const std::optional<double> back = Num::storedFloat(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(Num::storedText(*back), text);
    if (std::isfinite(v) && std::abs(v) < 1e308) {
      EXPECT_EQ(text, Num::toText(v));
    }
  }
  EXPECT_EQ(Num::storedText(NAN), "0");
  EXPECT_EQ(Num::storedText(INFINITY), "1.79769313486231e+308");
  EXPECT_EQ(Num::storedText(-INFINITY), "-1.79769313486231e+308");
  // A colour as the slot writes it is one 32-bit integer.
  EXPECT_EQ(Num::storedInt("0xFF804020"), static_cast<int32_t>(0xFF804020u));
  EXPECT_EQ(Num::storedInt("0x1FF804020"), std::nullopt);
  EXPECT_EQ(Num::storedInt(" 0x10"), std::nullopt) << "hexadecimal only from the first character";
}

}  // namespace
}  // namespace com::corvanta::vexil
