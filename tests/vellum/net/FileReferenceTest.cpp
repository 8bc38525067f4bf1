#include "vellum/net/FileReference.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "TempFolder.h"
#include "vellum/FileTestUtil.h"
#include "loom/ui/FileDialog.h"
#include "vellum/events/Event.h"
#include "vellum/events/IOErrorEvent.h"

namespace vellum::net {
namespace {

namespace fs = std::filesystem;
using core::make;
using loom::ui::FileDialogType;

// One call of the chooser as the dialog asked it.
struct Asked {
  // What the chooser was given; its fourth argument is not recorded.
  FileDialogType type;
  std::string filter;
  std::string defaultPath;
};

class FileReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The queue is static, so answers left by an earlier test are delivered before this one starts
    // to record.
    FileReference::dispatchPending();
    loom::ui::FileDialog::setChooser(
        [this](FileDialogType type, const std::string& filter, const std::string& start,
               const std::string&) -> std::optional<std::string> {
          asked.push_back({type, filter, start});
          // An empty optional tells the dialog that the user cancelled.
          return answer;
        });
  }
  void TearDown() override {
    // The chooser holds a pointer to this fixture and must be gone before the fixture is.
    loom::ui::FileDialog::setChooser(nullptr);
    // Runs what is still queued while the log that the listeners write to exists.
    FileReference::dispatchPending();
  }
  // Records every answer of the reference as "<type>" ("complete:<data>", "ioError:<text>").
  core::Ref<FileReference> recorded(core::Ref<FileReference> ref = make<FileReference>()) {
    // A plain pointer, because a counted reference held by the object's own listener would keep
    // the object alive for good.
    FileReference* raw = ref.get();
    for (const char* type : {events::Event::SELECT, events::Event::CANCEL,
                             events::Event::COMPLETE, events::IOErrorEvent::IO_ERROR}) {
      ref->addEventListener(type, events::Listener([this, raw, type](events::Event& e) {
                              EXPECT_EQ(e.targetAs<FileReference>(), raw);
                              std::string line = type;
                              // The data is read at the moment of the event, so the log shows what
                              // a listener would find then.
                              if (line == events::Event::COMPLETE) line += ":" + raw->data;
                              if (auto* io = dynamic_cast<events::IOErrorEvent*>(&e))
                                line += ":" + io->text;
                              log.push_back(line);
                            }));
    }
    return ref;
  }

  testfiles::TempFolder temp{"fileref"};
  // Initialised from temp, so it has to stay declared after it.
  const fs::path dir = temp.path();
  std::optional<std::string> answer;
  std::vector<Asked> asked;
  std::vector<std::string> log;
};

TEST_F(FileReferenceTest, SaveWritesTheChosenPathAndAnswersFromTheLoop) {
  answer = (dir / "slot.evg").string();
  auto ref = recorded();
  ref->save("<data/>", "ember_vigil_save_slot_1.evg");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].type, FileDialogType::SAVE);
  EXPECT_EQ(asked[0].defaultPath, "ember_vigil_save_slot_1.evg");
  // Written at once, told later: no listener runs inside the call.
  EXPECT_EQ(testing::readText(dir / "slot.evg"), "<data/>");
  EXPECT_TRUE(log.empty());
  // The name is known as soon as save returns, before the select event.
  EXPECT_EQ(ref->name, "slot.evg");
  FileReference::dispatchPending();
  EXPECT_EQ(log, std::vector<std::string>{"select"});
  // Nothing of the DurableFile write stays beside the file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FileReferenceTest, ACancelledSaveWritesNothing) {
  // With answer left unset the chooser returns nothing, which is the cancel under test.
  auto ref = recorded();
  ref->save("<data/>", "a.evg");
  FileReference::dispatchPending();
  EXPECT_EQ(log, std::vector<std::string>{"cancel"});
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(FileReferenceTest, AWriteThatFailsIsAnIoErrorNamingThePath) {
  // The folder "missing" does not exist, so the write has to fail and no system error needs to be
  // faked.
  answer = (dir / "missing" / "slot.evg").string();
  auto ref = recorded();
  ref->save("x", "slot.evg");
  FileReference::dispatchPending();
  ASSERT_EQ(log.size(), 1u);
  // rfind with position 0 can match only at the start, which makes it a test for the prefix.
  EXPECT_EQ(log[0].rfind("ioError:", 0), 0u) << log[0];
  EXPECT_NE(log[0].find(*answer), std::string::npos) << log[0];
}

// The game's own reference completes the path before the base writes it.
class Completing : public FileReference {
 public:
  void saveFileDialog_onSelect(const std::string& path) override {
    // The base both writes the file and takes the name from the path it is handed, so a changed
    // path shows in both.
    FileReference::saveFileDialog_onSelect(path + ".done");
  }
};

TEST_F(FileReferenceTest, TheSaveHandlerCanBeOverridden) {
  answer = (dir / "slot").string();
  auto ref = recorded(make<Completing>());
  ref->save("abc", "");
  FileReference::dispatchPending();
  EXPECT_EQ(testing::readText(dir / "slot.done"), "abc");
  EXPECT_FALSE(fs::exists(dir / "slot"));
  EXPECT_EQ(ref->name, "slot.done");
}

TEST_F(FileReferenceTest, BrowseThenLoadGivesTheBytes) {
  // The length is given because the text has a zero byte in it, at which a plain literal would
  // end.
  testing::writeText(dir / "in.evg", std::string("a\0b", 3));
  answer = (dir / "in.evg").string();
  auto ref = recorded();
  // Both filters reach the dialog as one string of patterns joined by commas; their descriptions
  // are not in it.
  EXPECT_TRUE(ref->browse({make<FileFilter>("Saves", "*.evg"), make<FileFilter>("All", "*.*")}));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].type, FileDialogType::OPEN);
  EXPECT_EQ(asked[0].filter, "*.evg,*.*");
  FileReference::dispatchPending();
  EXPECT_EQ(log, std::vector<std::string>{"select"});
  EXPECT_EQ(ref->name, "in.evg");
  ref->load();
  // load must not show the bytes before its complete event is delivered.
  EXPECT_TRUE(ref->data.empty());
  FileReference::dispatchPending();
  ASSERT_EQ(log.size(), 2u);
  // Nine characters of "complete:" and three bytes of data make 12, so the zero byte has to
  // survive.
  EXPECT_EQ(log[1], std::string("complete:a\0b", 12));
  EXPECT_EQ(ref->size, 3u);
}

TEST_F(FileReferenceTest, LoadRefusesWhatIsNoFileOrTooLarge) {
  testing::writeText(dir / "big.evg", std::string(11, 'x'));
  fs::create_directories(dir / "folder.evg");
  struct Case {
    const char* name;
    size_t cap;
    bool ok;
  };
  // The file has 11 bytes: a cap of 10 refuses it and a cap of 11 takes it, so the cap itself is
  // still allowed. A folder and a missing file are errors whatever the cap.
  for (const Case& c : {Case{"big.evg", 10, false}, Case{"big.evg", 11, true},
                        Case{"folder.evg", 100, false}, Case{"none.evg", 100, false}}) {
    SCOPED_TRACE(std::string(c.name) + " under " + std::to_string(c.cap));
    log.clear();
    answer = (dir / c.name).string();
    auto ref = recorded();
    ref->maxBytes = c.cap;
    // No dispatch between browse and load: load can use the choice at once, and both answers queue
    // up in order, select at log[0] and the result at log[1].
    ref->browse();
    ref->load();
    FileReference::dispatchPending();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].rfind(c.ok ? "complete:" : "ioError:", 0), 0u) << log[1];
  }
}

TEST_F(FileReferenceTest, AnswersQueuedByListenersWaitForTheNextFrame) {
  answer = (dir / "a.evg").string();
  testing::writeText(dir / "a.evg", "A");
  auto ref = recorded();
  FileReference* raw = ref.get();
  // This listener queues a new answer in the middle of a dispatch. If the same pass delivered it
  // too, a listener that keeps asking would never let the dispatch end.
  ref->addEventListener(events::Event::SELECT,
                        events::Listener([raw](events::Event&) { raw->load(); }));
  ref->browse();
  FileReference::dispatchPending();
  EXPECT_EQ(log, std::vector<std::string>{"select"});
  // The answer to load is waiting, not lost: the next dispatch delivers it.
  EXPECT_EQ(FileReference::pendingCount(), 1u);
  FileReference::dispatchPending();
  EXPECT_EQ(log, (std::vector<std::string>{"select", "complete:A"}));
}

TEST(FileFilterTest, PatternsAreSplitAtSemicolonsAndJoinedForTheDialog) {
  // The space before a pattern is trimmed and the empty parts after the last semicolons are
  // dropped.
  EXPECT_EQ(make<FileFilter>("Images", "*.jpg; *.png;;")->patterns(),
            (std::vector<std::string>{"*.jpg", "*.png"}));
  // A null filter in the list is passed over and leaves no empty pattern between the commas.
  EXPECT_EQ(FileReference::dialogFilter({make<FileFilter>("I", "*.jpg;*.png"), nullptr,
                                         make<FileFilter>("All", "*.*")}),
            "*.jpg,*.png,*.*");
  EXPECT_EQ(FileReference::dialogFilter({}), "");
  // Only the slash splits a path, so the dot in the folder "c" side of "b.c" plays no part.
  EXPECT_EQ(FileReference::lastPart("/a/b.c/d"), "d");
  EXPECT_EQ(FileReference::lastPart("d.evg"), "d.evg");
}

}  // namespace
}  // namespace vellum::net
