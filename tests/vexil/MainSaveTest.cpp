// The main class's save slots and user files over a temporary user folder: booking play time,
// the slots that may be written, reading back, the earlier release's folder, deleting, the
// folder settings file and a broken achievements file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <fstream>
#include <sstream>

#include "TestFiles.h"
#include "UserFoldersFixture.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/Trace.h"
#include "vellum/core/DurableFile.h"
#include "vexil/app/Main.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/PartySaveData.h"
#include "vexil/party/SkillTree.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/SaveLoad.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/KeptFiles.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

namespace fs = std::filesystem;
using vellum::core::DurableFile;
using vellum::core::make;

using testfiles::readAll;
using testfiles::writeAll;

// The kinds of damage a user file meets: each must be kept, none read as a good file. UTF-16
// is no damage to the XML reader (it reads the text by its byte order mark), so a UTF-16
// file of a good document is read, and one cut short is damage like any other.
struct Damage {
  // Passed to SCOPED_TRACE by the slot test, so a failing check tells which damage it met.
  const char* kind;
  std::string bytes;
};

// Puts the little-endian byte order mark first, then a zero byte after each character: "ab"
// becomes FF FE 61 00 62 00. That holds for ASCII alone, since the high byte is fixed at zero.
std::string utf16(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  // The braces build a string of two characters; with parentheses the same arguments would mean a
  // count and a fill character.
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}

// The good document must be at least eight characters long: the 20 MB case puts 20 * 1048576 =
// 20971520 spaces ahead of its last eight, and with a shorter one size() - 8 wraps round and
// substr throws.
std::vector<Damage> damages(const std::string& good, const std::string& wrongRoot) {
  std::string noise;
  // A fixed seed gives the same noise in every run, so a failure can be repeated. The unsigned
  // arithmetic wraps at 32 bits and the top byte is taken: the first step gives x = 3554416254,
  // which yields the byte 211.
  uint32_t x = 12345;
  for (int i = 0; i < 3000; ++i) noise += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  return {{"cut short", good.substr(0, good.size() / 2)},
          {"random bytes", noise},
          {"empty", ""},
          {"NULs", std::string(5000, '\0')},
          {"20 MB", good.substr(0, good.size() - 8) + std::string(size_t{20} << 20, ' ') +
                        good.substr(good.size() - 8)},
          {"UTF-16", utf16(good.substr(0, good.size() / 2))},
          {"wrong root", wrongRoot}};
}

class MainSaveTest : public testing::UserFoldersFixture {
 protected:
  // The base is set up first and torn down last, so the static state set here lies within the
  // base's own set-up.
  void SetUp() override {
    UserFoldersFixture::SetUp();
    // The folder is named here but not created; the slot range test relies on that when it expects
    // no folder after refused writes.
    saves = root / "saves";
    setPaths(saves.string() + "/", "");
    AchievementChecker::resetDefinitions();
    hub->resetAchievements();
    hub->options = make<OptionsData>();
    hub->gameProgress_normal = make<GameProgress>();
    // A party of the protected hero alone: a save needs its hero and the hero's class.
    auto mcguffin = make<CharacterClass>("mcguffin", "mcguffin");
    mcguffin->skillTree = make<SkillTree>();
    hub->list_classes = std::make_shared<std::vector<vellum::core::Ref<CharacterClass>>>(1, mcguffin);
    hub->party_data = make<PartyData>();
    hub->party_data->addCharacter(make<Character>("mcguffin", "mcguffin", "Aldra"));
    // Made once the hero has joined the party, for the tests that call writeSave directly instead
    // of going through saveGame.
    party = make<PartySaveData>(hub->party_data);
    Main::time_since_loaded = 0;
    // Slot -1 stands for no slot in play: saveGame then writes the user files and no slot, and
    // writeSave refuses the number.
    Main::activeSaveSlot = -1;
  }
  // The slot and the play time are statics that outlive the test, so they go back to their idle
  // values for whichever test runs next in this process.
  void TearDown() override {
    Main::activeSaveSlot = -1;
    Main::time_since_loaded = 0;
    AchievementChecker::resetDefinitions();
    UserFoldersFixture::TearDown();
  }
  fs::path saves;
  vellum::core::Ref<PartySaveData> party;
};

TEST_F(MainSaveTest, WithNoSlotInPlayTheTimeIsBookedAndTheUserFilesWritten) {
  Main::time_since_loaded = 12.5;
  // A fixed clock makes the stamp exact. The trailing 500 milliseconds would be lost if the time
  // were cut to whole seconds on its way.
  GameProgress::setClock([] { return int64_t{1'767'225'600'500}; });
  EXPECT_TRUE(Main::saveGame());
  GameProgress::setClock(nullptr);
  EXPECT_DOUBLE_EQ(hub->gameProgress_normal->secPlayed, 12.5);
  // Booking moves the seconds into the progress and clears the counter, so a second save does not
  // count them again.
  EXPECT_EQ(Main::time_since_loaded, 0);
  EXPECT_EQ(hub->gameProgress_normal->timeLastSaved, 1'767'225'600'500) << "milliseconds since 1970";
  for (int slot = 1; slot <= 3; ++slot)
    EXPECT_FALSE(fs::exists(saves / ("SAVE_SLOT_" + std::to_string(slot) + ".evg")));
  EXPECT_NE(readAll(saves / "options.xml").find("<fullscreen value=\"false\"/>"),
            std::string::npos);
  // rfind with position 0 can match at the very start alone, so this checks that the file begins
  // with the XML declaration.
  EXPECT_EQ(readAll(saves / "achievements.xml").rfind("<?xml", 0), 0u);
  // The folder settings live where start-up reads them, not in the save folder.
  EXPECT_TRUE(fs::exists(UU::getPathsFile()));
  EXPECT_EQ(fs::path(UU::getPathsFile()).parent_path(), fs::path(appData()));
  EXPECT_NE(readAll(UU::getPathsFile()).find(saves.string()), std::string::npos);
  EXPECT_FALSE(fs::exists(saves / "paths.xml"));
}

// The frame that saves builds the documents and goes on: the writer's thread, held busy here,
// writes them after it; a read of the slot waits until it has, a later save of the slot lands
// after an earlier one, and the save's ticket tells that the slot was written.
TEST_F(MainSaveTest, AnAutosaveIsWrittenBehindTheFrameAndReadBackWhole) {
  std::promise<void> gate;
  // Opens the gate once. A promise throws on a second set_value, so the flag lets both the
  // explicit call and the destructor run. The destructor covers a failed ASSERT, which leaves the
  // test early.
  struct Release {
    std::promise<void>& gate;
    bool done = false;
    void operator()() {
      if (!done) gate.set_value();
      done = true;
    }
    ~Release() { (*this)(); }
  } release{gate};
  // Queued ahead of both saves, so their writes stay behind it until the gate opens. share() turns
  // the move-only future into a copyable one, which keeps the lambda copyable as well.
  vellum::core::BackgroundWriter::put("held", [held = gate.get_future().share()] {
    held.wait();
    return true;
  });
  Main::activeSaveSlot = 2;
  // Zero means no ticket; saveGame puts a nonzero one here when it queues the slot's write.
  uint64_t first = 0, second = 0;
  ASSERT_TRUE(Main::saveGame(true, true, &first));
  EXPECT_NE(first, 0u);
  for (const char* name : {"SAVE_SLOT_2.evg", "options.xml", "achievements.xml"})
    EXPECT_FALSE(fs::exists(saves / name)) << name << " is not written in the frame";
  // The new name is the one difference between the two saves, so the name read back tells which of
  // them landed last.
  hub->party_data->_mcguffin->_name = "Wren";
  ASSERT_TRUE(Main::saveGame(true, true, &second));
  // An empty result means the write is still pending, which is certain here because the gate is
  // closed.
  EXPECT_FALSE(vellum::core::BackgroundWriter::result(second)) << "not written yet";
  // Must come before the read: readSaveObjects waits for the slot's queued writes, and with the
  // gate still closed on this same thread it would wait forever.
  release();
  auto objects = SaveLoad::readSaveObjects(2);
  ASSERT_FALSE(objects.empty());
  auto read = vellum::core::cast<PartySaveData>(objects[0]);
  ASSERT_TRUE(read && read->mcguffin);
  EXPECT_EQ(read->mcguffin->_name, "Wren") << "the later save lands last";
  EXPECT_EQ(vellum::core::BackgroundWriter::result(first), std::optional<bool>(true));
  EXPECT_EQ(vellum::core::BackgroundWriter::result(second), std::optional<bool>(true));
  EXPECT_TRUE(fs::exists(saves / "options.xml"));
  EXPECT_TRUE(fs::exists(saves / "achievements.xml"));
}

TEST_F(MainSaveTest, PlayTimeIsNeverZeroAfterASave) {
  EXPECT_TRUE(Main::saveGame(false, false));
  // No time has passed since loading, yet the save leaves 1 rather than 0.
  EXPECT_EQ(hub->gameProgress_normal->secPlayed, 1);
  // From here the save books into gameProgress_plus, which starts fresh, and leaves the normal
  // pass as it was.
  hub->PLAY_PLUS = true;
  hub->gameProgress_plus = make<GameProgress>();
  Main::saveGame(false, false);
  EXPECT_EQ(hub->gameProgress_plus->secPlayed, 1) << "the pass in play too";
  EXPECT_EQ(hub->gameProgress_normal->secPlayed, 1);
}

TEST_F(MainSaveTest, OnlySlotsOneToThreeAreWrittenAndReadBack) {
  // 0 and 4 lie just outside the range 1 to 3, and -1 is the value for no slot in play.
  for (int slot : {0, 4, -1}) {
    EXPECT_FALSE(Main::writeSave(slot, hub->gameProgress_normal, party, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr))
        << slot;
  }
  // A refused slot leaves no trace on disk, not even the save folder.
  EXPECT_FALSE(fs::exists(saves));
  // The text would become part of a file name, so it has to be a slot's exact name: "../1" and
  // "1/../2" would change the path, and "01" is refused although its number is 1.
  for (const char* text : {"0", "4", "../1", "1/../2", "", "01"})
    EXPECT_FALSE(Main::writeXMLtoSave(text, "<data/>")) << text;

  ASSERT_TRUE(Main::writeSave(2, hub->gameProgress_normal, party, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr));
  // Read with no flush in between, because writeSave has put the file in place when it returns.
  // saveGame, further down, only queues the slot and needs the flush.
  const std::string text = readAll(saves / "SAVE_SLOT_2.evg");
  EXPECT_NE(text.find("\n\t<engine name=\"evig1\" version=\"2.0.5\" />"), std::string::npos)
      << text;
  auto data = Main::readSaveFile(2);
  ASSERT_TRUE(data);
  EXPECT_EQ(data.name(), "data");
  EXPECT_EQ(data.element("game").attribute("name"), "EV1");
  EXPECT_EQ(data.element("version").attribute("number"), GameInfo::VERSION_STRING);
  EXPECT_EQ(*Main::readSaveFileRaw(2), text);

  Main::activeSaveSlot = 3;
  EXPECT_TRUE(Main::saveGame(false, false));
  vellum::core::BackgroundWriter::flush();
  EXPECT_TRUE(fs::exists(saves / "SAVE_SLOT_3.evg"));
}

TEST_F(MainSaveTest, AGivenBattleLayoutIsTheSlotsLastElement) {
  auto layout = make<BattleLayout>();
  layout->start("ford", "hard");
  ASSERT_TRUE(Main::writeSave(1, hub->gameProgress_normal, party, nullptr, nullptr, nullptr,
                              nullptr, nullptr, layout));
  auto data = Main::readSaveFile(1);
  ASSERT_TRUE(data);
  auto children = data.elements();
  // Stops here on an empty list, since back() on one is undefined.
  ASSERT_FALSE(children.empty());
  EXPECT_EQ(children.back().name(), "battle_layout");
  EXPECT_EQ(children.back().attribute("level"), "ford");
  EXPECT_EQ(children.back().attribute("difficulty"), "hard");
}

TEST_F(MainSaveTest, MissingAndForeignSlotsReadAsNothing) {
  EXPECT_FALSE(Main::readSaveFileRaw(1));
  EXPECT_FALSE(Main::readSaveFile(1));
  // The raw read hands over whatever text is there; the parsed read wants data as the root, so one
  // nested below another element does not count.
  writeAll(saves / "SAVE_SLOT_1.evg", "<other><data/></other>");
  EXPECT_TRUE(Main::readSaveFileRaw(1));
  EXPECT_FALSE(Main::readSaveFile(1));
  writeAll(saves / "SAVE_SLOT_1.evg", "<data><engine");
  EXPECT_FALSE(Main::readSaveFile(1));
}

TEST_F(MainSaveTest, TheEarlierReleasesSavesFollowItsRedirect) {
  // Passing true as the second argument makes readSaveFileRaw look in this folder instead of the
  // current save folder.
  const fs::path legacy = UU::getLegacyPath();
  const fs::path other = root / "elsewhere";
  // The two slot files differ in text, so the text read back tells which folder was used.
  writeAll(other / "SAVE_SLOT_1.evg", "<data>old</data>");
  writeAll(legacy / "SAVE_SLOT_1.evg", "<data>legacy</data>");
  EXPECT_EQ(Main::readSaveFileRaw(1, true).value_or(""), "<data>legacy</data>");
  // The redirect wins although the legacy folder still holds a slot 1 of its own.
  writeAll(legacy / "path_config.xml",
           "<config><save_path value=\"" + other.string() + "/\"/></config>");
  EXPECT_EQ(Main::readSaveFileRaw(1, true).value_or(""), "<data>old</data>");
  // The legacy slot 1 is still there, but it is not used as a fallback when the redirect cannot be
  // parsed.
  writeAll(legacy / "path_config.xml", "<config><save_path");
  EXPECT_FALSE(Main::readSaveFileRaw(1, true)) << "a broken redirect reads as nothing";
}

TEST_F(MainSaveTest, DeletingASlotAnswersWhetherItWentAway) {
  EXPECT_FALSE(Main::deleteSaveFile(1));
  writeAll(saves / "SAVE_SLOT_1.evg", "<data/>");
  EXPECT_TRUE(Main::deleteSaveFile(1));
  EXPECT_FALSE(fs::exists(saves / "SAVE_SLOT_1.evg"));
}

TEST_F(MainSaveTest, AFailedSlotWriteIsReported) {
  // A file stands where the save folder should be: nothing can be written below it.
  writeAll(saves, "not a folder");
  Main::activeSaveSlot = 1;
  Main::time_since_loaded = 4;
  // The document is built and queued; its write, behind the frame, fails.
  uint64_t write = 0;
  std::vector<std::string> traced;
  // The handler holds a reference to the local list, so it has to come off before the list goes
  // out of scope.
  vellum::core::Trace::set([&traced](const vellum::core::Dynamic& v,
                                     const vellum::core::Trace::PosInfos*) {
    traced.push_back(v.toString());
  });
  // True says that the document was built and queued, not that it reached the disk; the ticket
  // answers that after the flush.
  EXPECT_TRUE(Main::saveGame(true, true, &write));
  ASSERT_NE(write, 0u);
  // Waits for the queued writes, so the failure is recorded and its traces are in the list before
  // the handler is removed.
  vellum::core::BackgroundWriter::flush();
  vellum::core::Trace::set(nullptr);
  EXPECT_EQ(vellum::core::BackgroundWriter::result(write), std::optional<bool>(false));
  // Every file that failed is named, the slot's among the user files'.
  for (const char* name : {"SAVE_SLOT_1.evg", "options.xml", "achievements.xml"})
    EXPECT_NE(std::find(traced.begin(), traced.end(),
                        "could not write " + (saves / name).string()),
              traced.end())
        << name;
  EXPECT_DOUBLE_EQ(hub->gameProgress_normal->secPlayed, 4) << "the time is booked anyway";
  EXPECT_EQ(Main::time_since_loaded, 0);
  // safeWrite answers false both for an empty path and for a path below something that is not a
  // folder.
  EXPECT_FALSE(UU::safeWrite("", "x"));
  EXPECT_FALSE(UU::safeWrite((saves / "x.txt").string(), "x"));
}

TEST_F(MainSaveTest, OptionsFollowAMovedSaveFolder) {
  const fs::path moved = root / "moved";
  // SetUp had already set a save folder; the options must go where the paths point at the time of
  // the save.
  setPaths(moved.string() + "/", "");
  Main::saveOptions();
  EXPECT_TRUE(fs::exists(moved / "options.xml"));
  EXPECT_FALSE(fs::exists(saves / "options.xml"));
  EXPECT_NE(readAll(UU::getPathsFile()).find(moved.string()), std::string::npos);
}

TEST_F(MainSaveTest, StoredUnlocksSurviveAndABrokenFileIsKeptAside) {
  // Order matters: the old definitions are dropped, the new text is added, and then the hub's
  // achievements are rebuilt from it. Otherwise the checks below would not meet first, second and
  // kills.
  AchievementChecker::resetDefinitions();
  addText("assets/xml/achievements.xml",
          "<achievements><achievement id=\"first\" range=\"0-5\"/>"
          "<achievement id=\"second\" range=\"0-5\"/>"
          "<stat id=\"kills\"/></achievements>");
  hub->resetAchievements();
  // The stored id is in capitals while the definition is not: it is matched regardless of case and
  // written back in the definition's spelling.
  writeAll(saves / "achievements.xml",
           "<data><achievement id=\"FIRST\" achieved=\"true\" value=\"3\"/></data>");
  // The stored file is read into the checker's state before it is replaced, so the unlock and its
  // value 3 survive. The entries the file lacks are written with their defaults.
  Main::saveAchievements();
  std::string text = readAll(saves / "achievements.xml");
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<data>\n"
            "\t<achievement id=\"first\" achieved=\"true\" value=\"3\"/>\n"
            "\t<achievement id=\"second\" achieved=\"false\" value=\"0\"/>\n"
            "\t<stat id=\"kills\" value=\"0\"/>\n</data>\n");

  // The unlock can no longer come from this file; it has to come from the state taken in by the
  // first save.
  writeAll(saves / "achievements.xml", "<data><achievement id=");
  Main::saveAchievements();
  const std::string file = (saves / "achievements.xml").string();
  ASSERT_EQ(DurableFile::keptAside(file).size(), 1u);
  EXPECT_EQ(readAll(DurableFile::keptAside(file)[0]), "<data><achievement id=");
  EXPECT_NE(readAll(saves / "achievements.xml").find("id=\"first\" achieved=\"true\""),
            std::string::npos);
  // Different bytes from the first damage, so the two copies can be told apart; they are listed
  // oldest first.
  writeAll(saves / "achievements.xml", "<broken");
  Main::saveAchievements();
  const auto copies = DurableFile::keptAside(file);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(readAll(copies[0]), "<data><achievement id=") << "an earlier copy stays";
  EXPECT_EQ(readAll(copies[1]), "<broken");
  // Taking the notices also empties the list, which is why the oversized file below accounts for
  // just one more.
  EXPECT_EQ(KeptFiles::takeFileNotices().size(), 2u);

  // One too large for the data reader to read at all is named and kept all the same.
  {
    // The inner block closes the stream, so its byte is on disk before the file is resized.
    std::ofstream(saves / "achievements.xml") << "<";
  }
  // Grows the file with zero bytes to one byte past the limit, the smallest size that is refused.
  fs::resize_file(saves / "achievements.xml", UU::MAX_DATA_FILE_BYTES + 1);
  ::testing::internal::CaptureStderr();
  Main::saveAchievements();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(file + ": holds " + std::to_string(UU::MAX_DATA_FILE_BYTES + 1) + " bytes"),
            std::string::npos)
      << err;
  EXPECT_EQ(DurableFile::keptAside(file).size(), 3u);
  EXPECT_NE(readAll(saves / "achievements.xml").find("id=\"first\" achieved=\"true\""),
            std::string::npos)
      << "the checker's state written whole";
  EXPECT_EQ(KeptFiles::takeFileNotices().size(), 1u);
}

// A slot that is there but no save is kept beside its place before the new save replaces it;
// stderr and the notice name the slot and the copy.
TEST_F(MainSaveTest, AnUnreadableSlotIsKeptBeforeItIsWrittenOver) {
  const std::string good = "<data><engine/><game/><version value=\"1\"/></data>";
  const std::string slot = (saves / "SAVE_SLOT_2.evg").string();
  for (const auto& d : damages(good, "<options><data/></options>")) {
    SCOPED_TRACE(d.kind);
    // Clears the copies of the previous round too, so exactly one copy is expected in each.
    fs::remove_all(saves);
    writeAll(slot, d.bytes);
    (void)KeptFiles::takeFileNotices();
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(Main::writeSave(2, hub->gameProgress_normal, party, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr));
    const std::string err = ::testing::internal::GetCapturedStderr();
    const auto copies = DurableFile::keptAside(slot);
    ASSERT_EQ(copies.size(), 1u);
    // Compared inside EXPECT_TRUE so that a mismatch does not print both texts, which run to 20 MB
    // in one case.
    EXPECT_TRUE(readAll(copies[0]) == d.bytes) << "the copy is the file byte for byte";
    EXPECT_TRUE(Main::readSaveFile(2)) << "the new save is whole";
    EXPECT_NE(err.find(slot), std::string::npos) << err;
    EXPECT_NE(err.find(copies[0]), std::string::npos) << err;
    const auto notices = KeptFiles::takeFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    // The notice carries bare file names, while stderr gives the full paths.
    EXPECT_EQ(notices[0].file, "SAVE_SLOT_2.evg");
    EXPECT_EQ(notices[0].copy, fs::path(copies[0]).filename().string());
  }
  // A good save is simply replaced, in UTF-16 too: nothing kept, nothing said.
  writeAll(slot, utf16(good));
  ASSERT_TRUE(Main::readSaveFile(2));
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(Main::writeSave(2, hub->gameProgress_normal, party, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // The one copy is left over from the last round of the loop, as the folder was not cleared after
  // it; this save added none.
  EXPECT_EQ(DurableFile::keptAside(slot).size(), 1u);
  EXPECT_TRUE(KeptFiles::takeFileNotices().empty());
}

// Damage every run keeps only the newest few copies of a slot.
TEST_F(MainSaveTest, RepeatedDamageKeepsTheNewestFewCopies) {
  const std::string slot = (saves / "SAVE_SLOT_1.evg").string();
  // With a limit of 5 this would be 8 rounds, numbered 0 to 7, and the copies of 3 to 7 would
  // remain. Whatever the limit, the three oldest go, so the front is 3 and the back is the limit
  // plus 2.
  for (int i = 0; i < DurableFile::MAX_KEPT_ASIDE + 3; ++i) {
    // Overwrites the good save the previous round left, so each writeSave meets a broken file with
    // a number of its own.
    writeAll(slot, "<broken " + std::to_string(i));
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(Main::writeSave(1, hub->gameProgress_normal, party, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr));
    (void)::testing::internal::GetCapturedStderr();
  }
  const auto copies = DurableFile::keptAside(slot);
  ASSERT_EQ(copies.size(), static_cast<size_t>(DurableFile::MAX_KEPT_ASIDE));
  EXPECT_EQ(readAll(copies.back()), "<broken " + std::to_string(DurableFile::MAX_KEPT_ASIDE + 2));
  EXPECT_EQ(readAll(copies.front()), "<broken 3");
}

}  // namespace
}  // namespace com::corvanta::vexil
